/*
 * Feeds command lines to the Console and checks the text they print, the errors they return and
 * what they change in a running test world. The fixture puts one ConsoleProbe on /Root/Red Car,
 * and commands reach its members by name through what CD_REFLECT registers. Run is for lines that
 * must succeed and ErrorOf for a line that must fail; both use the same console, so the last
 * printed line carries over from one call to the next. The script tests add a temporary folder and
 * run whole files, where line numbers, echo and early stops come into play.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/console/Console.h"
#include "platform/device/Device.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneManager.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

using ::testing::HasSubstr;
namespace fs = std::filesystem;

enum class ProbeGear { Park, Drive, Reverse };

// Offers a member for each sort of value a command has to print or parse, and hooks that record
// whether the game called them. Its default values appear in the expected texts below.
class ConsoleProbe : public MonoBehaviour {
  public:
    // Static, so a value set by one test would last into the next; the fixture sets it back to 7.
    static inline int shared = 7;
    int count = 0;
    // 0.3 has no exact float, which makes it a check that printing gives the short form and not
    // the digits of the nearest double.
    float speed = 0.3f;
    float limit = 100.0f;
    bool ready = false;
    bool started = false;
    bool paused = false;
    ProbeGear gear = ProbeGear::Drive;
    Ref<GameObject> target;
    std::string label = "plain";

    void Start() override { started = true; }
    void OnApplicationPause(bool now) override { paused = now; }
    void Add(int amount) { count += amount; }
    int Count() const { return count; }
    float Half() const { return speed / 2.0f; }
    ProbeGear Gear() const { return gear; }
    void Fail() { throw std::runtime_error("the probe broke"); }
    static int Twice(int value) { return value * 2; }
};

// Runs at static initialisation, ahead of the tests, so that gear can be printed and set by name.
// The bool exists to give the registration something to initialise.
const bool gearNames = [] {
    EnumNames<ProbeGear>::Register(
        {{"Park", ProbeGear::Park}, {"Drive", ProbeGear::Drive}, {"Reverse", ProbeGear::Reverse}});
    return true;
}();

CD_REFLECT(ConsoleProbe) {
    // The order counts: the errors for an unknown member list these names as registered, and the
    // tests expect count, speed, limit and Add, Count to come first. Twice and shared are expected
    // to be the sole static members, so adding another changes those messages.
    type.Field("count", &ConsoleProbe::count)
        .Field("speed", &ConsoleProbe::speed)
        .Field("limit", &ConsoleProbe::limit)
        .Field("ready", &ConsoleProbe::ready)
        .Field("started", &ConsoleProbe::started)
        .Field("paused", &ConsoleProbe::paused)
        .Field("gear", &ConsoleProbe::gear)
        .Field("target", &ConsoleProbe::target)
        .Field("label", &ConsoleProbe::label)
        .Op("Add", &ConsoleProbe::Add)
        .Op("Count", &ConsoleProbe::Count)
        .Op("Half", &ConsoleProbe::Half)
        .Op("Gear", &ConsoleProbe::Gear)
        .Op("Fail", &ConsoleProbe::Fail)
        .StaticOp("Twice", &ConsoleProbe::Twice)
        .StaticField("shared", &ConsoleProbe::shared);
}

// A subclass registered with its base, so that members found on the base are used through it.
class ConsoleProbeChild : public ConsoleProbe {
  public:
    int extra = 1;
};

CD_REFLECT(ConsoleProbeChild) {
    type.Base<ConsoleProbe>().Field("extra", &ConsoleProbeChild::extra);
}

class ConsoleTest : public ::testing::Test {
  protected:
    // The blank in "Red Car" makes its path need quotes on a command line. The frame at the end
    // lets Start run, so started reads true from the first command on.
    ConsoleTest() {
        EXPECT_TRUE(gearNames);
        ConsoleProbe::shared = 7;
        auto& root = GameObject::Create("Root");
        auto& car = GameObject::Create("Red Car");
        car.transform().SetParent(&root.transform());
        probe = &car.AddComponent<ConsoleProbe>();
        w.Frames(1);
    }

    // Runs lines, failing the test on the first error; returns what they printed.
    std::string Run(std::initializer_list<const char*> lines) {
        // Cleared first, so the returned text covers these lines alone. A failed line does not
        // stop the ones after it.
        out.str("");
        for (const char* line : lines) {
            auto result = console.RunLine(line);
            EXPECT_TRUE(result.ok) << line << ": " << result.error;
        }
        return out.str();
    }
    // Leaves out as it is, and the last printed line too, which the expect tests rely on.
    std::string ErrorOf(const char* line) {
        auto result = console.RunLine(line);
        EXPECT_FALSE(result.ok) << line << " should fail";
        return result.error;
    }

    test::TestWorld w;
    std::ostringstream out;
    // Declared after the world and the stream it is given, so both exist before it and outlive it.
    Console console{w.world, out};
    ConsoleProbe* probe = nullptr;
};

TEST_F(ConsoleTest, ValuesPrintAsTheGameHoldsThem) {
    // A get repeats the target as it was typed, path or star, while a call prints the type and
    // operation without it. Floats drop a needless fraction, so 100.0 is printed as 100.
    const struct {
        std::string line;
        std::string printed;
    } table[] = {
        {R"(get "/Root/Red Car" ConsoleProbe.count)", "/Root/Red Car ConsoleProbe.count = 0"},
        {R"(get "/Root/Red Car" ConsoleProbe.speed)", "/Root/Red Car ConsoleProbe.speed = 0.3"},
        {R"(get "/Root/Red Car" ConsoleProbe.limit)", "/Root/Red Car ConsoleProbe.limit = 100"},
        {R"(get "/Root/Red Car" ConsoleProbe.ready)", "/Root/Red Car ConsoleProbe.ready = false"},
        {R"(get "/Root/Red Car" ConsoleProbe.gear)", "/Root/Red Car ConsoleProbe.gear = Drive"},
        {R"(get "/Root/Red Car" ConsoleProbe.target)", "/Root/Red Car ConsoleProbe.target = none"},
        {R"(get * ConsoleProbe.started)", "* ConsoleProbe.started = true"},
        {R"(call "/Root/Red Car" ConsoleProbe.Half)", "ConsoleProbe.Half = 0.15"},
        {R"(call * ConsoleProbe.Gear)", "ConsoleProbe.Gear = Drive"},
        {R"(call ConsoleProbe.Twice 21)", "ConsoleProbe.Twice = 42"},
        {R"(get ConsoleProbe.shared)", "ConsoleProbe.shared = 7"},
        {R"(active /Root)", "/Root active = true"},
        {R"(timescale)", "timescale = 1"},
        {R"(prefs nothing.here)", "prefs nothing.here = absent"},
        {R"(call Device.internetReachability)", "Device.internetReachability = ReachableViaLocalAreaNetwork"},
    };
    for (const auto& row : table) {
        EXPECT_EQ(Run({row.line.c_str()}), row.printed + "\n") << row.line;
        // The last line is kept without its newline, the form in which expect compares it.
        EXPECT_EQ(console.lastLine(), row.printed);
    }
}

TEST_F(ConsoleTest, SetCallAndPrefsChangeWhatLaterLinesRead) {
    // Set, prefs-set and prefs-clear print nothing, so the expected text holds just the answers of
    // get, prefs and Count. Quotes group words without becoming part of the value, and a # after
    // the value starts a comment.
    const std::string printed = Run({
        R"(set "/Root/Red Car" ConsoleProbe.label "two words" # a comment)",
        R"(get "/Root/Red Car" ConsoleProbe.label)",
        R"(set * ConsoleProbe.gear Reverse)",
        R"(set * ConsoleProbe.speed 1e-3)",
        R"(set * ConsoleProbe.target /Root)",
        R"(get * ConsoleProbe.target)",
        R"(call * ConsoleProbe.Add 5)",  // returns nothing, prints nothing
        R"(call * ConsoleProbe.Count)",
        R"(set ConsoleProbe.shared -3)",
        R"(prefs-set-int coins 500)",
        R"(prefs-set-float volume 0.7)",
        R"(prefs-set-string name "Ann Lee")",
        R"(prefs coins)",
        R"(prefs volume)",
        R"(prefs name)",
        R"(prefs-clear)",
        R"(prefs coins)",
    });
    EXPECT_EQ(printed,
              "/Root/Red Car ConsoleProbe.label = two words\n"
              "* ConsoleProbe.target = /Root\n"
              "ConsoleProbe.Count = 5\n"
              "prefs coins = 500\n"
              "prefs volume = 0.7\n"
              "prefs name = Ann Lee\n"
              "prefs coins = absent\n");
    // These three were set without a get in the script, so the objects themselves are asked.
    EXPECT_EQ(probe->gear, ProbeGear::Reverse);
    EXPECT_FLOAT_EQ(probe->speed, 0.001f);
    EXPECT_EQ(ConsoleProbe::shared, -3);
}

TEST_F(ConsoleTest, BadInputFailsWithAMessageThatSaysWhat) {
    // None of these lines succeeds, so nothing gets printed along the way. The last case needs
    // that, as it expects the message for a console without a printed line; a line that prints
    // must not be added above it. In "active /Root/Blue Car" the blank splits the path, which
    // leaves 'Car' where true or false belongs. 1e39 is a valid double but lies above the largest
    // float, about 3.4e38.
    const struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"fly away", "unknown command 'fly'"},
        {"step", "bad argument to step: takes 1 argument(s), got 0 (usage: step N)"},
        {"step many", "bad argument to step: expected a frame count (a whole number), got 'many'"},
        {"step -1", "bad argument to step: expected a frame count of 0 or more"},
        {"wait soon", "bad argument to wait: expected seconds (a number), got 'soon'"},
        {"get /Nowhere ConsoleProbe.count", "no object at '/Nowhere'"},
        {"active /Root/Blue Car",
         "bad argument to active: expected true or false after the path, got 'Car' (a path with blanks needs "
         "double quotes)"},
        {"active /Root on off", "bad argument to active: takes 1 to 2 argument(s), got 3"},
        {"timescale fast", "bad argument to timescale: expected a time scale (a number), got 'fast'"},
        {"timescale -0.5", "bad argument to timescale: expected a time scale from 0 to 100, got -0.5"},
        {"timescale 101", "expected a time scale from 0 to 100"},
        {"active \"/Root/Blue Car\"", "no object at '/Root/Blue Car'"},
        {"get /Root Nothing.count", "unknown type 'Nothing'"},
        {"get /Root ConsoleProbe.count", "the object at '/Root' has no ConsoleProbe"},
        {"get * ConsoleProbe.wheels", "ConsoleProbe has no field 'wheels' (it has count, speed, limit"},
        {"get * count", "expected TYPE.MEMBER, got 'count'"},
        {"call * ConsoleProbe.Fly", "ConsoleProbe has no operation 'Fly' (it has Add, Count"},
        {"call * ConsoleProbe.Add",
         "bad argument to call: ConsoleProbe.Add: Add takes 1 argument(s) (Add(int)), got 0"},
        {"call * ConsoleProbe.Add lots",
         "bad argument to call: ConsoleProbe.Add: argument 1: expected an integer"},
        {"call * ConsoleProbe.Fail", "call failed: the probe broke"},
        {"call ConsoleProbe.Count", "ConsoleProbe has no static operation 'Count' (it has Twice)"},
        {"set * ConsoleProbe.gear Sideways",
         "expected one of Park, Drive, Reverse or a number, got 'Sideways'"},
        {"set * ConsoleProbe.ready", "bad argument to set: a field of an object takes PATH TYPE.FIELD VALUE"},
        {"set ConsoleProbe.nothing 1", "ConsoleProbe has no static field 'nothing' (it has shared)"},
        {"text /Root", "the object at '/Root' has no Text"},
        {"press /Root", "the object at '/Root' has no Button"},
        {"active *", "'*' needs a type here"},
        {"prefs-set-int coins 1.5",
         "bad argument to prefs-set-int: expected an integer value (a whole number)"},
        {"prefs-set-float volume 1e39", "does not fit a float"},
        {"device memory lots", "bad argument to device: expected megabytes (a whole number), got 'lots'"},
        {"device memory 0", "expected a memory size above 0 MB"},
        {"device colour red", "bad argument to device: expected one of memory, model, got 'colour'"},
        {"net maybe", "bad argument to net: expected one of online, offline, got 'maybe'"},
        {"app sleep", "bad argument to app: expected one of pause, resume, got 'sleep'"},
        {"press \"/Root", "unterminated quote"},
        {"expect anything", "expect failed: nothing was printed yet, expected \"anything\""},
    };
    // Compared by part, so a case may give just the piece of the message that matters to it.
    for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.line), HasSubstr(c.message)) << c.line;
}

TEST_F(ConsoleTest, ActiveAndTimescaleSwitchWhatTheyPrint) {
    // With a second argument active sets and prints nothing, without one it prints. Switching the
    // child off leaves its parent active.
    EXPECT_EQ(Run({R"(active "/Root/Red Car" false)", R"(active "/Root/Red Car")", "active /Root"}),
              "/Root/Red Car active = false\n/Root active = true\n");
    EXPECT_FALSE(probe->gameObject().activeInHierarchy());
    // Switching the parent off takes the child out of the hierarchy; back on, it returns.
    EXPECT_EQ(Run({R"(active "/Root/Red Car" true)", "active /Root false", R"(active "/Root/Red Car")",
                   "active /Root true", R"(active "/Root/Red Car")"}),
              "/Root/Red Car active = false\n/Root/Red Car active = true\n");

    const double gameTime = w.world.time().time;
    // Wait counts real time, so it comes to an end even at time scale 0, and game time has not
    // moved at all.
    EXPECT_EQ(Run({"timescale 0", "wait 1", "timescale"}), "timescale = 0\n");
    EXPECT_EQ(w.world.time().time, gameTime);
    EXPECT_EQ(Run({"timescale 0.5", "wait 1", "timescale"}), "timescale = 0.5\n");
    // One real second at half speed is 0.5 seconds of game time, give or take one frame.
    EXPECT_NEAR(w.world.time().time - gameTime, 0.5, w.world.frameTime());
}

TEST_F(ConsoleTest, StarNeedsExactlyOneLiveComponent) {
    EXPECT_THAT(ErrorOf("call * ConsoleProbeChild.Count"),
                HasSubstr("'*' needs exactly one live ConsoleProbeChild, found 0"));

    auto& other = GameObject::Create("Other");
    other.SetActive(false);  // inactive ones are live too
    other.AddComponent<ConsoleProbeChild>();
    // The child component counts as a ConsoleProbe too, so the star now matches two objects and
    // the message lists both paths for the user to choose from.
    EXPECT_THAT(ErrorOf("call * ConsoleProbe.Count"),
                HasSubstr("'*' needs exactly one live ConsoleProbe, found 2 (/Root/Red Car, /Other)"));

    // Members of the base are reached through the subclass, which is found as itself.
    EXPECT_EQ(Run({"call * ConsoleProbeChild.Add 2", "get * ConsoleProbeChild.count",
                   "get * ConsoleProbeChild.extra"}),
              "* ConsoleProbeChild.count = 2\n* ConsoleProbeChild.extra = 1\n");

    // The object goes away when the next frame runs. After that the star is unambiguous again, and
    // the count of 0 shows that the earlier Add reached the child and not this probe.
    Object::Destroy(other);
    w.Frames(1);
    EXPECT_EQ(Run({"call * ConsoleProbe.Count"}), "ConsoleProbe.Count = 0\n");
}

TEST_F(ConsoleTest, PressRunsTheBindingsAndRefusesAPressNoTapCouldMake) {
    auto& panel = GameObject::Create("Panel");
    auto& go = GameObject::Create("Go Button");
    go.transform().SetParent(&panel.transform());
    auto& button = go.AddComponent<Button>();
    // A binding names its target, the type, the operation and the argument as text. Pressing looks
    // up ConsoleProbe.Add and calls it with "3" turned into a number.
    button.onClick.push_back({Ref<Component>(*probe), "ConsoleProbe", "Add", "3"});
    go.AddComponent<Text>().text = "Go";

    EXPECT_EQ(Run({R"(press "/Panel/Go Button")", R"(text "/Panel/Go Button")"}),
              "/Panel/Go Button text = Go\n");
    EXPECT_EQ(probe->count, 3);

    // One condition is broken at a time and mended before the next, so the message can be tied to
    // a single cause. The last one switches off the parent, which makes the button inactive
    // without touching it.
    button.interactable = false;
    EXPECT_THAT(ErrorOf(R"(press "/Panel/Go Button")"), HasSubstr("its Button is not interactable"));
    button.interactable = true;
    button.SetEnabled(false);
    EXPECT_THAT(ErrorOf(R"(press "/Panel/Go Button")"), HasSubstr("its Button is disabled"));
    button.SetEnabled(true);
    panel.SetActive(false);
    EXPECT_THAT(ErrorOf(R"(press "/Panel/Go Button")"), HasSubstr("the object is not active"));
    // Still 3: the refused presses did not run the binding.
    EXPECT_EQ(probe->count, 3);
}

TEST_F(ConsoleTest, ExpectComparesWithTheLastPrintedLine) {
    // The expected text may be quoted or not; without quotes the rest of the line is taken
    // together. The second expect passes because the first one did not replace the last printed
    // line.
    Run({"get * ConsoleProbe.count", "expect \"* ConsoleProbe.count = 0\"",
         "expect * ConsoleProbe.count = 0"});
    EXPECT_EQ(
        ErrorOf("expect \"* ConsoleProbe.count = 1\""),
        "expect failed: last line was \"* ConsoleProbe.count = 0\", expected \"* ConsoleProbe.count = 1\"");
    EXPECT_THAT(ErrorOf("expect"), HasSubstr("bad argument to expect"));
}

TEST_F(ConsoleTest, StepAndWaitRunTheVirtualClock) {
    const int64_t frames = w.world.time().frameCount;
    // Step counts frames and must be exact, while wait counts seconds and may be off by up to one
    // frame.
    Run({"step 3"});
    EXPECT_EQ(w.world.time().frameCount, frames + 3);
    const double before = w.world.time().realtimeSinceStartup;
    Run({"wait 0.5"});
    EXPECT_NEAR(w.world.time().realtimeSinceStartup - before, 0.5, w.world.frameTime());

    // Set on the clock directly and not through the console, so the timescale command has to read
    // the world's value and not one it remembers.
    w.world.time().timeScale = 0.0;
    const double gameTime = w.world.time().time;
    Run({"wait 1", "timescale"});
    EXPECT_EQ(w.world.time().time, gameTime) << "game time stands still at time scale 0";
    EXPECT_EQ(console.lastLine(), "timescale = 0");
}

TEST_F(ConsoleTest, SceneLoadsAndStartsOrSaysWhyNot) {
    // Two ways to fail are covered below: a name without a builder, and a builder that throws. In
    // both the text of the cause must follow the scene's name.
    SceneManager::RegisterBuilder("Garage", [] { GameObject::Create("Lift").AddComponent<ConsoleProbe>(); });
    SceneManager::RegisterBuilder("Broken", [] { throw std::runtime_error("bad file at 'Wheel'"); });

    // The get directly follows the load, so the scene command itself must run the new objects'
    // Start before it returns.
    Run({"scene Garage", "get /Lift ConsoleProbe.started"});
    EXPECT_EQ(console.lastLine(), "/Lift ConsoleProbe.started = true");
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Garage");

    EXPECT_THAT(ErrorOf("scene Nowhere"),
                HasSubstr("scene Nowhere did not load: Scene 'Nowhere' couldn't be loaded"));
    EXPECT_THAT(ErrorOf("scene Broken"), HasSubstr("scene Broken did not load: bad file at 'Wheel'"));
    EXPECT_EQ(SceneManager::GetActiveScene().name, "Garage") << "a failed load keeps the scene";
}

TEST_F(ConsoleTest, LogPrintsTheLinesWrittenSinceTheLastLog) {
    Log::Info("first");
    Log::Warning("second");
    // One prefix per log line, whatever its level. The second call must not repeat these two.
    EXPECT_EQ(Run({"log"}), "log = first\nlog = second\n");
    Log::Info("third");
    EXPECT_EQ(Run({"log"}), "log = third\n");
}

TEST_F(ConsoleTest, DeviceNetAndAppCommandsReachTheDeviceLayer) {
    // Read back first from the device and the world, then through the console's own calls, so a
    // mistake in printing can be told from one in setting.
    Run({"device memory 2048", "device model \"Pixel Seven\"", "net offline", "app pause"});
    EXPECT_EQ(w.device().SystemMemorySize(), 2048);
    EXPECT_EQ(w.device().DeviceModel(), "Pixel Seven");
    EXPECT_EQ(w.device().internetReachability(), NetworkReachability::NotReachable);
    EXPECT_TRUE(w.world.applicationPaused());
    // The pause gets as far as the components, as OnApplicationPause set this flag.
    EXPECT_TRUE(probe->paused);
    EXPECT_EQ(Run({"call Device.SystemMemorySize", "call Device.DeviceModel"}),
              "Device.SystemMemorySize = 2048\nDevice.DeviceModel = Pixel Seven\n");
    Run({"app resume", "net online"});
    EXPECT_FALSE(probe->paused);
    EXPECT_EQ(w.device().internetReachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ConsoleTest, RegisteredCommandsTakeOverTheirName) {
    // The handler gets the console to print with and the arguments after the name. When
    // ExpectCount refuses, the console adds the command's name in front and the usage text given
    // here at the end.
    console.RegisterCommand(
        "events",
        [](Console& c, const CommandArgs& args) {
            args.ExpectCount(0);
            c.Print("event = app Started");
        },
        "events");
    EXPECT_EQ(Run({"events"}), "event = app Started\n");
    EXPECT_THAT(ErrorOf("events now"),
                HasSubstr("bad argument to events: takes 0 argument(s), got 1 (usage: events)"));
    console.UnregisterCommand("events");
    // The name stays known without a handler, so the answer differs from the "unknown command"
    // that a mistyped name gets.
    EXPECT_EQ(ErrorOf("events"), "events is not available in this build");
}

class ConsoleScriptTest : public ConsoleTest {
  protected:
    ConsoleScriptTest() {
        // mkdtemp replaces the six X's in the buffer itself, which is why it gets a writable
        // string. The folder is new for each test, so scripts of tests running at the same time
        // cannot mix.
        std::string pattern = (fs::temp_directory_path() / "citydrive-console-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
    }
    ~ConsoleScriptTest() override { fs::remove_all(dir); }
    // Uses one file name, so a second call in a test replaces the script of the first. The stream
    // closes at the end of its statement, before the script is run.
    fs::path Write(const std::string& text) {
        const fs::path path = dir / "scenario.txt";
        std::ofstream(path) << text;
        return path;
    }
    fs::path dir;
};

TEST_F(ConsoleScriptTest, AFailureStopsTheScriptAndNamesFileAndLine) {
    const fs::path path = Write(
        "# a scenario\n"
        "\n"
        "call * ConsoleProbe.Add 2   # two\n"
        "get * ConsoleProbe.count\n"
        "expect \"* ConsoleProbe.count = 3\"\n"
        "call * ConsoleProbe.Add 100\n");
    auto result = console.RunScript(path);
    EXPECT_FALSE(result.ok);
    // Comments and blank lines count: the expect is the fifth line of the file, though the third
    // command.
    EXPECT_EQ(result.error, path.string() +
                                ":5: expect failed: last line was \"* ConsoleProbe.count = 2\", expected \"* "
                                "ConsoleProbe.count = 3\"");
    // The Add of 2 before the failure stays in effect, while the Add of 100 after it would have
    // made 102.
    EXPECT_EQ(probe->count, 2) << "nothing after the failed line runs";
}

TEST_F(ConsoleScriptTest, StarSkipsPrefabTemplatesAndTheUnloadedScene) {
    const fs::path scene = dir / "Lot.json";
    // Two probes are described here, one on a scene object with count 4 and one inside a prefab.
    // With the fixture's own probe on Red Car, a star that looked everywhere would find three.
    std::ofstream(scene) << R"({
        "objects": [ { "name": "Parked", "components": [ { "type": "ConsoleProbe", "fields": { "count": 4 } } ] } ],
        "prefabs": { "Spare": { "name": "Spare", "components": [ { "type": "ConsoleProbe" } ] } }
    })";
    SceneManager::RegisterBuilder("Lot", [scene] { SceneFile::Build(scene); });
    // The call succeeds just when one probe matches, and the 4 shows that it is the parked one.
    EXPECT_EQ(Run({"scene Lot", "call * ConsoleProbe.Count"}), "ConsoleProbe.Count = 4\n");
}

TEST_F(ConsoleScriptTest, EchoWritesEachLineBeforeWhatItPrints) {
    // Mixes both line endings with an empty line and one of blanks. The comment is echoed, the two
    // blank lines are not, and no carriage return may reach the output.
    const fs::path path = Write(
        "# two\r\n"
        "\n"
        "call * ConsoleProbe.Add 2\r\n"
        "   \n"
        "get * ConsoleProbe.count\n"
        "expect \"* ConsoleProbe.count = 2\"\n");
    // Run, which clears the stream, is not used here, so it is done by hand.
    out.str("");
    console.SetEcho(true);
    auto result = console.RunScript(path);
    EXPECT_TRUE(result.ok) << result.error << " (expect must not see the echo)";
    // Echo lines start with "> " and stay out of the last printed line; otherwise the expect would
    // compare with its own echo and fail.
    EXPECT_EQ(out.str(),
              "> # two\n"
              "> call * ConsoleProbe.Add 2\n"
              "> get * ConsoleProbe.count\n"
              "* ConsoleProbe.count = 2\n"
              "> expect \"* ConsoleProbe.count = 2\"\n");
}

TEST_F(ConsoleScriptTest, ScriptRunsToTheEndOrUntilTheGameQuits) {
    EXPECT_TRUE(console.RunScript(Write("call * ConsoleProbe.Add 1\r\nget * ConsoleProbe.count\r\n")).ok);
    EXPECT_EQ(console.lastLine(), "* ConsoleProbe.count = 1");

    // Once the game has quit, the rest of the script is left out and the run counts as a success.
    // The second line is an unknown command, so running it would turn the result into a failure.
    auto result = console.RunScript(Write("call Device.Quit\nfly away\n"));
    EXPECT_TRUE(result.ok) << result.error;

    // A script that cannot be opened is reported in the result, without a line number, and does
    // not throw.
    auto missing = console.RunScript(dir / "missing.txt");
    EXPECT_EQ(missing.error, "cannot open script '" + (dir / "missing.txt").string() + "'");
}

}  // namespace
}  // namespace cd
