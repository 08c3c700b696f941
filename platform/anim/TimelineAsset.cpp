/*
 * Gives a timeline's running time: a positive set duration wins, otherwise the latest clip end or
 * signal time, and 0 when empty.
 */
#include "platform/anim/TimelineAsset.h"

#include <algorithm>

namespace cd {

double TimelineAsset::Duration() const {
    if (duration > 0.0) return duration;
    double end = 0.0;
    for (const TimelineTrack& track : tracks) {
        for (const TimelineClip& clip : track.clips) end = std::max(end, clip.End());
        for (const TimelineSignal& signal : track.signals) end = std::max(end, signal.time);
    }
    return end;
}

}  // namespace cd
