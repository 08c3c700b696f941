#pragma once

#include <string>

namespace cd {

// A named asset (clip, sprite, texture, material) as a scene file refers to it; the subsystem
// that uses the asset loads it by this name.
struct AssetRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const AssetRef&) const = default;
};

}  // namespace cd
