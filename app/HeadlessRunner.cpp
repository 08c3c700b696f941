/*
 * Runs the game without a window and turns the outcome into an exit status. Run sets up a session
 * on a virtual clock, and RunWorld drives it either with a monkey run or through the console with
 * a scene, a script or the demo tour. Failed steps and standard exceptions both end as kFailure.
 */
#include "app/HeadlessRunner.h"

#include <memory>
#include <ostream>

#include "app/BuildSettings.h"
#include "app/GameSession.h"
#include "app/dev/DemoTour.h"
#include "app/monkey/MonkeyRun.h"
#include "platform/console/Console.h"
#include "platform/device/DataFolder.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace {

// Escapes quotes and backslashes so the console reads the name as one word: a"b becomes "a\"b"
// with the outer quotes included.
std::string Quoted(const std::string& word) {
    std::string text = "\"";
    for (char c : word) {
        if (c == '"' || c == '\\') text += '\\';
        text += c;
    }
    return text + "\"";
}

int RunMonkey(const AppOptions& options, GameSession& session, std::ostream& out, std::ostream& errors) {
    const std::string scene =
        options.scene ? session.SceneToLoad(*options.scene) : BuildSettings::Scenes().front();
    // Without a seed option the run uses 1, so repeated runs start from the same seed.
    MonkeyRun monkey(session, options.seed.value_or(1));
    return monkey.Run(*options.monkey, scene, out, errors) == MonkeyRun::kSuccess ? HeadlessRunner::kSuccess
                                                                                  : HeadlessRunner::kFailure;
}

int RunWorld(const AppOptions& options, GameSession& session, std::ostream& out, std::ostream& errors) {
    if (options.monkey) return RunMonkey(options, session, out, errors);
    cd::Console& console = session.console();
    cd::World& world = session.world();
    console.SetEcho(options.echo);
    if (options.scene) {
        const std::string scene = session.SceneToLoad(*options.scene);
        if (auto result = console.RunLine("scene " + Quoted(scene)); !result) {
            errors << "citydrive: " << result.error << std::endl;
            return HeadlessRunner::kFailure;
        }
    }
    // A script runs after the scene command, so it acts on that scene. The demo tour is the
    // fallback when neither option is given.
    if (options.script) {
        if (auto result = console.RunScript(*options.script); !result) {
            errors << result.error << std::endl;
            return HeadlessRunner::kFailure;
        }
    } else if (!options.scene && !DemoTour::Run(console, out, errors)) {
        return HeadlessRunner::kFailure;
    }
    world.RunFrames(options.frames);
    if (options.scene && !options.script)
        out << "scene " << world.activeScene().name << " ran until frame " << world.time().frameCount
            << std::endl;
    return HeadlessRunner::kSuccess;
}

}  // namespace

int HeadlessRunner::Run(const AppOptions& options, std::ostream& out, std::ostream& errors) {
    // The console prints what a run shows; the log's chatter stays in `log`.
    cd::Log::SetStderrLevel(cd::LogLevel::Warning);
    // Must come before the session is built, because the session's store works on this file.
    if (options.freshData &&
        !GameSession::DeleteSettingsFile(cd::DataFolder::Resolve(options.dataDir), errors))
        return kFailure;
    int status = kFailure;
    try {
        // The session lives only inside the try block, so its closing work is done before the
        // status is returned.
        GameSession session(options, std::make_shared<cd::VirtualClock>(), out);
        status = RunWorld(options, session, out, errors);
    } catch (const std::exception& error) {
        errors << "citydrive: " << error.what() << std::endl;
        status = kFailure;
    }
    return status;
}
