#pragma once

namespace cd {

class Console;

// scene, step, wait, timescale: loading scenes and running the frame loop.
class WorldCommands {
  public:
    // Frames run after a scene switch before `scene` returns: the first runs the new scene's
    // Start calls, the second lets anything they began take its first step.
    static constexpr int kFramesAfterSwitch = 2;
    // A load is switched at the end of the frame it was asked in; this is the patience for a
    // game that holds it back.
    static constexpr int kMaxFramesToSwitch = 10;

    static void Register(Console& console);
};

}  // namespace cd
