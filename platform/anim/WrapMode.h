#pragma once

namespace cd {

// How a legacy clip goes on past its end. Default takes the clip's own loop flag (Loop or Once).
// Once stops at the end, leaving the last frame; ClampForever holds the last frame and keeps
// playing; PingPong plays forwards and backwards in turn.
enum class WrapMode { Default, Once, Loop, PingPong, ClampForever };

}  // namespace cd
