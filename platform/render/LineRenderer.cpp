/*
 * Holds the points of a line, converts them to world space for drawing and works out their bounds
 * in the object's own axes. Both conversions depend on useWorldSpace: world points are copied as
 * they are for drawing but taken back through the inverse matrix for bounds, and local points the
 * other way round. Enabled lines sit in one registry, which keeps each line's index in its slot_.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/render/EnabledRegistry.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/TypeBuilder.h"

namespace cd {

// A friend of LineRenderer, so that the registry can reach the private slot_ through a plain
// function pointer.
struct LineRendererSlot {
    static int32_t& Of(LineRenderer& line) { return line.slot_; }
};

namespace {

EnabledRegistry<LineRenderer>& Registry() {
    static EnabledRegistry<LineRenderer> registry(&LineRendererSlot::Of);
    return registry;
}

void CheckIndex(int index, size_t count) {
    // With 3 positions, index 3 is reported as outside 0..2. The count becomes signed before the
    // subtraction, so an empty list reads 0..-1 and not a huge number.
    if (index < 0 || static_cast<size_t>(index) >= count)
        throw std::out_of_range("LineRenderer: position " + std::to_string(index) + " is outside 0.." +
                                std::to_string(static_cast<long long>(count) - 1));
}

}  // namespace

CD_REFLECT(LineRenderer) {
    type.Base<Renderer>()
        .Field("positions", &LineRenderer::positions)
        .Field("useWorldSpace", &LineRenderer::useWorldSpace)
        .Field("loop", &LineRenderer::loop)
        .Field("startWidth", &LineRenderer::startWidth)
        .Field("endWidth", &LineRenderer::endWidth)
        .Field("startColor", &LineRenderer::startColor)
        .Field("endColor", &LineRenderer::endColor)
        .Op("positionCount", &LineRenderer::positionCount)
        .Op("SetPositionCount", &LineRenderer::SetPositionCount);
}

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
    CheckIndex(index, positions.size());
    positions[static_cast<size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
    CheckIndex(index, positions.size());
    return positions[static_cast<size_t>(index)];
}

// A negative count empties the list.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::max(count, 0)));
}

void LineRenderer::WorldPositions(std::vector<glm::vec3>& out) const {
    out.clear();
    if (useWorldSpace) {
        out.insert(out.end(), positions.begin(), positions.end());
        return;
    }
    const glm::mat4& world = transform().localToWorldMatrix();
    // The w of 1 makes the matrix's translation apply to the point.
    for (const auto& p : positions) out.push_back(glm::vec3(world * glm::vec4(p, 1.0f)));
}

void LineRenderer::GetLocalBounds(glm::vec3& center, glm::vec3& size) const {
    if (positions.empty()) {
        center = glm::vec3(0.0f);
        size = glm::vec3(0.0f);
        return;
    }
    // The limits start inverted, so that the first point sets both.
    glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
    // World-space points are taken back into the object's axes, where bounds live.
    const glm::mat4 toLocal =
        useWorldSpace ? glm::inverse(transform().localToWorldMatrix()) : glm::mat4(1.0f);
    for (const auto& p : positions) {
        const glm::vec3 local = glm::vec3(toLocal * glm::vec4(p, 1.0f));
        low = glm::min(low, local);
        high = glm::max(high, local);
    }
    // The band can turn any way to face the camera, so the wider end is added on every axis, half
    // to each side: points 4 apart on x with a width of 0.1 give a size of 4.1 there.
    const float width = std::max(startWidth, endWidth);
    center = (low + high) * 0.5f;
    size = high - low + glm::vec3(width);
}

const std::vector<LineRenderer*>& LineRenderer::enabledLines() {
    return Registry().items();
}

void LineRenderer::OnEnable() {
    Registry().Add(*this);
}
void LineRenderer::OnDisable() {
    Registry().Remove(*this);
}

}  // namespace cd
