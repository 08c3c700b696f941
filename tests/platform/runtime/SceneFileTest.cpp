#include "platform/runtime/SceneFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/AssetRef.h"
#include "platform/runtime/EnumNames.h"
#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/Prefab.h"
#include "platform/runtime/SceneFileError.h"
#include "platform/runtime/TypeBuilder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(CITYDRIVE_TEST_DIR) / "fixtures";

enum class SceneFileTestMode { Walk, Drive, Fly };
[[maybe_unused]] const bool modeNames = (EnumNames<SceneFileTestMode>::Register({{"Walk", SceneFileTestMode::Walk},
                                                                                 {"Drive", SceneFileTestMode::Drive},
                                                                                 {"Fly", SceneFileTestMode::Fly}}),
                                         true);

class SceneFileTestMarker : public MonoBehaviour {};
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
        .Op("SetSpeed", &SceneFileTestMover::SetSpeed)
        .Op("Stop", &SceneFileTestMover::Stop);
}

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
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        w.Frames(1);
    }
    GameObject& At(const char* path) {
        GameObject* found = w.world.FindByPath(path);
        if (!found) throw std::runtime_error(std::string("nothing at ") + path);
        return *found;
    }
    SceneFileTestMover& MoverAt(const char* path) { return *At(path).GetComponent<SceneFileTestMover>(); }
    size_t MoverCount() {
        return w.world.FindComponents(typeid(SceneFileTestMover), &World::IsA<SceneFileTestMover>, true).size();
    }
    std::string LogText() const {
        std::string text;
        for (const auto& line : w.log->Lines()) text += line.text + "\n";
        return text;
    }

    test::TestWorld w;
};

TEST_F(SceneFileTest, GoodFileBuildsHierarchyTransformsAndEveryKindOfField) {
    Load("SceneFileTest_good");
    ASSERT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good") << LogText();

    std::vector<std::string> roots;
    for (auto& root : SceneManager::GetActiveScene().GetRootGameObjects()) roots.push_back(root->name());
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
    EXPECT_EQ(mover.mask.value, (1 << 4) | (1 << 5));
    EXPECT_EQ(mover.mode, SceneFileTestMode::Fly);
    EXPECT_EQ(mover.clip.name, "horn");
    // Forward references, by path and by id, and a list of them.
    EXPECT_EQ(mover.target.get(), &At("/Road/Sign"));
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
    EXPECT_FALSE(cone.root().activeInHierarchy());
    // Inside a prefab a path starts at its root; an id may reach the scene.
    const auto& coneMover = *cone.root().GetComponent<SceneFileTestMover>();
    EXPECT_EQ(coneMover.target.get(), &cone.root());
    EXPECT_EQ(coneMover.partner.get(), &MoverAt("/Truck"));

    ASSERT_TRUE(mover.crate);  // a prefab file, named relative to the scene file
    EXPECT_EQ(mover.crate->name(), "SceneFileTest_crate");
    const auto& crateMover = *mover.crate->root().GetComponent<SceneFileTestMover>();
    EXPECT_EQ(crateMover.target.get(), &mover.crate->root().transform().GetChild(0).gameObject());
    EXPECT_EQ(crateMover.count, 3);

    EXPECT_EQ(w.world.FindObjectsOfType<SceneFileTestMarker>().size(), 1u);  // the one on /Last
    EXPECT_EQ(w.world.FindComponents(typeid(SceneFileTestMarker), &World::IsA<SceneFileTestMarker>, true).size(), 1u);
    EXPECT_FALSE(GameObject::Find("Cone"));
    EXPECT_EQ(w.world.FindByPath("/Cone"), nullptr);
    EXPECT_EQ(SceneFileTestMover::awakes, 2);  // Car and Truck; the inactive Wheel and the templates never
}

TEST_F(SceneFileTest, AwakeRunsOnceTheWholeSceneExists) {
    Load("SceneFileTest_good");
    const auto looker = At("/Looker").GetComponent<SceneFileTestLooker>();
    EXPECT_TRUE(looker->foundLast);    // a later root, active when the first Awake runs
    EXPECT_TRUE(looker->foundMarker);  // and in the type index
    EXPECT_FLOAT_EQ(looker->carSpeed, 2.5f);  // its fields read already
}

TEST_F(SceneFileTest, BadFilesAreRefusedWithWhereAndWhyAndLeaveTheSceneAsItWas) {
    Load("SceneFileTest_good");
    const int awakes = SceneFileTestMover::awakes;
    const size_t objects = w.world.objects().size();
    const size_t movers = MoverCount();
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"SceneFileTest_bad_json", ": parse error at line 3, column 31: syntax error"},
        {"SceneFileTest_bad_type", ": object \"/BadFileObject\", component NoSuchComponent: unknown component type"},
        {"SceneFileTest_bad_field_type",
         ": object \"/BadFileObject/Child\", component SceneFileTestMover, field \"speed\": expected a number, got \"fast\""},
        {"SceneFileTest_bad_missing_target",
         ": object \"/BadFileObject\", component SceneFileTestMover, field \"target\": no object at '/Nowhere'"},
        {"SceneFileTest_bad_missing_component",
         ", field \"partner\": expected an object with a SceneFileTestMover component at '/BadFileObject/Child'"},
        {"SceneFileTest_bad_unknown_field", ", field \"sped\": unknown field (SceneFileTestMover has speed, count,"},
        {"SceneFileTest_bad_duplicate_id",
         ": object \"/BadFileObject/Second\": id \"twin\" is already used by object \"/BadFileObject\""},
        {"SceneFileTest_bad_binding_operation",
         ", component Button, field \"onClick\": item 0: SceneFileTestMover has no operation 'Explode' (it has "
         "SetSpeed(float), Stop())"},
        {"SceneFileTest_bad_binding_arity", "field \"onClick\": item 0: SetSpeed(float) takes 1 argument(s), the binding gives 0"},
        {"SceneFileTest_bad_binding_argument",
         "field \"onClick\": item 0: \"argument\" of SetSpeed(float): expected a number, got 'fast'"},
        {"SceneFileTest_bad_binding_component",
         "field \"onClick\": item 1: expected an object with a SceneFileTestMover component at '/BadFileObject/Child'"},
        {"SceneFileTest_bad_object_key", ": object \"/BadFileObject\": unknown key \"postion\""},
        {"SceneFileTest_bad_top_key", "_top_key.json: unknown key \"prefab\" (expected objects, prefabs)"},
        {"SceneFileTest_bad_layer", ": object \"/BadFileObject\", \"layer\": no layer is named \"Roads\""},
        {"SceneFileTest_bad_prefab_name", "field \"spawn\": no prefab named 'Cone' in this file (it has Barrel)"},
        {"SceneFileTest_bad_prefab_id", "field \"target\": '#inner' is inside a prefab"},
        {"SceneFileTest_bad_ambiguous_path", "field \"target\": '/Twin' names 2 objects; give the one meant an id"},
        {"SceneFileTest_bad_prefab_cycle",
         "prefab files name each other: SceneFileTest_cycle_a.json -> SceneFileTest_cycle_b.json -> "
         "SceneFileTest_cycle_a.json"},
        {"SceneFileTest_bad_disable_plain", "component SceneFileTestPlain, \"enabled\": only a Behaviour can be disabled"},
        {"SceneFileTest_bad_no_name", ": object \"/BadFileObject\", children: every object needs a \"name\" text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        w.log->Clear();
        Load(c.file);
        EXPECT_TRUE(w.log->Contains(std::string(c.file) + ".json: ")) << LogText();
        EXPECT_TRUE(w.log->Contains(c.message)) << LogText();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good");
        EXPECT_TRUE(At("/Car").activeInHierarchy());
        EXPECT_EQ(w.world.objects().size(), objects);
        EXPECT_EQ(MoverCount(), movers);
        EXPECT_EQ(SceneFileTestMover::awakes, awakes);
    }
}

TEST_F(SceneFileTest, SceneNamesArePlainNamesInTheFolders) {
    Load("SceneFileTest_good");
    for (const char* name : {"../fixtures/SceneFileTest_good", "fixtures/SceneFileTest_good", "a\\b", ".."}) {
        SCOPED_TRACE(name);
        w.log->Clear();
        Load(name);
        EXPECT_TRUE(w.log->Contains("is not a plain name")) << LogText();
        EXPECT_EQ(SceneManager::GetActiveScene().name, "SceneFileTest_good");
    }
    const auto resolver = SceneFile::Resolver({kFixtures / "nowhere", kFixtures});
    EXPECT_TRUE(resolver("SceneFileTest_good"));
    EXPECT_FALSE(resolver("SceneFileTest_nothing"));
}

TEST_F(SceneFileTest, BuildOutsideASceneLoadAddsToTheActiveSceneAtOnce) {
    SceneFile::Build(kFixtures / "SceneFileTest_good.json");
    EXPECT_TRUE(At("/Car").activeInHierarchy());
    EXPECT_TRUE(At("/Looker").GetComponent<SceneFileTestLooker>()->foundLast);

    const size_t objects = w.world.objects().size();
    EXPECT_THROW(SceneFile::Build(kFixtures / "SceneFileTest_bad_type.json"), SceneFileError);
    EXPECT_THROW(SceneFile::Build(kFixtures / "SceneFileTest_nothing.json"), SceneFileError);
    EXPECT_EQ(w.world.objects().size(), objects);
}

}  // namespace
}  // namespace cd
