#pragma once

#include <string>
#include <vector>

#include "platform/anim/ActivationPostPlayback.h"
#include "platform/anim/TimelineClip.h"
#include "platform/anim/TimelineSignal.h"
#include "platform/anim/TimelineTrackType.h"

namespace cd {

// One track of a timeline. `target` names the node it drives: a path below the director's object,
// "/..." from a scene root, or empty for the director's object itself. Animation clips' node paths
// start at that target.
struct TimelineTrack {
    std::string name;
    TimelineTrackType type = TimelineTrackType::Animation;
    std::string target;
    std::vector<TimelineClip> clips;
    std::vector<TimelineSignal> signals;
    ActivationPostPlayback postPlayback = ActivationPostPlayback::Revert;
};

}  // namespace cd
