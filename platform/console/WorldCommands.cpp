/*
 * Drives scene loading and the frame loop from a script. The handlers run frames before they
 * return, so the next line of the script sees the outcome. Arguments are checked before the world
 * is touched, and the world's own time settings decide how far the frames advance.
 */
#include "platform/console/WorldCommands.h"

#include "platform/console/Console.h"
#include "platform/console/ConsoleError.h"
#include "platform/runtime/Codec.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace cd {

namespace {

// What Time::SetTimeScale takes.
constexpr double kMaxTimeScale = 100.0;

void LoadScene(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    World& world = console.world();
    const std::string& name = args[0];
    bool switched = false;
    std::string failure;
    // Subscribed before the load is requested, so an event raised during the request itself is not
    // missed. Both callbacks ignore scenes of other names.
    const auto loaded = world.sceneLoaded.Subscribe([&](const Scene& scene) {
        if (scene.name == name) switched = true;
    });
    const auto failed =
        world.sceneLoadFailed.Subscribe([&](const std::string& scene, const std::string& why) {
            if (scene == name) failure = why;
        });
    // The callbacks hold references to this function's locals, so they must be removed on every
    // way out, exceptions included.
    const auto unsubscribe = [&] {
        world.sceneLoaded.Unsubscribe(loaded);
        world.sceneLoadFailed.Unsubscribe(failed);
    };
    try {
        world.LoadScene(name);
        // Runs one frame at a time and stops as soon as the scene switches, the load fails or the
        // game asks to quit, with ten frames as the upper bound.
        for (int i = 0;
             i < WorldCommands::kMaxFramesToSwitch && !switched && failure.empty() && !world.quitRequested();
             ++i)
            world.Frame();
    } catch (...) {
        unsubscribe();
        throw;
    }
    unsubscribe();
    if (!switched) {
        if (failure.empty())
            failure = "the scene did not switch within " + std::to_string(WorldCommands::kMaxFramesToSwitch) +
                      " frames";
        throw ConsoleError("scene " + name + " did not load: " + failure);
    }
    // Reached only after a successful switch, so these two frames belong to the new scene.
    world.RunFrames(WorldCommands::kFramesAfterSwitch);
}

void Step(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    const int frames = args.Int(0, "a frame count");
    // Zero is allowed, so `step 0` is valid and asks for no frames.
    if (frames < 0) args.Fail("expected a frame count of 0 or more, got " + args[0]);
    console.world().RunFrames(frames);
}

void Wait(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    const double seconds = args.Number(0, "seconds");
    if (seconds < 0.0) args.Fail("expected 0 or more seconds, got " + args[0]);
    // Tested before any frame runs, so a world on another kind of clock gets an error and does not
    // advance.
    if (!console.world().clock().IsVirtual())
        throw ConsoleError("wait needs the virtual clock of a headless run");
    console.world().RunFor(seconds);
}

void TimeScale(Console& console, const CommandArgs& args) {
    args.ExpectCount(0, 1);
    if (args.size() == 1) {
        const double scale = args.Number(0, "a time scale");
        // Both ends are allowed, 0 and 100. The cast in the message prints `100` where the double
        // would give `100.000000`.
        if (scale < 0.0 || scale > kMaxTimeScale)
            args.Fail("expected a time scale from 0 to " + std::to_string(static_cast<int>(kMaxTimeScale)) +
                      ", got " + args[0]);
        console.world().time().timeScale = static_cast<float>(scale);
        return;
    }
    console.Print("timescale = " + Codec<float>::Print(static_cast<float>(console.world().time().timeScale)));
}

}  // namespace

void WorldCommands::Register(Console& console) {
    console.RegisterCommand("scene", LoadScene, "scene NAME");
    console.RegisterCommand("step", Step, "step N");
    console.RegisterCommand("wait", Wait, "wait SECONDS");
    console.RegisterCommand("timescale", TimeScale, "timescale [VALUE]");
}

}  // namespace cd
