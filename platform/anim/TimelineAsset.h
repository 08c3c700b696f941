#pragma once

#include <string>
#include <vector>

#include "platform/anim/TimelineTrack.h"

namespace cd {

// A cut-scene or scripted sequence: tracks on one time line, played by a PlayableDirector.
struct TimelineAsset {
    std::string name;
    double duration = 0.0;  // 0: until the last clip or signal ends
    std::vector<TimelineTrack> tracks;

    double Duration() const;
};

}  // namespace cd
