/*
 * Checks how input actions are bound to keys, mouse and pad, and how those bindings are read from
 * and written to a JSON file. Loading starts from the defaults and lays the file's actions over
 * them; a missing file is created. An unknown action is skipped with a warning, but a malformed
 * file or bad value rejects the whole file: the defaults are used and the file stays as it was.
 * Warnings go to the test world's log, so a world must exist before loading.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/input/InputActions.h"
#include "platform/input/InputBindings.h"
#include "platform/input/InputBindingsError.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using json = nlohmann::json;

// Matches part of a warning's text anywhere in the log and ignores other levels. Earlier warnings
// count too, so a test that loads several files must clear the log in between.
bool HasWarning(const test::TestWorld& w, const std::string& part) {
    for (const auto& line : w.log->Lines())
        if (line.level == LogLevel::Warning && line.text.find(part) != std::string::npos) return true;
    return false;
}

TEST(InputBindingsTest, DefaultsBindEveryActionAndSurviveTheFile) {
    const InputBindings defaults = InputBindings::Defaults();
    for (const char* action :
         {InputActions::kThrottle, InputActions::kBrake, InputActions::kSteer, InputActions::kHandbrake,
          InputActions::kNitro, InputActions::kMoveX, InputActions::kMoveY, InputActions::kSprint,
          InputActions::kJump, InputActions::kLookX, InputActions::kLookY, InputActions::kEnterExit,
          InputActions::kPhoneMenu, InputActions::kPause, InputActions::kMap, InputActions::kConsole}) {
        const InputActionBinding* binding = defaults.Find(action);
        ASSERT_NE(binding, nullptr) << action;
        EXPECT_FALSE(binding->positive.empty()) << action;
    }
    // Written and read back, every source keeps its name.
    const InputBindings again = InputBindings::FromJson(json::parse(defaults.ToJson().dump()));
    // Has to stop the test on a mismatch, since the loop indexes both lists by the same position.
    // That also makes the order of actions part of what must survive.
    ASSERT_EQ(again.actions.size(), defaults.actions.size());
    for (size_t i = 0; i < defaults.actions.size(); ++i) {
        EXPECT_EQ(again.actions[i].positive, defaults.actions[i].positive) << defaults.actions[i].name;
        EXPECT_EQ(again.actions[i].negative, defaults.actions[i].negative) << defaults.actions[i].name;
        EXPECT_EQ(again.actions[i].sensitivity, defaults.actions[i].sensitivity) << defaults.actions[i].name;
    }
}

TEST(InputBindingsTest, SourceNamesReadWithoutRegardToCase) {
    struct Case {
        const char* name;
        InputSource::Kind kind;
    };
    for (const Case& c : {Case{"w", InputSource::Kind::Key}, Case{"left shift", InputSource::Kind::Key},
                          Case{"`", InputSource::Kind::Key}, Case{"mouse x", InputSource::Kind::MouseAxis},
                          Case{"Mouse Right", InputSource::Kind::MouseButton},
                          Case{"pad righttrigger", InputSource::Kind::PadAxis},
                          Case{"PAD A", InputSource::Kind::PadButton}}) {
        auto source = InputSource::Parse(c.name);
        ASSERT_TRUE(source) << c.name;
        EXPECT_EQ(source->kind, c.kind) << c.name;
        // Name gives a spelling that Parse accepts again, whatever case the input used; saving
        // bindings to a file relies on this.
        EXPECT_EQ(InputSource::Parse(source->Name()), source) << c.name;
    }
    // A known prefix is not enough: "Pad Q" starts like a pad input, but the rest must name one
    // too.
    for (const char* bad : {"", "Pad Q", "Mouse Fourth", "NoSuchKey"})
        EXPECT_FALSE(InputSource::Parse(bad)) << bad;
}

TEST(InputBindingsTest, AMissingFileIsWrittenWithTheDefaults) {
    test::TestWorld w;
    test::TempFolder folder;
    // Nothing here creates "nested", so LoadOrCreate has to make the folder as well as the file.
    const auto file = folder.path / "nested" / InputBindings::kFileName;
    const InputBindings loaded = InputBindings::LoadOrCreate(file);
    ASSERT_TRUE(std::filesystem::exists(file));
    // Compared as parsed JSON, so indentation and line breaks in the file do not matter.
    EXPECT_EQ(json::parse(test::TempFolder::Read(file)), InputBindings::Defaults().ToJson());
    EXPECT_EQ(loaded.ToJson(), InputBindings::Defaults().ToJson());
}

TEST(InputBindingsTest, AFileChangesOnlyTheActionsItNames) {
    test::TestWorld w;
    test::TempFolder folder;
    const auto file = folder.Write(InputBindings::kFileName, R"({ "deadZone": 0.3, "actions": {
        "throttle": { "positive": ["I", "Pad A"] },
        "hover": { "positive": ["H"] } } })");
    const InputBindings loaded = InputBindings::LoadOrCreate(file);
    EXPECT_FLOAT_EQ(loaded.deadZone, 0.3f);
    // The file's list replaces the default one rather than adding to it, so exactly the two named
    // sources remain.
    ASSERT_EQ(loaded.Find(InputActions::kThrottle)->positive.size(), 2u);
    EXPECT_EQ(loaded.Find(InputActions::kThrottle)->positive[0], *InputSource::Parse("I"));
    EXPECT_EQ(loaded.Find(InputActions::kBrake)->positive,
              InputBindings::Defaults().Find(InputActions::kBrake)->positive);
    // An unknown action is dropped, not added, and the rest of the file still applies, as the
    // throttle and dead zone above show.
    EXPECT_EQ(loaded.Find("hover"), nullptr);
    EXPECT_TRUE(HasWarning(w, "'hover'"));
}

struct BadFileCase {
    const char* name;
    const char* text;
    const char* says;  // part of the warning
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BadFileCase. Without it, failure messages would show the struct's raw bytes.
void PrintTo(const BadFileCase& c, std::ostream* out) {
    *out << c.name;
}

class InputBindingsBadFile : public ::testing::TestWithParam<BadFileCase> {};

// One bad value discards everything in the file, so the result must equal the defaults as a whole.
// The last check makes sure the user's text is not overwritten, so that it can still be corrected.
TEST_P(InputBindingsBadFile, WarnsUsesTheDefaultsAndKeepsTheFile) {
    test::TestWorld w;
    test::TempFolder folder;
    const auto file = folder.Write(InputBindings::kFileName, GetParam().text);
    const InputBindings loaded = InputBindings::LoadOrCreate(file);
    EXPECT_EQ(loaded.ToJson(), InputBindings::Defaults().ToJson());
    EXPECT_TRUE(HasWarning(w, file.string())) << "the warning names the file";
    EXPECT_TRUE(HasWarning(w, GetParam().says)) << "expected a warning saying " << GetParam().says;
    EXPECT_EQ(test::TempFolder::Read(file), GetParam().text);
}

// The closing lambda turns each case's name into part of the test name, so names must be unique
// and made of letters and digits. In HugeSensitivity, 1e300 is a valid double but above the
// largest finite float, which is the upper limit quoted in the message.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBindingsBadFile,
    ::testing::Values(
        BadFileCase{"NotJson", "{ \"actions\": ", "not valid JSON"},
        BadFileCase{"Empty", "", "not valid JSON"},
        BadFileCase{"UnknownInput", R"({"actions": {"steer": {"positive": ["Pad Q"]}}})",
                    "actions.steer.positive[0]: no key, mouse or pad input is named 'Pad Q'"},
        BadFileCase{"SourcesNotAList", R"({"actions": {"jump": {"positive": "Space"}}})",
                    "actions.jump.positive"},
        BadFileCase{"UnknownActionKey", R"({"actions": {"jump": {"keys": ["Space"]}}})",
                    "unknown key \"keys\""},
        BadFileCase{"UnknownTopKey", R"({"bindings": {}})", "unknown key \"bindings\""},
        BadFileCase{"DeadZoneTooBig", R"({"deadZone": 1.5})", "deadZone"},
        BadFileCase{"NegativeSensitivity",
                    R"({"actions": {"steer": {"positive": ["D"], "sensitivity": -1}}})",
                    "actions.steer.sensitivity"},
        BadFileCase{"NewerVersion", R"({"version": 7})", "version"},
        BadFileCase{"HugeSensitivity", R"({"actions": {"steer": {"positive": ["D"], "sensitivity": 1e300}}})",
                    "actions.steer.sensitivity: expected a number from 0 to 3.4028234663852886e+38, "
                    "got 1e+300"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(InputBindingsTest, DeepOrLongFilesAreRefusedWithAShortWarning) {
    test::TestWorld w;
    test::TempFolder folder;
    const std::string longName(100000, 'n');
    // In order: lists nested past the parser's limit, a huge input name, a huge key, and a
    // 200-deep list where a name belongs. The last is within the nesting limit, so it parses and
    // is refused for its type instead.
    const std::string texts[] = {
        R"({"actions": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
        R"({"actions": {"jump": {"positive": [")" + longName + R"("]}}})",
        R"({"actions": {"jump": {")" + longName + R"(": 1}}})",
        R"({"actions": {"jump": {"positive": )" + std::string(200, '[') + std::string(200, ']') + "}}}",
    };
    for (const std::string& text : texts) {
        w.log->Clear();
        const auto file = folder.Write(InputBindings::kFileName, text);
        EXPECT_EQ(InputBindings::LoadOrCreate(file).ToJson(), InputBindings::Defaults().ToJson());
        ASSERT_EQ(w.log->Lines().size(), 1u);
        // The offending text can be 100,000 characters or more, so the warning must quote only a
        // short piece of it.
        EXPECT_LT(w.log->Lines()[0].text.size(), 400u) << w.log->Lines()[0].text.substr(0, 400);
    }
    // The log was cleared before each load, so it now holds just the warning for the last text.
    EXPECT_TRUE(HasWarning(w, "actions.jump.positive[0]: expected an input name, got [[[[["));
    w.log->Clear();
    InputBindings::LoadOrCreate(folder.Write(InputBindings::kFileName, texts[0]));
    // Column 268 follows from the limit: the outer object is level 1 and {"actions": fills 12
    // columns with its trailing space, so the 256th bracket, at 12 + 256, opens level 257.
    EXPECT_TRUE(
        HasWarning(w,
                   "is not valid JSON (parse error at line 1, column 268: lists and objects nest deeper "
                   "than 256 levels, the most allowed (at actions[0][0][0]...[0][0][0][0])"));
}

}  // namespace
}  // namespace cd
