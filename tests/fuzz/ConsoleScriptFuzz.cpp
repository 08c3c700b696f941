// Scenario scripts: every line is split by the lexer and run by the console on a headless world
// with the game's types registered. A bad line is a failed ConsoleResult, never a crash.
#include <algorithm>
#include <sstream>
#include <string>

#include "FuzzWorld.h"
#include "platform/console/CommandArgs.h"
#include "platform/console/Console.h"

using namespace cd;

namespace {

// `step` and `wait` run the world for as long as they are told; the fuzzer would spend its time
// running frames, so they run a few at most here.
void Step(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().RunFrames(std::clamp(args.Int(0, "frames"), 0, 3));
}

void Wait(Console& console, const CommandArgs& args) {
    args.ExpectCount(1);
    console.world().RunFor(std::clamp(args.Number(0, "seconds"), 0.0, 0.05));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::FuzzSetup setup;
    fuzz::FuzzWorld w;
    std::ostringstream out;
    Console console(w.world, out);
    console.RegisterCommand("step", Step, "step N");
    console.RegisterCommand("wait", Wait, "wait SECONDS");
    std::istringstream script{std::string(fuzz::Text(data, size))};
    int lines = 0;
    for (std::string line; std::getline(script, line) && lines < 64 && !w.world.quitRequested(); ++lines) {
        console.RunLine(line);
    }
    return 0;
}
