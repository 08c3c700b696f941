#pragma once

namespace cd {

// Animation: clips played on the target node. Activation: the target is active during its clips
// and inactive outside them. Signal: operations called by name at given times.
enum class TimelineTrackType { Animation, Activation, Signal };

}  // namespace cd
