/*
 * Turns layer indices and names into mask bits through one process-wide name table. Functions that
 * take an index check its range before they shift a bit or touch the table, while name lookups
 * report failure as -1, which GetMask skips.
 */
#include "platform/runtime/LayerMask.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace cd {

namespace {

using LayerNames = std::array<std::string, LayerMask::kLayerCount>;

LayerNames BuiltInNames() {
    LayerNames names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

// Built on first use, so it is ready even for callers that run during static initialisation.
LayerNames& Names() {
    static LayerNames names = BuiltInNames();
    return names;
}

void CheckLayer(int layer, const char* operation) {
    if (layer < 0 || layer >= LayerMask::kLayerCount)
        throw std::out_of_range(std::string("LayerMask::") + operation + ": layer " + std::to_string(layer) +
                                " is outside 0.." + std::to_string(LayerMask::kLayerCount - 1));
}

// The shift is unsigned because layer 31 lands on the sign bit. Its mask is a negative int, so
// tests must compare with != 0, not > 0.
int Bit(int layer) {
    return static_cast<int>(1u << static_cast<unsigned>(layer));
}

}  // namespace

bool LayerMask::Contains(int layer) const {
    CheckLayer(layer, "Contains");
    return (value & Bit(layer)) != 0;
}

int LayerMask::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so without this an empty name would match layer 3 in the
    // built-in table.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int layer = 0; layer < kLayerCount; ++layer)
        if (names[layer] == name) return layer;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    CheckLayer(layer, "LayerToName");
    return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (auto name : names) {
        // "Water" and "UI" are layers 4 and 5, giving 16 | 32 = 48.
        const int layer = NameToLayer(name);
        if (layer >= 0) mask |= Bit(layer);
    }
    return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    CheckLayer(layer, "SetLayerName");
    Names()[layer] = std::move(name);
}

void LayerMask::ResetLayerNames() {
    Names() = BuiltInNames();
}

}  // namespace cd
