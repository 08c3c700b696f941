/*
 * Builds the table that ties input sources to the game's actions and moves it to and from JSON.
 * Defaults supplies the full set of actions; FromJson lays a file's settings over it, and ToJson
 * writes a form that FromJson accepts. LoadOrCreate joins these with the disk: it writes the
 * defaults when there is no file and otherwise reads it. A malformed file is refused as a whole
 * through an exception, which LoadOrCreate turns into a warning and the defaults, so no half-read
 * bindings reach the game.
 */
#include "platform/input/InputBindings.h"

#include <fmt/format.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "platform/input/InputActions.h"
#include "platform/input/InputBindingsError.h"
#include "platform/runtime/JsonText.h"
#include "platform/runtime/JsonTextError.h"
#include "platform/runtime/Log.h"

namespace cd {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

std::string Shown(const json& value) {
    return JsonText::Excerpt(value);
}
// Without this overload a string would be converted to a json value and go through the other one.
std::string Shown(const std::string& text) {
    return JsonText::TextExcerpt(text);
}

// Each source name must be one that InputSource::Parse knows, because its result is used without a
// test. That suits the fixed names in Defaults; names from a file go through ReadSources, which
// checks them.
InputActionBinding Make(const char* name, std::initializer_list<const char*> positive,
                        std::initializer_list<const char*> negative = {}, float sensitivity = 0.0f,
                        float gravity = 0.0f) {
    InputActionBinding binding;
    binding.name = name;
    for (const char* source : positive) binding.positive.push_back(*InputSource::Parse(source));
    for (const char* source : negative) binding.negative.push_back(*InputSource::Parse(source));
    binding.sensitivity = sensitivity;
    binding.gravity = gravity;
    return binding;
}

// `where` is the path of the list within the file, and the index is added to it, so an error names
// the exact entry, such as actions.steer.positive[2]. The first bad entry ends the reading; an
// empty list is valid and gives no sources.
std::vector<InputSource> ReadSources(const json& list, const std::string& where) {
    if (!list.is_array())
        throw InputBindingsError(where + ": expected a list of input names, got " + Shown(list));
    std::vector<InputSource> sources;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        if (!list[i].is_string())
            throw InputBindingsError(at + ": expected an input name, got " + Shown(list[i]));
        auto source = InputSource::Parse(list[i].get<std::string>());
        if (!source)
            throw InputBindingsError(at + ": no key, mouse or pad input is named '" +
                                     Shown(list[i].get<std::string>()) + "'");
        sources.push_back(*source);
    }
    return sources;
}

float ReadNumber(const json& value, const std::string& where, float least) {
    if (!value.is_number()) throw InputBindingsError(where + ": expected a number, got " + Shown(value));
    // Checked as written, before it becomes a float: 1e300 would be infinite.
    const double number = value.get<double>();
    const double most = std::numeric_limits<float>::max();
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(number >= least && number <= most))
        throw InputBindingsError(where + ": expected a number from " + fmt::format("{} to {}", least, most) +
                                 ", got " + Shown(value));
    return static_cast<float>(number);
}

json SourceNames(const std::vector<InputSource>& sources) {
    json names = json::array();
    for (const auto& source : sources) names.push_back(source.Name());
    return names;
}

}  // namespace

// The pointer leads into `actions`, so it holds only until that list is changed or destroyed. Null
// means there is no such action.
const InputActionBinding* InputBindings::Find(std::string_view action) const {
    for (const auto& binding : actions)
        if (binding.name == action) return &binding;
    return nullptr;
}

InputBindings InputBindings::Defaults() {
    using A = InputActions;
    InputBindings bindings;
    // This list also decides which actions a file may bind, since FromJson looks names up in it.
    // Driving and walking share keys, so W feeds both throttle and moveY. A rate of 3 units a
    // second takes a held key from 0 to 1 in about a third of a second. The sticks' X axes stand
    // on the positive side alone, because they carry their own sign.
    bindings.actions = {
        Make(A::kThrottle, {"W", "Up", "Pad RightTrigger"}),
        Make(A::kBrake, {"S", "Down", "Pad LeftTrigger"}),
        Make(A::kSteer, {"D", "Right", "Pad LeftX"}, {"A", "Left"}, 3.0f, 3.0f),
        Make(A::kHandbrake, {"Space", "Pad B"}),
        Make(A::kNitro, {"Left Shift", "Pad A"}),
        Make(A::kMoveX, {"D", "Right", "Pad LeftX"}, {"A", "Left"}, 3.0f, 3.0f),
        // The stick reads down as positive, so forward is its negative side.
        Make(A::kMoveY, {"W", "Up"}, {"S", "Down", "Pad LeftY"}, 3.0f, 3.0f),
        Make(A::kSprint, {"Left Shift", "Pad LeftStick"}),
        Make(A::kJump, {"Space", "Pad A"}),
        Make(A::kLookX, {"Mouse X", "Pad RightX"}),
        Make(A::kLookY, {"Mouse Y"}, {"Pad RightY"}),
        Make(A::kEnterExit, {"F", "Return", "Pad Y"}),
        Make(A::kPhoneMenu, {"Tab", "Pad Back"}),
        Make(A::kPause, {"Escape", "Pad Start"}),
        Make(A::kMap, {"M", "Pad DpUp"}),
        Make(A::kConsole, {"`", "F1"}),
    };
    return bindings;
}

// Starts from the defaults, so whatever the file leaves out keeps its default value. Wrong types
// and unknown keys throw InputBindingsError; an unknown action is only noted in `unknownActions`,
// if given, and skipped.
InputBindings InputBindings::FromJson(const json& j, std::vector<std::string>* unknownActions) {
    if (!j.is_object()) throw InputBindingsError("expected an object with \"actions\", got " + Shown(j));
    InputBindings bindings = Defaults();
    for (const auto& [key, value] : j.items()) {
        if (key == "version") {
            // The type is tested first because asking a text for a number would throw the JSON
            // library's own error, which LoadOrCreate does not catch. A version above kVersion is
            // refused rather than read by rules that may not fit it.
            if (!value.is_number_integer() || value.get<long long>() < 1 || value.get<long long>() > kVersion)
                throw InputBindingsError("version: expected 1, got " + Shown(value));
        } else if (key == "deadZone") {
            bindings.deadZone = ReadNumber(value, key, 0.0f);
            // Tested after the conversion to float, so a value such as 0.99999999999, which rounds
            // to 1, is refused as well.
            if (bindings.deadZone >= 1.0f)
                throw InputBindingsError("deadZone: expected less than 1, got " + Shown(value));
        } else if (key == "mouseSensitivity") {
            bindings.mouseSensitivity = ReadNumber(value, key, 0.0f);
        } else if (key != "actions") {
            throw InputBindingsError("unknown key \"" + Shown(key) +
                                     "\" (expected version, deadZone, mouseSensitivity or actions)");
        }
    }
    // This must come before the lookup below: operator[] on a const json object requires the key
    // to exist.
    if (!j.contains("actions")) return bindings;
    const json& actions = j["actions"];
    if (!actions.is_object())
        throw InputBindingsError("actions: expected an object of action names, got " + Shown(actions));
    for (const auto& [name, entry] : actions.items()) {
        const std::string where = "actions." + Shown(name);
        InputActionBinding* binding = nullptr;
        // The pointer stays good through the rest of the pass because entries are replaced in
        // place and the list does not grow.
        for (auto& known : bindings.actions)
            if (known.name == name) binding = &known;
        if (!binding) {
            // The name is passed on as written, and the entry's contents are not checked.
            if (unknownActions) unknownActions->push_back(name);
            continue;
        }
        if (!entry.is_object()) throw InputBindingsError(where + ": expected an object, got " + Shown(entry));
        // Starts empty rather than from the default, so a listed action replaces its default
        // entirely. A steer entry with only \"positive\" loses the A and Left keys and has
        // sensitivity 0; an empty object leaves the action with no sources.
        InputActionBinding read;
        read.name = name;
        for (const auto& [key, value] : entry.items()) {
            const std::string at = where + "." + Shown(key);
            if (key == "positive")
                read.positive = ReadSources(value, at);
            else if (key == "negative")
                read.negative = ReadSources(value, at);
            else if (key == "sensitivity")
                read.sensitivity = ReadNumber(value, at, 0.0f);
            else if (key == "gravity")
                read.gravity = ReadNumber(value, at, 0.0f);
            else if (key == "snap") {
                if (!value.is_boolean())
                    throw InputBindingsError(at + ": expected true or false, got " + Shown(value));
                read.snap = value.get<bool>();
            } else {
                throw InputBindingsError("unknown key \"" + Shown(key) + "\" in " + where +
                                         " (expected positive, negative, sensitivity, gravity or snap)");
            }
        }
        *binding = std::move(read);
    }
    return bindings;
}

json InputBindings::ToJson() const {
    json j;
    j["version"] = kVersion;
    j["deadZone"] = deadZone;
    j["mouseSensitivity"] = mouseSensitivity;
    // Set outright so that an empty list is written as {}; a null here would be refused by
    // FromJson.
    j["actions"] = json::object();
    for (const auto& binding : actions) {
        json entry;
        entry["positive"] = SourceNames(binding.positive);
        // An absent \"negative\" reads back as an empty list, so leaving it out loses nothing.
        if (!binding.negative.empty()) entry["negative"] = SourceNames(binding.negative);
        // At sensitivity 0 the keys are followed at once, so gravity and snap have nothing to
        // shape and are not written.
        if (binding.sensitivity > 0.0f) {
            entry["sensitivity"] = binding.sensitivity;
            entry["gravity"] = binding.gravity;
            entry["snap"] = binding.snap;
        }
        j["actions"][binding.name] = entry;
    }
    return j;
}

InputBindings InputBindings::LoadOrCreate(const fs::path& file) {
    std::error_code error;
    if (!fs::exists(file, error)) {
        InputBindings defaults = Defaults();
        // An error here is not looked at, since a folder that could not be made shows up as a
        // failed write below.
        fs::create_directories(file.parent_path(), error);
        std::ofstream out(file);
        out << defaults.ToJson().dump(2) << "\n";
        // Closing flushes what is still buffered, so the test that follows also catches a write
        // that fails only at that point, as on a full disk.
        out.close();
        if (out)
            Log::Info(fmt::format("input: wrote the default bindings to '{}'", file.string()));
        else
            Log::Warning(fmt::format("input: cannot write the default bindings to '{}'; using them unsaved",
                                     file.string()));
        return defaults;
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // A file that exists but cannot be opened is left alone; the defaults serve for this run and
    // are not written over it.
    if (!in) {
        Log::Warning(fmt::format("input: cannot read '{}'; using the default bindings", file.string()));
        return Defaults();
    }
    // Both handlers log and fall through to the defaults at the end. The player's file is not
    // rewritten, so a typing slip in it can be corrected without losing the other settings.
    try {
        std::vector<std::string> unknown;
        InputBindings bindings = FromJson(JsonText::Parse(text.str()), &unknown);
        // Reached only when the whole file was accepted; if FromJson throws, the names gathered so
        // far are dropped and only the error is logged.
        for (const auto& name : unknown)
            Log::Warning(
                fmt::format("input: '{}' binds an action the game does not have, '{}'; it is ignored",
                            file.string(), Shown(name)));
        return bindings;
    } catch (const JsonTextError& bad) {
        Log::Warning(
            fmt::format("input: '{}' is not valid JSON ({}); using the default bindings and leaving the file "
                        "as it is",
                        file.string(), bad.what()));
    } catch (const InputBindingsError& bad) {
        Log::Warning(fmt::format("input: '{}': {}; using the default bindings and leaving the file as it is",
                                 file.string(), bad.what()));
    }
    return Defaults();
}

}  // namespace cd
