#pragma once

namespace cd {

// At the end of its timeline a director holds the last frame and keeps playing (Hold), starts
// again (Loop), or stops (None), which raises its `stopped` event.
enum class DirectorWrapMode { Hold, Loop, None };

}  // namespace cd
