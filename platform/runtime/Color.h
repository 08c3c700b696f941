/*
 * Holds a four-float colour that starts as opaque white, plus a few ready-made values.
 */
#pragma once

namespace cd {

// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color red() { return {1, 0, 0, 1}; }
    static Color green() { return {0, 1, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }
    // Compares the floats exactly, with no tolerance for rounding.
    bool operator==(const Color&) const = default;
};

}  // namespace cd
