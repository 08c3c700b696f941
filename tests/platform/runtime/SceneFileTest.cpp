/*
 * Checks how scene and prefab JSON files turn into live objects, and how bad ones are refused. A
 * reflected test component carries one field of many kinds; fixture files and files written to a
 * temporary folder fill it, and the tests read the result back from the world. Loads through
 * SceneManager report trouble in the log, while direct calls to SceneFile throw SceneFileError, so
 * the fixture has a helper for each route. A refused file must leave objects, components and Awake
 * counts as they were, and most error texts are matched as fragments, so rewording a message means
 * changing the cases here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/AssetRef.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/FileRefResolver.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/SceneFileError.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures";

enum class SceneFileTestMode { Walk, Drive, Fly };
// The comma expression runs the registration and then yields true for the constant. The order
// given here is the order in which the refusal of an unknown mode lists the names: Walk, Drive,
// Fly.
[[maybe_unused]] const bool modeNames =
    (EnumNames<SceneFileTestMode>::Register({{"Walk", SceneFileTestMode::Walk},
                                             {"Drive", SceneFileTestMode::Drive},
                                             {"Fly", SceneFileTestMode::Fly}}),
     true);

class SceneFileTestMarker : public MonoBehaviour {};
// Derives from Component and not from a Behaviour, which makes it the type on which an "enabled"
// key has to be refused.
class SceneFileTestPlain : public Component {};

class SceneFileTestMover : public MonoBehaviour {
  public:
    float speed = 0;
    int count = 0;
    std::string label;
    bool flag = false;
    glm::vec3 direction{0.0f};
    glm::quat facing{1, 0, 0, 0};
    Color tint;
    LayerMask mask;
    SceneFileTestMode mode = SceneFileTestMode::Walk;
    AssetRef clip;
    Ref<GameObject> target;
    Ref<SceneFileTestMover> partner;
    std::vector<Ref<GameObject>> waypoints;
    std::shared_ptr<Prefab> spawn;
    std::shared_ptr<Prefab> crate;
    // These integers differ in width and sign so that each range can be tested at its own limits;
    // count covers int32.
    int8_t tiny = 0;
    uint8_t shade = 0;
    uint16_t port = 0;
    uint32_t seed = 0;
    int64_t big = 0;
    uint64_t huge = 0;

    // Shared by all instances, so it also counts wakes of objects a test never looks up. It
    // outlives a single test and has to be reset before each one.
    static inline int awakes = 0;
    void Awake() override { ++awakes; }
    void SetSpeed(float value) { speed = value; }
    void Stop() { speed = 0; }
};

// Looks around in Awake, as game managers do, to show the whole scene exists by then.
class SceneFileTestLooker : public MonoBehaviour {
  public:
    bool foundLast = false;
    bool foundMarker = false;
    // Starts at a value no fixture check expects, so an Awake that never ran cannot pass for one
    // that read the speed.
    float carSpeed = -1;
    void Awake() override {
        foundLast = static_cast<bool>(GameObject::Find("Last"));
        foundMarker = static_cast<bool>(World::Current().FindObjectOfType<SceneFileTestMarker>());
        if (auto car = GameObject::Find("Car"))
            if (auto mover = car->GetComponent<SceneFileTestMover>()) carSpeed = mover->speed;
    }
};

CD_REFLECT(SceneFileTestMarker) {}
CD_REFLECT(SceneFileTestPlain) {}
CD_REFLECT(SceneFileTestLooker) {}
// The order of registration shows in messages: the unknown-field case expects the list to begin
// with "speed, count,", and the unknown-operation case expects "SetSpeed(float), Stop()". Keep
// those first when adding fields or operations.
CD_REFLECT(SceneFileTestMover) {
    type.Field("speed", &SceneFileTestMover::speed)
        .Field("count", &SceneFileTestMover::count)
        .Field("label", &SceneFileTestMover::label)
        .Field("flag", &SceneFileTestMover::flag)
        .Field("direction", &SceneFileTestMover::direction)
        .Field("facing", &SceneFileTestMover::facing)
        .Field("tint", &SceneFileTestMover::tint)
        .Field("mask", &SceneFileTestMover::mask)
        .Field("mode", &SceneFileTestMover::mode)
        .Field("clip", &SceneFileTestMover::clip)
        .Field("target", &SceneFileTestMover::target)
        .Field("partner", &SceneFileTestMover::partner)
        .Field("waypoints", &SceneFileTestMover::waypoints)
        .Field("spawn", &SceneFileTestMover::spawn)
        .Field("crate", &SceneFileTestMover::crate)
        .Field("tiny", &SceneFileTestMover::tiny)
        .Field("shade", &SceneFileTestMover::shade)
        .Field("port", &SceneFileTestMover::port)
        .Field("seed", &SceneFileTestMover::seed)
        .Field("big", &SceneFileTestMover::big)
        .Field("huge", &SceneFileTestMover::huge)
        .Op("SetSpeed", &SceneFileTestMover::SetSpeed)
        .Op("Stop", &SceneFileTestMover::Stop);
}

// Compares with a tolerance because some of the vectors are angles recovered from a quaternion,
// which seldom come back exact.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class SceneFileTest : public ::testing::Test {
  protected:
    SceneFileTest() {
        SceneManager::SetSourceResolver(SceneFile::Resolver({kFixtures}));
        SceneFileTestMover::awakes = 0;
    }
    // Steps one frame after the request so that the outcome is there to check. A refused file does
    // not throw here: the reason goes to the log and the earlier scene stays active.
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        w.Frames(1);
    }
    // Throws when the path leads nowhere, so the test fails with the path in its message instead
    // of going on with a null reference. Inactive objects are found too, as /Car/Wheel shows.
    GameObject& At(const char* path) {
        GameObject* found = w.world.FindByPath(path);
        if (!found) throw std::runtime_error(std::string("nothing at ") + path);
        return *found;
    }
    SceneFileTestMover& MoverAt(const char* path) { return *At(path).GetComponent<SceneFileTestMover>(); }
    size_t MoverCount() {
        return w.world.FindComponents(typeid(SceneFileTestMover), &World::IsA<SceneFileTestMover>, true)
            .size();
    }
    std::string LogText() const {
        std::string text;
        for (const auto& line : w.log->Lines()) text += line.text + "\n";
        return text;
    }

    // The message a file is refused with, or "" when it builds.
    static std::string Refusal(const std::filesystem::path& file) {
        // Only SceneFileError is caught; any other exception escapes and fails the test. When the
        // file does build, its objects stay in the world, and callers count on that to look up
        // /Probe or /Holder afterwards.
        try {
            SceneFile::Build(file);
        } catch (const SceneFileError& error) {
            return error.what();
        }
        return "";
    }
    // A scene of one object with a SceneFileTestMover whose fields are `fields` (JSON text).
    static std::string MoverScene(const std::string& fields) {
        // The text is pasted in without escaping, so callers can pass broken or very deep JSON.
        // The six levels opened around a field's value (file, objects, Holder, components,
        // component, fields) count towards the nesting limit.
        return R"({"objects": [{"name": "Holder", "components": [{"type": "SceneFileTestMover", "fields": )" +
               fields + "}]}]}";
    }

    test::TestWorld w;
};

TEST_F(SceneFileTest, GoodFileBuildsHierarchyTransformsAndEveryKindOfField) {
    Load("SceneFileTest_good");
    // Stops the test at once if the load was refused, with the log as the explanation; the lookups
    // below would otherwise only say that objects are missing.
    ASSERT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good") << LogText();

    std::vector<std::string> roots;
    for (auto& root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(root->name());
    // Roots keep the order of the file, and the Cone prefab that the file also defines is not
    // among them.
    EXPECT_EQ(roots, (std::vector<std::string>{"Looker", "Car", "Road", "Truck", "Last"}));

    GameObject& car = At("/Car");
    EXPECT_EQ(car.tag(), "Player");
    EXPECT_EQ(car.layer(), 4);
    ExpectVec(car.transform().localPosition(), {1, 2, 3});
    ExpectVec(car.transform().localEulerAngles(), {10, 90, 0});
    ExpectVec(car.transform().localScale(), {2, 2, 2});
    ExpectVec(At("/Road/Sign").transform().localEulerAngles(), {0, 270, 0});  // -90 reads back in [0, 360)

    GameObject& wheel = At("/Car/Wheel");
    EXPECT_EQ(wheel.layer(), 3);
    EXPECT_FALSE(wheel.activeSelf());
    EXPECT_FALSE(wheel.activeInHierarchy());
    EXPECT_FALSE(wheel.GetComponent<SceneFileTestMover>()->enabled());
    EXPECT_EQ(MoverAt("/Car/Wheel").mode, SceneFileTestMode::Drive);  // enum by number

    const SceneFileTestMover& mover = MoverAt("/Car");
    EXPECT_FLOAT_EQ(mover.speed, 2.5f);
    EXPECT_EQ(mover.count, 7);
    EXPECT_EQ(mover.label, "fast");
    EXPECT_TRUE(mover.flag);
    ExpectVec(mover.direction, {0, 0, 1});
    ExpectVec(Transform::ToEuler(mover.facing), {0, 45, 0});
    EXPECT_EQ(mover.tint, (Color{1, 0, 0, 128.0f / 255.0f}));
    // A mask holds one bit per layer: layers 4 and 5 give 16 + 32 = 48.
    EXPECT_EQ(mover.mask.value, (1 << 4) | (1 << 5));
    EXPECT_EQ(mover.mode, SceneFileTestMode::Fly);
    EXPECT_EQ(mover.clip.name, "horn");
    // Forward references, by path and by id, and a list of them.
    EXPECT_EQ(mover.target.get(), &At("/Road/Sign"));
    // Car and Truck name each other, so whichever is built first points to an object that does not
    // exist yet. References can only be resolved after all objects have been made.
    EXPECT_EQ(mover.partner.get(), &MoverAt("/Truck"));
    EXPECT_EQ(MoverAt("/Truck").partner.get(), &mover);
    ASSERT_EQ(mover.waypoints.size(), 3u);
    EXPECT_EQ(mover.waypoints[0].get(), &At("/Road"));
    EXPECT_EQ(mover.waypoints[1].get(), &At("/Road/Sign"));
    EXPECT_EQ(mover.waypoints[2].get(), &car);
}

TEST_F(SceneFileTest, PrefabsAreTemplatesThatNeverWakeAndAreNotFound) {
    Load("SceneFileTest_good");
    const SceneFileTestMover& mover = MoverAt("/Car");
    ASSERT_TRUE(mover.spawn);
    const Prefab& cone = *mover.spawn;
    EXPECT_EQ(cone.name(), "Cone");
    // The template's root counts as inactive in the hierarchy, in keeping with its components
    // never waking.
    EXPECT_FALSE(cone.root().activeInHierarchy());
    // Inside a prefab a path starts at its root; an id may reach the scene.
    const auto& coneMover = *cone.root().GetComponent<SceneFileTestMover>();
    EXPECT_EQ(coneMover.target.get(), &cone.root());
    EXPECT_EQ(coneMover.partner.get(), &MoverAt("/Truck"));

    ASSERT_TRUE(mover.crate);  // a prefab file, named relative to the scene file
    // The name comes from the file's name without its extension.
    EXPECT_EQ(mover.crate->name(), "SceneFileTest_crate");
    const auto& crateMover = *mover.crate->root().GetComponent<SceneFileTestMover>();
    EXPECT_EQ(crateMover.target.get(), &mover.crate->root().transform().GetChild(0).gameObject());
    EXPECT_EQ(crateMover.count, 3);

    EXPECT_EQ(w.world.FindObjectsOfType<SceneFileTestMarker>().size(), 1u);  // the one on /Last
    EXPECT_EQ(
        w.world.FindComponents(typeid(SceneFileTestMarker), &World::IsA<SceneFileTestMarker>, true).size(),
        1u);
    EXPECT_FALSE(GameObject::Find("Cone"));
    EXPECT_EQ(w.world.FindByPath("/Cone"), nullptr);
    EXPECT_EQ(SceneFileTestMover::awakes, 2);  // Car and Truck; the inactive Wheel and the templates never
}

TEST_F(SceneFileTest, AwakeRunsOnceTheWholeSceneExists) {
    Load("SceneFileTest_good");
    // The three values were stored during Awake and nothing changes them later, so they show the
    // scene as it was at that moment. Looker is the first root and Last the final one, which would
    // expose objects being woken while the rest are still being built.
    const auto looker = At("/Looker").GetComponent<SceneFileTestLooker>();
    EXPECT_TRUE(looker->foundLast);           // a later root, active when the first Awake runs
    EXPECT_TRUE(looker->foundMarker);         // and in the type index
    EXPECT_FLOAT_EQ(looker->carSpeed, 2.5f);  // its fields read already
}

TEST_F(SceneFileTest, BadFilesAreRefusedWithWhereAndWhyAndLeaveTheSceneAsItWas) {
    Load("SceneFileTest_good");
    // Taken after the good scene has loaded; every refused file below is measured against these
    // numbers.
    const int awakes = SceneFileTestMover::awakes;
    const size_t objects = w.world.objects().size();
    const size_t movers = MoverCount();
    struct Case {
        const char* file;
        const char* message;
    };
    // Fragments that begin with ": " must follow the file name directly, while the others leave
    // out the object or component before them. They depend on the exact text of the fixtures:
    // reformatting the first file moves its line and column, and the misspelt keys "sped" and
    // "postion" must stay misspelt because they are the unknown keys.
    const Case cases[] = {
        {"SceneFileTest_bad_json", ": parse error at line 3, column 31: syntax error"},
        {"SceneFileTest_bad_type",
         ": object \"/BadFileObject\", component NoSuchComponent: unknown component type"},
        {"SceneFileTest_bad_field_type",
         ": object \"/BadFileObject/Child\", component SceneFileTestMover, field \"speed\": expected a "
         "number, got \"fast\""},
        {"SceneFileTest_bad_missing_target",
         ": object \"/BadFileObject\", component SceneFileTestMover, field \"target\": no object at "
         "'/Nowhere'"},
        {"SceneFileTest_bad_missing_component",
         ", field \"partner\": expected an object with a SceneFileTestMover component at "
         "'/BadFileObject/Child'"},
        {"SceneFileTest_bad_unknown_field",
         ", field \"sped\": unknown field (SceneFileTestMover has speed, count,"},
        {"SceneFileTest_bad_duplicate_id",
         ": object \"/BadFileObject/Second\": id \"twin\" is already used by object \"/BadFileObject\""},
        {"SceneFileTest_bad_binding_operation",
         ", component Button, field \"onClick\": item 0: SceneFileTestMover has no operation 'Explode' (it "
         "has "
         "SetSpeed(float), Stop())"},
        {"SceneFileTest_bad_binding_arity",
         "field \"onClick\": item 0: SetSpeed(float) takes 1 argument(s), the binding gives 0"},
        {"SceneFileTest_bad_binding_argument",
         "field \"onClick\": item 0: \"argument\" of SetSpeed(float): expected a number, got 'fast'"},
        {"SceneFileTest_bad_binding_component",
         "field \"onClick\": item 1: expected an object with a SceneFileTestMover component at "
         "'/BadFileObject/Child'"},
        {"SceneFileTest_bad_object_key", ": object \"/BadFileObject\": unknown key \"postion\""},
        {"SceneFileTest_bad_top_key", "_top_key.json: unknown key \"prefab\" (expected objects, prefabs)"},
        {"SceneFileTest_bad_layer", ": object \"/BadFileObject\", \"layer\": no layer is named \"Roads\""},
        {"SceneFileTest_bad_prefab_name",
         "field \"spawn\": no prefab named 'Cone' in this file (it has Barrel)"},
        {"SceneFileTest_bad_prefab_id", "field \"target\": '#inner' is inside a prefab"},
        {"SceneFileTest_bad_ambiguous_path",
         "field \"target\": '/Twin' names 2 objects; give the one meant an id"},
        {"SceneFileTest_bad_prefab_cycle",
         "prefab files name each other: SceneFileTest_cycle_a.json -> SceneFileTest_cycle_b.json -> "
         "SceneFileTest_cycle_a.json"},
        {"SceneFileTest_bad_disable_plain",
         "component SceneFileTestPlain, \"enabled\": only a Behaviour can be disabled"},
        {"SceneFileTest_bad_no_name",
         ": object \"/BadFileObject\", children: every object needs a \"name\" text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without clearing, a message left by an earlier case could satisfy the checks of this
        // one.
        w.log->Clear();
        Load(c.file);
        EXPECT_TRUE(w.log->Contains(std::string(c.file) + ".json: ")) << LogText();
        EXPECT_TRUE(w.log->Contains(c.message)) << LogText();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good");
        EXPECT_TRUE(At("/Car").activeInHierarchy());
        EXPECT_EQ(w.world.objects().size(), objects);
        EXPECT_EQ(MoverCount(), movers);
        // An unchanged count shows that no mover of the refused file woke before the fault was
        // found, even where the faulty object comes after good ones.
        EXPECT_EQ(SceneFileTestMover::awakes, awakes);
    }
}

TEST_F(SceneFileTest, SceneNamesArePlainNamesInTheFolders) {
    Load("SceneFileTest_good");
    // The first name would lead back to the good fixture if it were joined to the folder as a
    // path, so its refusal must come from the check of the name and not from a missing file.
    for (const char* name : {"../fixtures/SceneFileTest_good", "fixtures/SceneFileTest_good", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        w.log->Clear();
        Load(name);
        EXPECT_TRUE(w.log->Contains("is not a plain name")) << LogText();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good");
    }
    // The scene is found in the second folder, so a folder without it is passed over. A name found
    // in neither gives an empty result and no exception.
    const auto resolver = SceneFile::Resolver({kFixtures / "nowhere", kFixtures});
    EXPECT_TRUE(resolver("SceneFileTest_good"));
    EXPECT_FALSE(resolver("SceneFileTest_nothing"));
}

TEST_F(SceneFileTest, BuildOutsideASceneLoadAddsToTheActiveSceneAtOnce) {
    // No frame is run after the call, yet foundLast is already set below, so Awake has run by the
    // time Build returns.
    SceneFile::Build(kFixtures / "SceneFileTest_good.json");
    EXPECT_TRUE(At("/Car").activeInHierarchy());
    EXPECT_TRUE(At("/Looker").GetComponent<SceneFileTestLooker>()->foundLast);

    const size_t objects = w.world.objects().size();
    // One file has a fault inside it and the other does not exist; both end in the same exception
    // type and add nothing to the world.
    EXPECT_THROW(SceneFile::Build(kFixtures / "SceneFileTest_bad_type.json"), SceneFileError);
    EXPECT_THROW(SceneFile::Build(kFixtures / "SceneFileTest_nothing.json"), SceneFileError);
    EXPECT_EQ(w.world.objects().size(), objects);
}

TEST_F(SceneFileTest, DeepNestingIsRefusedWithTheFileTheObjectAndTheLimit) {
    test::TempFolder folder;
    std::string open, close;
    // Each round opens an object and a list, so the text nests about 30000 levels deep. The
    // closing pairs are all alike, so they can be appended in the same loop.
    for (int i = 0; i < 15000; ++i) {
        open += R"({"name": "Deep", "children": [)";
        close += "]}";
    }
    const auto children = folder.Write("deep_children.json", R"({"objects": [)" + open + close + "]}");
    const std::string lists(48000, '[');
    const auto arrays = folder.Write("deep_lists.json",
                                     MoverScene(R"({"waypoints": )" + lists + std::string(48000, ']') + "}"));
    const auto prefab =
        folder.Write("deep_prefab.json", R"({"name": "Crate", "children": [)" + open + close + "]}");

    // A long object path is shortened to its first four and last four names. The file's own path
    // is expected with forward slashes, hence generic_string.
    const std::string deepChildren = Refusal(children);
    EXPECT_THAT(
        deepChildren,
        ::testing::StartsWith(
            children.generic_string() +
            ": object \"/Deep/Deep/Deep/Deep/.../Deep/Deep/Deep/Deep\": parse error at line 1, column "));
    EXPECT_THAT(deepChildren,
                ::testing::HasSubstr("lists and objects nest deeper than 256 levels, the most allowed "
                                     "(at objects[0].children[0]...children[0].children[0])"));
    // Without shortening, the path at the limit would hold some 127 names of five characters each,
    // over 600 characters before the rest of the message.
    EXPECT_LT(deepChildren.size(), 400u);
    const std::string deepLists = Refusal(arrays);
    EXPECT_THAT(deepLists,
                ::testing::HasSubstr("deep_lists.json: object \"/Holder\": parse error at line 1"));
    EXPECT_THAT(deepLists, ::testing::HasSubstr("nest deeper than 256 levels, the most allowed (at "
                                                "objects[0].components[0]...[0][0][0][0])"));
    try {
        // A prefab file read on its own is held to the same limit. Reaching the next line means
        // nothing was thrown, which is the failure.
        SceneFile::LoadPrefab(prefab);
        ADD_FAILURE() << "a too deep prefab file loaded";
    } catch (const SceneFileError& error) {
        EXPECT_THAT(error.what(),
                    ::testing::HasSubstr("deep_prefab.json: object \"/Crate/Deep/Deep/Deep/.../Deep/Deep"
                                         "/Deep/Deep\": parse error"));
    }
    // Deep but within the limit is fine.
    std::string fine = "1";
    // 250 lists inside the six levels from MoverScene make exactly 256, the deepest nesting
    // allowed. The text therefore parses, and the refusal comes from the field, whose first item
    // is a list and not a reference. That item is quoted as 37 brackets and three dots, 40
    // characters in all.
    for (int i = 0; i < 250; ++i) fine = "[" + fine + "]";
    EXPECT_THAT(Refusal(folder.Write("within.json", MoverScene(R"({"waypoints": )" + fine + "}"))),
                ::testing::HasSubstr(
                    "field \"waypoints\": item 0: expected a reference (\"/Path\" or \"#id\"), got " +
                    std::string(37, '[') + "..."));
}

TEST_F(SceneFileTest, MessagesQuoteOnlyTheStartOfAValue) {
    test::TempFolder folder;
    const std::string longText(200000, 'x');
    std::string numbers = "[0";
    for (int i = 0; i < 100000; ++i) numbers += ",0";
    numbers += "]";
    std::string zeros;
    // Eighteen times "0," is 36 characters, and the opening bracket makes 37, the length at which
    // a quoted value is cut. The other cases count the same way: "/" plus 36 letters, or the seven
    // characters {"a":[" plus 30.
    for (int i = 0; i < 18; ++i) zeros += "0,";
    struct Case {
        std::string fields;
        std::string message;
    };
    const Case cases[] = {
        {R"({"speed": )" + numbers + "}", "field \"speed\": expected a number, got [" + zeros + "..."},
        {R"({"mode": ")" + longText + R"("})",
         "field \"mode\": expected one of Walk, Drive, Fly or a number, got '" + std::string(37, 'x') +
             "...'"},
        {R"({")" + longText + R"(": 1})", ", field \"" + std::string(37, 'x') + "...\": unknown field"},
        {R"({"target": "/)" + longText + R"("})",
         "field \"target\": no object at '/" + std::string(36, 'x') + "...'"},
        {R"({"waypoints": [{"a": [")" + longText + R"("]}]})",
         "got {\"a\":[\"" + std::string(30, 'x') + "..."},
    };
    for (const Case& c : cases) {
        const std::string message = Refusal(folder.Write("long.json", MoverScene(c.fields)));
        EXPECT_THAT(message, ::testing::HasSubstr(c.message));
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
    }
    // A raw control character is not allowed in a JSON string, so the parser fails only after
    // reading all of the long text, and what it quotes as last read must be cut as well.
    const std::string badSyntax =
        Refusal(folder.Write("syntax.json", "{\"objects\": [\"" + longText + "\x01\"]}"));
    EXPECT_THAT(badSyntax, ::testing::HasSubstr("syntax.json: parse error at line 1, column "));
    EXPECT_THAT(badSyntax, ::testing::HasSubstr("; last read: '\"xxxxxxxxxx"));
    EXPECT_LT(badSyntax.size(), 400u) << badSyntax.substr(0, 400);
}

// Numbers are checked against what the field's type holds before any conversion, from a file and
// from console text alike.
TEST_F(SceneFileTest, NumbersOutsideTheirFieldsRangeAreRefusedWithTheRangeAndTheValue) {
    test::TempFolder folder;
    struct Case {
        const char* field;
        const char* written;  // in the file; also typed at the console unless `typed` says otherwise
        const char* message;
        const char* typed = nullptr;
    };
    const std::string int32 = "expected an integer from -2147483648 to 2147483647 (int32), got ";
    // Most values lie just past an end of the range, where a conversion made before the check
    // would hide the fault: 4294967296 cut to 32 bits is 0, a valid mode, and -1 as uint8 is 255.
    // 1.8446744073709552e19 is 2^64, one more than uint64 holds, and the largest uint64 rounds to
    // that same double.
    const Case cases[] = {
        {"count", "1e300", "(int32), got 1e+300", "1e300"},
        {"count", "1e19", "(int32), got 1e+19", "1e19"},
        {"count", "18446744073709551615", "(int32), got 18446744073709551615"},
        {"count", "2147483648", "(int32), got 2147483648"},
        {"count", "-2147483649", "(int32), got -2147483649"},
        {"count", "2.5", "(int32), got 2.5"},
        {"tiny", "128", "from -128 to 127 (int8), got 128"},
        {"shade", "-1", "from 0 to 255 (uint8), got -1"},
        {"port", "65536", "from 0 to 65535 (uint16), got 65536"},
        {"seed", "4294967296", "from 0 to 4294967295 (uint32), got 4294967296"},
        {"big", "9223372036854775808",
         "from -9223372036854775808 to 9223372036854775807 (int64), got 9223372036854775808"},
        {"big", "9.3e18", "(int64), got 9.3e+18", "9.3e18"},
        {"huge", "-1", "from 0 to 18446744073709551615 (uint64), got -1"},
        {"huge", "1.8446744073709552e19", "(uint64), got 1.8446744073709552e+19", "18446744073709551616"},
        {"mode", "1e300", "(SceneFileTestMode, int32), got 1e+300", "1e300"},
        {"mode", "4294967296", "(SceneFileTestMode, int32), got 4294967296"},
        {"mask", "1e19", "(int32), got 1e+19", "1e19"},
        {"speed", "1e300", "expected a number from -3.40282e+38 to 3.40282e+38 (float), got 1e+300", "1e300"},
        {"direction", "[0, 1e39, 0]",
         "item 1: expected a number from -3.40282e+38 to 3.40282e+38 (float), got 1e+39"},
        {"facing", "[0, -1e39, 0]",
         "item 1: expected a number from -3.40282e+38 to 3.40282e+38 (float), got -1e+39"},
        {"tint", "[0, 0, 1e39]", "item 2: expected a number from -3.40282e+38"},
    };
    const TypeInfo& type = *Reflection::Find("SceneFileTestMover");
    // Builds a mover with default fields that stays in the world and serves as the target for text
    // typed at the console.
    ASSERT_EQ(Refusal(folder.Write("probe.json", R"({"objects": [{"name": "Probe", "components": [
        {"type": "SceneFileTestMover"}]}]})")),
              "");
    SceneFileTestMover& probe = *w.world.FindByPath("/Probe")->GetComponent<SceneFileTestMover>();
    // Knows no prefab under any name, which is enough because none of the fields parsed with it
    // refers to one.
    FileRefResolver noReferences([](std::string_view) -> std::shared_ptr<Prefab> { return nullptr; });
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.written);
        const auto file =
            folder.Write("range.json", MoverScene("{\"" + std::string(c.field) + "\": " + c.written + "}"));
        EXPECT_THAT(Refusal(file), ::testing::HasSubstr(", field \"" + std::string(c.field) + "\": "));
        EXPECT_THAT(Refusal(file), ::testing::HasSubstr(c.message));
        const FieldInfo* field = nullptr;
        for (const FieldInfo* each : type.AllFields())
            if (each->name == c.field) field = each;
        ASSERT_TRUE(field);
        const std::string typed = c.typed ? c.typed : c.written;
        try {
            field->parse(&probe, typed, noReferences);
            ADD_FAILURE() << "typed " << typed << " was taken";
        } catch (const FieldError& error) {
            // Console text is quoted as typed, while a file's number is printed in its parsed
            // form, so only the part before ", got" is common to both. The "tint" message has no
            // such part; find then returns npos and substr keeps the whole text.
            EXPECT_THAT(error.what(), ::testing::HasSubstr(std::string(c.message).substr(
                                          0, std::string(c.message).find(", got"))));
            // Asked of single values only, since a fault in a list is reported for one item.
            if (typed.front() != '[') {
                EXPECT_THAT(error.what(), ::testing::HasSubstr("got '" + typed + "'"));
            }
        }
    }
    // The cases above match only the tail of the int32 message; this checks the whole sentence
    // once.
    EXPECT_THAT(Refusal(folder.Write("range.json", MoverScene(R"({"count": 1e300})"))),
                ::testing::HasSubstr(int32 + "1e+300"));

    // The ends of each range are taken as written.
    const auto edges =
        folder.Write("edges.json", MoverScene(R"({"count": -2147483648, "tiny": -128, "shade": 255,
        "seed": 4294967295, "big": -9223372036854775808, "huge": 18446744073709551615, "port": 6.5e4})"));
    // 6.5e4 has an exponent but is a whole number, so the uint16 field takes it as 65000, whereas
    // 2.5 was refused for count.
    ASSERT_EQ(Refusal(edges), "");
    // All earlier files with a /Holder were refused and left nothing behind, so this path can only
    // mean the object just built.
    const SceneFileTestMover& read = *w.world.FindByPath("/Holder")->GetComponent<SceneFileTestMover>();
    EXPECT_EQ(read.count, INT32_MIN);
    EXPECT_EQ(read.tiny, -128);
    EXPECT_EQ(read.shade, 255);
    EXPECT_EQ(read.seed, UINT32_MAX);
    EXPECT_EQ(read.big, INT64_MIN);
    EXPECT_EQ(read.huge, UINT64_MAX);
    EXPECT_EQ(read.port, 65000);
    // The same ends from console text. 18446744073709551615 needs all 64 bits; a detour through
    // double would round it up to 2^64, out of range.
    for (const char* field : {"huge", "big"}) {
        const FieldInfo* info = nullptr;
        for (const FieldInfo* each : type.AllFields())
            if (each->name == field) info = each;
        field == std::string("huge") ? info->parse(&probe, "18446744073709551615", noReferences)
                                     : info->parse(&probe, "-9223372036854775808", noReferences);
    }
    EXPECT_EQ(probe.huge, UINT64_MAX);
    EXPECT_EQ(probe.big, INT64_MIN);
}

// Prefab files named in a scene stay inside the scene's folder (its subfolders included), as
// scene names do; symbolic links are followed to where they lead.
TEST_F(SceneFileTest, PrefabFilesAreNamedInsideTheSceneFolder) {
    test::TempFolder root;
    namespace fs = std::filesystem;
    // The scene file goes into scenes, which sets the boundary; outside is its sibling and holds a
    // valid prefab, so a refusal there is about the place and not the content.
    fs::create_directories(root.path / "scenes" / "prefabs");
    fs::create_directories(root.path / "outside");
    const std::string crate = R"({"name": "Crate"})";
    root.Write("outside/x.json", crate);
    root.Write("scenes/prefabs/crate.json", crate);
    root.Write("scenes/prefabs/up.json", R"({"name": "Up", "components": [{"type": "SceneFileTestMover",
        "fields": {"crate": "../shared.json"}}]})");
    root.Write("scenes/shared.json", crate);
    // Both links sit inside the folder but lead out of it, one as a file and one as a directory.
    // Comparing the written paths alone would accept them.
    fs::create_symlink(root.path / "outside" / "x.json", root.path / "scenes" / "link.json");
    fs::create_directory_symlink(root.path / "outside", root.path / "scenes" / "linked");
    const auto scene = [&](const std::string& prefab) {
        // Each call overwrites the same scene file, so a message belongs to the prefab name passed
        // last.
        return root.Write("scenes/scene.json", MoverScene(R"({"crate": ")" + prefab + R"("})"));
    };

    for (const std::string& prefab :
         {std::string("../outside/x.json"), (root.path / "outside" / "x.json").string(),
          std::string("prefabs/../../outside/x.json"), std::string("link.json"), std::string("linked/x.json"),
          std::string("/etc/passwd.json")}) {
        SCOPED_TRACE(prefab);
        const std::string message = Refusal(scene(prefab));
        EXPECT_THAT(message, ::testing::HasSubstr("field \"crate\": prefab file '" + prefab +
                                                  "' is outside the folder of the scene files"));
        EXPECT_FALSE(w.world.FindByPath("/Holder"));
    }
    ASSERT_EQ(Refusal(scene("prefabs/up.json")), "");  // a prefab may name one higher up, inside the folder
    // The name is "up" from the file, not the "Up" written inside it. This lookup comes before the
    // next build, which adds a second /Holder and would make the path ambiguous.
    EXPECT_EQ(w.world.FindByPath("/Holder")->GetComponent<SceneFileTestMover>()->crate->name(), "up");
    ASSERT_EQ(Refusal(scene("prefabs/crate.json")), "");
    // A prefab file loaded on its own keeps to its own folder.
    EXPECT_THROW(
        SceneFile::LoadPrefab(root.Write("scenes/prefabs/out.json", R"({"name": "Out", "components": [
        {"type": "SceneFileTestMover", "fields": {"crate": "../shared.json"}}]})")),
        SceneFileError);
}

}  // namespace
}  // namespace cd
