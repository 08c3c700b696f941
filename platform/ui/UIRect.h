#pragma once

#include <glm/glm.hpp>

namespace cd {

// An axis-aligned rectangle: its corner with the smallest coordinates, and its size. In a
// RectTransform's own space y points up (the corner is the bottom-left one); in screen pixels y
// points down from the top-left of the screen (the corner is the top-left one).
struct UIRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 min() const { return {x, y}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside, as the engine's rect test does.
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= xMax() && point.y >= y && point.y <= yMax();
    }
    bool operator==(const UIRect&) const = default;
};

}  // namespace cd
