#pragma once

#include <string>
#include <vector>

namespace cd {

// A call made when the timeline passes `time`: the operation of that name on the target object
// (a path below the director's object, "/..." from a scene root, empty for the director's own
// object), on the component of the registered type `component`, or on the first component that
// has the operation when no type is named. The arguments are texts, as the console types them.
struct TimelineSignal {
    double time = 0.0;
    std::string target;
    std::string component;
    std::string operation;
    std::vector<std::string> arguments;
};

}  // namespace cd
