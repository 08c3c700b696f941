#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace cd {

// A set of layers as a bit mask, and the project's table of 32 layer names.
//
// Layers 0, 1, 2, 4 and 5 carry the usual built-in names; the others stay unnamed until the
// project settings name them. Layer indices outside 0..31 throw std::out_of_range: a bad index is
// a data error and must not quietly read or set a neighbouring bit.
class LayerMask {
  public:
    static constexpr int kLayerCount = 32;

    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks and ints convert freely

    bool Contains(int layer) const;

    // Index of the first layer with that name, or -1. An empty name matches nothing.
    static int NameToLayer(std::string_view name);
    // The layer's name, empty when it is unnamed.
    static std::string LayerToName(int layer);
    // Bits of the named layers; names no layer carries add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);

    // An empty name leaves the layer unnamed.
    static void SetLayerName(int layer, std::string name);
    // Back to the built-in names only.
    static void ResetLayerNames();

    friend constexpr bool operator==(LayerMask, LayerMask) = default;
};

}  // namespace cd
