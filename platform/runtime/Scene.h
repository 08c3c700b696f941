#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Ref.h"

namespace cd {

class GameObject;

// A loaded scene as the game sees it. Handle 0 is the scene of objects kept across loads.
struct Scene {
    int handle = -1;
    std::string name;
    int buildIndex = -1;
    bool isLoaded = false;

    bool IsValid() const { return handle >= 0; }
    std::vector<Ref<GameObject>> GetRootGameObjects() const;
};

}  // namespace cd
