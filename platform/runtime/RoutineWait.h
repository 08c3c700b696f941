#pragma once

#include <cstdint>
#include <functional>

namespace cd {

// What a suspended timed routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double due = 0.0;
    int64_t frame = 0;  // the frame it suspended in; it never resumes in that same frame
    std::function<bool()> until;
};

}  // namespace cd
