#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/runtime/Color.h"

namespace cd {

// A line through `positions`, drawn as a flat band that turns to face the camera, its width and
// colour running from the start values to the end values along it. Unlit; fog applies.
class LineRenderer : public Renderer {
  public:
    std::vector<glm::vec3> positions;
    bool useWorldSpace = true;  // else the positions are in the object's axes
    bool loop = false;          // joins the last point back to the first
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPosition(int index, const glm::vec3& position);
    glm::vec3 GetPosition(int index) const;
    void SetPositions(std::vector<glm::vec3> points) { positions = std::move(points); }
    // Resizes the list; new points are at the origin.
    void SetPositionCount(int count);

    // The points in world space, into `out` (cleared first; no allocation once it has grown).
    void WorldPositions(std::vector<glm::vec3>& out) const;
    void GetLocalBounds(glm::vec3& center, glm::vec3& size) const override;

    static const std::vector<LineRenderer*>& enabledLines();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend struct LineRendererSlot;
    int32_t slot_ = -1;
};

}  // namespace cd
