#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/kits/hud/NavMarker.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

class Camera;
class Canvas;
class GameObject;

// Screen markers over target objects, seen through the player's camera, with the distance from
// the player in metres. A target out of view, or behind the camera, keeps its marker on the
// screen's edge (`edgeMargin` in) with an arrow pointing the way. Every marker is hidden while the
// player, the player's camera or the canvas is missing or switched off. The game retargets
// `player` and `playerCamera` whenever the player changes vehicle.
class NavMarkers : public MonoBehaviour {
  public:
    Ref<Transform> player{"player"};
    Ref<Camera> playerCamera{"playerCamera"};
    Ref<Canvas> canvas{"canvas"};
    // One marker each, in this order; markers() follows the list.
    std::vector<Ref<Transform>> targets;
    glm::vec2 referenceResolution{1920.0f, 1080.0f};
    float edgeMargin = 60.0f;
    // Optional: a UI object (a RectTransform, an image, a label among its children for the
    // distance) copied under the canvas for each marker and kept at its place, so the player
    // draws the markers. The template itself stays hidden.
    Ref<GameObject> markerTemplate{"markerTemplate"};

    void AddTarget(Ref<GameObject> object);
    void RemoveTarget(Ref<GameObject> object);

    const std::vector<NavMarker>& markers() const { return markers_; }
    // Works every marker out now; LateUpdate does it each frame.
    void Refresh();

    void LateUpdate() override { Refresh(); }

    // The copies of markerTemplate shown for the markers, in the same order.
    const std::vector<Ref<GameObject>>& markerObjects() const { return shown_; }

    void OnDestroy() override;

  private:
    void Place(NavMarker& marker, const Camera& camera, const glm::vec3& playerPosition) const;
    void Show();

    std::vector<NavMarker> markers_;
    std::vector<Ref<GameObject>> shown_;
};

}  // namespace cd
