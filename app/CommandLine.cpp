/*
 * Turns the argument list into AppOptions and builds the help text, both from one flag table.
 * Parse looks each argument up there, learns from the row whether a value is due, and hands the
 * pair to Apply, which converts and stores it. Rules that involve several flags run after the
 * loop, so the order of flags doesn't matter to them. The first error ends the parse with its
 * message, and the options may then be partly filled.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr double kLongestMonkeySeconds = 7 * 24 * 3600.0;

struct Flag {
    const char* name;
    const char* value;  // null for switches
    const char* help;
};

// A new flag needs a row here and a branch in Apply: with the row alone it is accepted but stores
// nothing.
constexpr Flag kFlags[] = {
    {"--headless", nullptr, "run without a window, on the virtual clock"},
    {"--script", "FILE", "run the scenario script FILE through the console headless, then exit"},
    {"--echo", nullptr, "with --script: print each script line, as \"> LINE\", before what it prints"},
    {"--monkey", "SECONDS",
     "headless: tap, press, pause and close ads at random for SECONDS of simulated time, checking the "
     "game after every frame; exit 1 at the first fault"},
    {"--seed", "N", "with --monkey: the seed of its choices (default 1); the same seed repeats the run"},
    {"--data-dir", "DIR", "keep saved data in DIR instead of the user's data folder"},
    {"--fresh-data", nullptr, "delete the settings file in --data-dir first (needs --data-dir)"},
    {"--scene", "NAME", "load scene NAME, or the scene file NAME.json, at start (headless: not the demo)"},
    {"--frames", "N", "headless: run N more frames at the end; player: quit after N frames"},
    {"--screenshot", "FILE",
     "player: write the picture to the PNG file FILE after --after seconds, then quit"},
    {"--after", "SECONDS", "player: real time before the --screenshot (default 1, or 0 with --when)"},
    {"--when", "EVENT",
     "player: take the --screenshot once EVENT has come: loaded:SCENE (scene SCENE is loaded and drawn) or "
     "full-screen (a full-screen ad or form is up)"},
    {"--profile", nullptr, "player: print the renderer's CPU time per frame and its draw calls each second"},
    {"--help", nullptr, "show this help"},
};

// The match is exact, so a shortened name such as --head is unknown. The pointer refers to the
// static table and stays valid.
const Flag* FindFlag(const std::string& name) {
    for (const Flag& flag : kFlags)
        if (name == flag.name) return &flag;
    return nullptr;
}

// Returns an empty text on success, else the error to show. Parse has already checked that a value
// is present exactly when the flag's row asks for one.
std::string Apply(const Flag& flag, const std::optional<std::string>& value, AppOptions& options) {
    const std::string name = flag.name;
    if (name == "--headless") options.headless = true;
    if (name == "--help") options.help = true;
    if (name == "--fresh-data") options.freshData = true;
    if (name == "--profile") options.profile = true;
    if (name == "--echo") options.echo = true;
    if (!value) return {};
    // Reached by "--scene=" or an empty quoted argument. flag.value can't be null here, since
    // Parse refuses a value for a switch.
    if (value->empty()) return name + " needs a " + flag.value + ", got an empty one";
    // Refuses a second value instead of letting the last one win. The generic parameters let one
    // lambda serve path, text and number slots.
    auto once = [&](auto& slot, auto parsed) -> std::string {
        if (slot) return name + " is given twice";
        slot = parsed;
        return {};
    };
    if (name == "--script") return once(options.script, std::filesystem::path(*value));
    if (name == "--data-dir") return once(options.dataDir, std::filesystem::path(*value));
    if (name == "--scene") return once(options.scene, *value);
    if (name == "--screenshot") return once(options.screenshot, std::filesystem::path(*value));
    if (name == "--when") {
        // The prefix is 7 characters long, so a size of 7 means no scene name follows:
        // "loaded:GamePlay" passes, "loaded:" does not.
        if (*value != "full-screen" && (value->rfind("loaded:", 0) != 0 || value->size() == 7))
            return "--when needs loaded:SCENE or full-screen, got '" + *value + "'";
        return once(options.when, *value);
    }
    if (name == "--after") {
        char* end = nullptr;
        const double seconds = std::strtod(value->c_str(), &end);
        // strtod stops at the first character it can't use, so for "2s" end points at the s and
        // the value is refused. The isfinite test is needed because strtod also reads "inf" and
        // "nan".
        if (end != value->c_str() + value->size() || !std::isfinite(seconds) || seconds < 0.0)
            return "--after needs a number of seconds, 0 or more, got '" + *value + "'";
        return once(options.after, seconds);
    }
    if (name == "--monkey") {
        char* end = nullptr;
        const double seconds = std::strtod(value->c_str(), &end);
        // Unlike --after, zero is refused here; exactly 604800 seconds still passes.
        if (end != value->c_str() + value->size() || !std::isfinite(seconds) || seconds <= 0.0 ||
            seconds > kLongestMonkeySeconds)
            return "--monkey needs a number of seconds above 0 (at most a week), got '" + *value + "'";
        return once(options.monkey, seconds);
    }
    if (name == "--seed") {
        uint32_t seed = 0;
        // For an unsigned type from_chars takes no sign, and 4294967296 comes back as an error
        // instead of wrapping to 0.
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), seed);
        if (error != std::errc() || end != value->data() + value->size())
            return "--seed needs a whole number from 0 to 4294967295, got '" + *value + "'";
        return once(options.seed, seed);
    }
    if (name == "--frames") {
        int frames = 0;
        auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), frames);
        if (error != std::errc() || end != value->data() + value->size() || frames < 0)
            return "--frames needs a whole number of 0 or more, got '" + *value + "'";
        options.frames = frames;
    }
    return {};
}

}  // namespace

std::string CommandLine::Parse(const std::vector<std::string>& arguments, AppOptions& options) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> value;
        // Only the first = splits, so --script=a=b.txt gives the value a=b.txt.
        if (const auto equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        if (name == "-h") name = "--help";
        const Flag* flag = FindFlag(name);
        if (!flag)
            return name.rfind("-", 0) == 0 ? "unknown flag '" + name + "'"
                                           : "unexpected argument '" + name + "'";
        if (flag->value && !value) {
            if (i + 1 >= arguments.size()) return name + " needs a " + flag->value;
            // The next argument is taken as it stands, even with leading dashes; advancing i keeps
            // the loop from reading it again as a flag.
            value = arguments[++i];
        } else if (!flag->value && value) {
            return name + " takes no value";
        }
        if (std::string error = Apply(*flag, value, options); !error.empty()) return error;
    }
    if (options.freshData && !options.dataDir)
        return "--fresh-data needs --data-dir, so that it never deletes the player's own settings by "
               "accident";
    if (options.echo && !options.script) return "--echo prints the lines of a --script; give --script too";
    if (options.seed && !options.monkey) return "--seed is the seed of a --monkey run; give --monkey too";
    if (options.monkey && options.script) return "--monkey plays by itself; it cannot be used with --script";
    // --script and --monkey imply a headless run, but options.headless records only the flag
    // itself, so a caller has to test all three.
    const bool headless = options.headless || options.script || options.monkey;
    if (options.screenshot && headless)
        return "--screenshot needs the desktop player's window; it cannot be used with --headless, "
               "--script or --monkey";
    if (options.profile && headless)
        return "--profile measures the desktop player's renderer; it cannot be used with --headless, "
               "--script or --monkey";
    // A --screenshot alone is fine; with both timing flags and no screenshot, the message names
    // --when.
    if ((options.after || options.when) && !options.screenshot)
        return std::string(options.when ? "--when" : "--after") +
               " says when to take the --screenshot; give --screenshot too";
    return {};
}

std::string CommandLine::Usage() {
    std::string text =
        "usage: citydrive [--headless] [--script FILE [--echo]] [--data-dir DIR] [--fresh-data] [--scene "
        "NAME]"
        " [--frames N]\n                 [--monkey SECONDS [--seed N]] [--screenshot FILE [--after SECONDS]"
        " [--when EVENT]] [--profile]\n\n"
        "Without --headless or --script the desktop player opens a window; with no display it runs the\n"
        "headless demo instead.\n\nflags:\n";
    for (const Flag& flag : kFlags) {
        std::string left = std::string("  ") + flag.name + (flag.value ? std::string(" ") + flag.value : "");
        // Pads the left column to 24 characters, keeping at least two spaces before the help: "
        // --headless" grows from 12 to 24, while a 23-character entry would become 25.
        left.resize(std::max<size_t>(left.size() + 2, 24), ' ');
        text += left + flag.help + "\n";
    }
    text +=
        "\nSaved data lives in $XDG_DATA_HOME/citydrive (or ~/.local/share/citydrive) unless --data-dir is "
        "given;\nthe player's key and gamepad bindings are in input.json there.\n\n"
        "Player keys: ` or F1 the console, F11 or Alt+Enter full screen.\n";
    return text;
}
