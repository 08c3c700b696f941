#pragma once

#include <string>
#include <vector>

namespace cd {
class World;
}

// The scenes of this build, in build order, and where their files are found.
class BuildSettings {
  public:
    static const std::vector<std::string>& Scenes();
    // Sets the current world's build list and its scene file folders: the source tree's scenes/
    // first (so a build run from anywhere finds them), then ./scenes beside the working folder.
    static void Apply();
};
