#pragma once

#include <stdexcept>

namespace cd {

// A bake that cannot be made: bad settings, a bad source, or geometry Recast refuses.
class NavMeshBuildError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cd
