// Time to load a 5,000-object scene file through SceneManager: read, check, build, wake.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/runtime/MonoBehaviour.h"
#include "platform/runtime/SceneFile.h"
#include "platform/runtime/TypeBuilder.h"
#include "platform/runtime/VirtualClock.h"
#include "platform/runtime/World.h"

namespace cd {
namespace {

// Generates a scene file of districts, streets and cars, then times loading it into a new world
// and running one frame. WriteScene nests the JSON and calls Car for each leaf, while the two
// component types here give the loader scalars, a colour, a vector, text, object and component
// references, and a list of references to fill. BM_LoadScene writes the file once, reads it back
// on each iteration and compares the object count with kObjects.
class SceneLoadBenchSignal : public MonoBehaviour {
  public:
    float interval = 0;
    Color lamp;
};

class SceneLoadBenchVehicle : public MonoBehaviour {
  public:
    float speed = 0;
    int lane = 0;
    std::string plate;
    glm::vec3 heading{0.0f};
    Ref<GameObject> next;
    Ref<SceneLoadBenchSignal> signal;
    std::vector<Ref<GameObject>> route;
};

// These names are the keys under "fields" in the generated JSON, so a renamed field has to change
// in Car or WriteScene too.
CD_REFLECT(SceneLoadBenchSignal) {
    type.Field("interval", &SceneLoadBenchSignal::interval).Field("lamp", &SceneLoadBenchSignal::lamp);
}
CD_REFLECT(SceneLoadBenchVehicle) {
    type.Field("speed", &SceneLoadBenchVehicle::speed)
        .Field("lane", &SceneLoadBenchVehicle::lane)
        .Field("plate", &SceneLoadBenchVehicle::plate)
        .Field("heading", &SceneLoadBenchVehicle::heading)
        .Field("next", &SceneLoadBenchVehicle::next)
        .Field("signal", &SceneLoadBenchVehicle::signal)
        .Field("route", &SceneLoadBenchVehicle::route);
}

constexpr int kDistricts = 100, kStreets = 7, kCars = 6;  // 100 × (1 + 7 × (1 + 6)) = 5,000 objects
constexpr int kObjects = kDistricts * (1 + kStreets * (1 + kCars));

// The last car of a street has no successor, so its "next" points back at the street. The street
// also serves as "signal", since it carries the SceneLoadBenchSignal component.
nlohmann::json Car(int district, int street, int car) {
    const std::string streetPath =
        "/District" + std::to_string(district) + "/Street" + std::to_string(street);
    // Forward references: the next car, the next district.
    const std::string next = car + 1 < kCars ? streetPath + "/Car" + std::to_string(car + 1) : streetPath;
    // Streets and cars stay below 10, so plates are unique: district 12, street 3, car 4 gives
    // CD-1234. The route's "#d" entries match the ids WriteScene gives the districts, and the
    // modulo wraps district 99 round to 0.
    nlohmann::json fields = {
        {"speed", 8.5 + car},
        {"lane", car % 3},
        {"plate", "CD-" + std::to_string(district * 100 + street * 10 + car)},
        {"heading", {0, 0, 1}},
        {"next", next},
        {"signal", streetPath},
        {"route",
         {"#d" + std::to_string(district), streetPath, "#d" + std::to_string((district + 1) % kDistricts)}}};
    return {{"name", "Car" + std::to_string(car)},
            {"position", {car * 4.0, 0, 0}},
            {"rotation", {0, car * 15.0, 0}},
            {"components", {{{"type", "SceneLoadBenchVehicle"}, {"fields", fields}}}}};
}

std::filesystem::path WriteScene() {
    nlohmann::json roots = nlohmann::json::array();
    for (int d = 0; d < kDistricts; ++d) {
        nlohmann::json streets = nlohmann::json::array();
        for (int s = 0; s < kStreets; ++s) {
            nlohmann::json cars = nlohmann::json::array();
            for (int c = 0; c < kCars; ++c) cars.push_back(Car(d, s, c));
            streets.push_back(
                {{"name", "Street" + std::to_string(s)},
                 {"layer", "Default"},
                 {"components",
                  {{{"type", "SceneLoadBenchSignal"}, {"fields", {{"interval", 2.5}, {"lamp", "#FF8800"}}}}}},
                 {"children", cars}});
        }
        roots.push_back({{"name", "District" + std::to_string(d)},
                         {"id", "d" + std::to_string(d)},
                         {"position", {d * 100.0, 0, 0}},
                         {"children", streets}});
    }
    // The process id keeps two runs at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("citydrive-scene-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before anything loads it.
    std::ofstream(folder / "SceneLoadBench.json") << nlohmann::json{{"objects", roots}}.dump(1);
    return folder;
}

void BM_LoadScene(benchmark::State& state) {
    const auto folder = WriteScene();
    for (auto _ : state) {
        // Building the world and its resolver stays outside the measured time.
        state.PauseTiming();
        auto world = std::make_unique<World>(std::make_shared<VirtualClock>());
        world->sceneResolver = SceneFile::Resolver({folder});
        state.ResumeTiming();

        world->LoadScene("SceneLoadBench");
        world->Frame();

        // Checking and tearing down are untimed too. The world starts new each time, so a
        // reference count of exactly kObjects is expected, with no leftovers from the previous
        // iteration.
        state.PauseTiming();
        if (world->activeScene().name != "SceneLoadBench" ||
            static_cast<int>(world->objects().size()) != kObjects)
            state.SkipWithError("the scene did not load whole");
        world.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = kObjects;
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cd

BENCHMARK_MAIN();
