#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/kits/hud/MiniMapIcon.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Ref.h"
#include "platform/runtime/Transform.h"

namespace cd {

class Camera;
class GameObject;

// A top-down map around a follow target, kept as plain state for the renderer and worked out
// after the frame's movement (LateUpdate): the map's centre and turn, an icon for each tracked
// object, and a route line along the nav mesh from the route start to its destination.
//
// Map space is canvas pixels from the map's centre, +x right and +y up the map; `zoom` is pixels
// per metre. With `rotateWithTarget` the target's heading points up the map and the background
// turns by mapRotation(); otherwise north (+Z) is up. Without a target the map stays where it
// was last.
//
// The route is searched again every third frame only: a path query costs far more than moving
// its points, and the player covers little ground in three frames.
class MiniMap : public MonoBehaviour {
  public:
    static constexpr int kRouteEveryFrames = 3;

    Ref<Transform> target{"target"};
    float zoom = 2.0f;
    float minZoom = 0.25f;
    float maxZoom = 20.0f;
    bool rotateWithTarget = true;
    glm::vec2 mapSize{300.0f, 300.0f};
    // Drawn while they are on the map (roads, pickups). mapIcons() follows these two lists.
    std::vector<Ref<Transform>> icons;
    // Kept on the map's border while outside it (destinations, mission markers).
    std::vector<Ref<Transform>> edgeIcons;
    // Empty: the route starts at the target.
    Ref<Transform> routeStart{"routeStart"};
    // Empty: no route.
    Ref<Transform> routeDestination{"routeDestination"};
    bool showRoute = true;
    // Optional: an orthographic camera that draws the map's background (the scene itself, seen
    // from above) into its rect; kept over the centre, looking down, turned and sized with the map.
    Ref<Camera> mapCamera{"mapCamera"};
    float mapCameraHeight = 150.0f;
    // The nav mesh area the route keeps to.
    std::string routeArea = "Walkable";

    void SetZoom(float value);
    void AddIcon(Ref<GameObject> object);
    void AddEdgeIcon(Ref<GameObject> object);
    void RemoveIcon(Ref<GameObject> object);

    // Where a world point is drawn, as of the last update.
    glm::vec2 WorldToMap(const glm::vec3& world) const;
    bool IsOnMap(const glm::vec2& mapPosition) const;

    bool hasTarget() const { return static_cast<bool>(target); }
    // The world point at the map's centre.
    glm::vec3 center() const { return center_; }
    // The target's heading: degrees clockwise from north, in [0, 360).
    float heading() const { return heading_; }
    // How far the background turns, in degrees counter-clockwise.
    float mapRotation() const { return rotateWithTarget ? heading_ : 0.0f; }
    // The target's own arrow at the centre, degrees clockwise from up.
    float targetIconRotation() const { return rotateWithTarget ? 0.0f : heading_; }
    const std::vector<MiniMapIcon>& mapIcons() const { return mapIcons_; }

    // The route in the world, as last searched: corners from start to destination, and its status.
    const NavMeshPath& route() const { return route_; }
    // The same corners in map space, moved with the map every frame.
    const std::vector<glm::vec2>& routeLine() const { return routeLine_; }
    bool routeVisible() const { return showRoute && !routeLine_.empty(); }
    // The frame the route was last searched on.
    int64_t routeSearchFrame() const { return routeSearchFrame_; }

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    void Follow();
    void PlaceCamera();
    void PlaceIcons();
    void Place(MiniMapIcon& icon, const Ref<Transform>& source, bool clampToEdge) const;
    void SearchRoute();
    void Add(Ref<GameObject> object, std::vector<Ref<Transform>>& list);

    glm::vec3 center_{0.0f};
    float heading_ = 0.0f;
    glm::vec2 right_{1.0f, 0.0f};  // world x-z directions that map to +x and +y
    glm::vec2 up_{0.0f, 1.0f};
    std::vector<MiniMapIcon> mapIcons_;
    int areaMask_ = 1;
    int routeCountdown_ = 0;
    int64_t routeSearchFrame_ = -1;
    NavMeshPath route_;
    std::vector<glm::vec2> routeLine_;
};

}  // namespace cd
