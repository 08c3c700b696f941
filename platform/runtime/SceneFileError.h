#pragma once

#include <stdexcept>
#include <string>

namespace cd {

// A scene or prefab file that cannot be used, with where and why.
class SceneFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace cd
