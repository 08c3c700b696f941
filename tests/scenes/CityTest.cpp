// The generated city and the free-roam scene built on it: the committed files are what the
// generator writes, and a few hundred frames of traffic in the city keep everything on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/device/Device.h"
#include "platform/kits/traffic/TrafficCar.h"
#include "platform/kits/traffic/TrafficNetwork.h"
#include "platform/kits/traffic/TrafficSpawner.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshData.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/nav/NavMeshService.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/PrefabInstance.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/Transform.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace cd {
namespace {

namespace fs = std::filesystem;

const fs::path kScenes = fs::path(CITYDRIVE_SOURCE_DIR) / "scenes";

// Generates the city into a scratch folder and compares it byte for byte with the committed
// scenes, so the generator has to give the same output on each run.
TEST(CityTest, CommittedCityMatchesItsGenerator) {
    test::TempFolder folder;
    const std::string command = "python3 '" + std::string(CITYDRIVE_SOURCE_DIR) +
                                "/tools/scenes/city.py' --out '" + folder.path.string() + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> differing;
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder.path)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), folder.path);
        ++compared;
        const fs::path committed = kScenes / relative;
        // A file that was never committed counts as differing; testing for it first keeps Read()
        // away from a missing path.
        if (!fs::exists(committed) ||
            test::TempFolder::Read(committed) != test::TempFolder::Read(entry.path()))
            differing.push_back(relative.string());
    }
    // Without this count, a generator that wrote nothing would leave the list of differences empty
    // and pass.
    EXPECT_EQ(compared, 4);
    EXPECT_TRUE(differing.empty()) << differing.size() << " files differ from their generator, first "
                                   << (differing.empty() ? "" : differing.front())
                                   << ": run python3 tools/scenes/city.py";
}

// The height check alone would miss a NaN or an infinity in x or z, since only y is compared with
// bounds.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(CityTest, FreeRoamKeepsEverythingOnTheGroundWhileTrafficDrives) {
    test::TestWorld w;
    // Seeded before the scene is built, so that random draws during the build and the traffic
    // start from the same state on each run.
    Random::InitState(7);
    SceneFile::Build(kScenes / "GamePlay.json");

    Ref<GameObject> worldObject = GameObject::Find("/World");
    ASSERT_TRUE(worldObject);
    // The city arrives as a prefab under this object, and the /World/City paths looked up below
    // depend on it.
    ASSERT_TRUE(worldObject->GetComponent<PrefabInstance>()->instance()) << "the city was not put in";
    Ref<GameObject> spawnerObject = GameObject::Find("/World/City/TrafficSpawn");
    ASSERT_TRUE(spawnerObject);
    TrafficSpawner& spawner = *spawnerObject->GetComponent<TrafficSpawner>();
    Ref<GameObject> roads = GameObject::Find("/World/City/Roads");
    ASSERT_TRUE(roads);
    // Both ways of 144 road sections, and the turns of 81 junctions.
    EXPECT_GT(roads->GetComponent<TrafficNetwork>()->laneCount(), 288 + 4 * 81 * 2);

    w.Frames(120);
    // The pointers serve only as identities for matching cars between the two samples; they are
    // not followed, so a car that has gone in the meantime does no harm.
    std::map<const TrafficCar*, glm::vec3> early;
    for (const Ref<TrafficCar>& car : spawner.cars())
        if (car) early[car.get()] = car->transform().position();
    EXPECT_GE(early.size(), 8u) << "the spawner filled the streets round the player";

    w.Frames(300);
    int moved = 0;
    for (const Ref<TrafficCar>& car : spawner.cars()) {
        // An emptied reference looks up null, which was never stored, so it is skipped, as is a
        // car that appeared after the first sample.
        auto seen = early.find(car.get());
        if (car && seen != early.end() && glm::length(car->transform().position() - seen->second) > 10.0f)
            ++moved;
    }
    EXPECT_GE(moved, 5) << "traffic drove";
    // Covers each rigid body in the world, not just the cars, so anything that falls through the
    // ground or is flung upwards is named.
    for (const Ref<Rigidbody>& body : w.world.FindObjectsOfType<Rigidbody>()) {
        const glm::vec3 at = body->transform().position();
        EXPECT_TRUE(Finite(at) && at.y > -0.5f && at.y < 50.0f)
            << body->gameObject().name() << " at (" << at.x << ", " << at.y << ", " << at.z << ")";
    }
    // Two minutes on, the junctions have not locked the traffic up: most cars are still moving.
    w.Seconds(110.0);
    std::map<const TrafficCar*, glm::vec3> before;
    // Cars that are switched off are left out, as they would count as standing still.
    for (const Ref<TrafficCar>& car : spawner.cars())
        if (car && car->gameObject().activeSelf()) before[car.get()] = car->transform().position();
    w.Seconds(10.0);
    int rolling = 0;
    // Here the stored pointers are followed, so the cars must still exist ten seconds later. One
    // that was switched off in between stays in the total but does not count as rolling.
    for (const auto& [car, at] : before)
        if (car->gameObject().activeSelf() && glm::length(car->transform().position() - at) > 15.0f)
            ++rolling;
    // Doubling the count avoids rounding a half down: of 9 cars, 5 are enough (10 ≥ 9) and 4 are
    // not (8 < 9).
    EXPECT_GE(rolling * 2, static_cast<int>(before.size()))
        << rolling << " of " << before.size() << " cars moved";

    Ref<GameObject> player = GameObject::Find("/Player");
    ASSERT_TRUE(player);
    // The tolerance allows heights from -0.05 to 0.35, so a walker who fell through or was pushed
    // up onto something fails.
    EXPECT_NEAR(player->transform().position().y, 0.15f, 0.2f) << "the walker stands on the sidewalk";
    EXPECT_FALSE(w.log->Contains("MissingReferenceError"));
    // Relies on LogLevel being ordered by severity: a single warning or worse anywhere in the run
    // fails the test and prints its text.
    for (const auto& line : w.log->Lines())
        EXPECT_LT(static_cast<int>(line.level), static_cast<int>(LogLevel::Warning)) << line.text;
}

// The city starts on its committed nav mesh, which is what baking the city now gives, and people
// find their way across it round the buildings.
TEST(CityTest, StartsOnItsBakedNavMeshWhichIsTheCitysOwn) {
    test::TestWorld w;
    SceneFile::Build(kScenes / "GamePlay.json");
    w.Frames(1);
    // Checked before the test bakes for itself further down, so these two lines speak only of how
    // the scene started.
    EXPECT_TRUE(w.log->Contains("Nav mesh loaded from nav/City")) << "loaded, not baked";
    EXPECT_FALSE(w.log->Contains("Nav mesh baked"));

    NavMeshPath path;
    // From the downtown crossing's sidewalk to the far corner of the city, through the blocks.
    ASSERT_TRUE(
        NavMesh::CalculatePath({7.5f, 0.2f, 12.0f}, {-230.0f, 0.2f, -230.0f}, NavMesh::AllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // A straight path has two corners, its start and its end; a third proves at least one bend.
    EXPECT_GT(path.corners.size(), 2u) << "round the buildings, not straight through them";

    test::TempFolder folder;
    // Bakes the loaded city again and saves the result to a scratch folder, which leaves the
    // committed file untouched. The comparison needs baking and saving to be deterministic.
    auto& surface = *GameObject::Find("/World/City/Navigation")->GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface.BuildNavMesh());
    ASSERT_TRUE(w.world.Service<NavMeshService>().data()->Save(folder.path / "City.navmesh"));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both binary files, as EXPECT_EQ
    // would.
    EXPECT_TRUE(test::TempFolder::Read(folder.path / "City.navmesh") ==
                test::TempFolder::Read(fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "nav" / "City.navmesh"))
        << "the committed nav mesh is not the city's: run build/citydrive --headless --script "
           "tools/scenes/bake_city_nav.txt --data-dir /tmp/citydrive-bake --fresh-data";
}

}  // namespace
}  // namespace cd
