// Nav mesh bake time for a 200 m × 200 m block with 100 buildings, and path and nearest-point
// queries a second on the baked mesh.

#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <random>
#include <vector>

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshBuilder.h"
#include "platform/nav/NavMeshData.h"
#include "platform/runtime/Transform.h"

namespace cd {
namespace {

constexpr float kSide = 200.0f;
constexpr int kGrid = 10;  // 10 × 10 buildings, one to each 20 m lot

// The transform carries only rotation and position, with the rotation applied first so that a
// block turns about its own centre. The size travels separately and is not scaled into the matrix.
NavMeshBuildSource Block(const glm::vec3& position, const glm::vec3& size, float heading, int area) {
    NavMeshBuildSource source;
    source.transform =
        glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::Euler({0, heading, 0}));
    source.size = size;
    source.area = area;
    source.name = "bench";
    return source;
}

std::vector<NavMeshBuildSource> CityBlock() {
    // Centred at -0.05 with a thickness of 0.1, the ground has its top at height 0, where the
    // buildings stand.
    std::vector<NavMeshBuildSource> sources{
        Block({0, -0.05f, 0}, {kSide, 0.1f, kSide}, 0, NavMesh::kWalkable)};
    const float lot = kSide / kGrid;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Remainders vary the buildings without a random source, so every bake gets the same
            // input. Sides run from 6 to 12 and heights from 3 to 10. For i 2 and j 3 the size is
            // 8 by 8 by 6, the centre (-50, 4, -30) and the heading 23. Even a 12 by 12 base has a
            // diagonal of about 17, so it stays inside its 20 m lot at any heading.
            const glm::vec3 size(6 + (i * 7 + j * 3) % 7, 3 + (i + j) % 8, 6 + (i * 3 + j * 5) % 7);
            const glm::vec3 at(-kSide / 2 + lot * (i + 0.5f), size.y / 2, -kSide / 2 + lot * (j + 0.5f));
            sources.push_back(
                Block(at, size, static_cast<float>((i * 13 + j * 29) % 90), NavMesh::kNotWalkable));
        }
    }
    return sources;
}

// Baked on the first call and then shared, so both query benchmarks use one mesh and the bake
// stays out of their timed loops.
std::shared_ptr<NavMeshData> BakedCityBlock() {
    static const std::shared_ptr<NavMeshData> baked = NavMeshBuilder::BuildNavMeshData({}, CityBlock());
    return baked;
}

// Points on the mesh, the same every run.
std::vector<glm::vec3> Spots(NavMeshData& mesh, int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> across(-kSide / 2 + 1, kSide / 2 - 1);
    std::vector<glm::vec3> spots;
    // A draw with no mesh within reach is thrown away and repeated, so the result holds exactly
    // count points. The mesh must have walkable ground for the loop to end.
    while (static_cast<int>(spots.size()) < count) {
        NavMeshHit hit;
        if (mesh.SamplePosition({across(random), 0, across(random)}, hit, 8, NavMesh::AllAreas))
            spots.push_back(hit.position);
    }
    return spots;
}

void BM_NavMeshBake(benchmark::State& state) {
    const auto sources = CityBlock();
    int polygons = 0;
    for (auto _ : state) {
        auto mesh = NavMeshBuilder::BuildNavMeshData({}, sources);
        polygons = mesh->polygonCount();
        benchmark::DoNotOptimize(mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_NavMeshBake)->Unit(benchmark::kMillisecond);

void BM_NavMeshCalculatePath(benchmark::State& state) {
    auto mesh = BakedCityBlock();
    const auto spots = Spots(*mesh, 1024);
    NavMeshPath path;
    size_t i = 0, corners = 0, complete = 0;
    for (auto _ : state) {
        // The pairs are fixed by the iteration number: 0 goes to 3, 1 to 10, 2 to 17. With 1024
        // spots the two indices never coincide, because their difference, 6i + 3, is odd.
        mesh->CalculatePath(spots[i % spots.size()], spots[(i * 7 + 3) % spots.size()], NavMesh::AllAreas,
                            path);
        corners += path.corners.size();
        // The comparison adds 1 or 0, so the counter below becomes the share of complete paths.
        complete += path.status == NavMeshPathStatus::PathComplete;
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
    state.counters["corners"] = static_cast<double>(corners) / static_cast<double>(i);
    state.counters["complete"] = static_cast<double>(complete) / static_cast<double>(i);
}
BENCHMARK(BM_NavMeshCalculatePath)->Unit(benchmark::kMicrosecond);

void BM_NavMeshSamplePosition(benchmark::State& state) {
    auto mesh = BakedCityBlock();
    const auto spots = Spots(*mesh, 1024);
    NavMeshHit hit;
    size_t i = 0;
    // The query starts about 1.41 from a point known to be on the mesh, within the search distance
    // of 2.
    for (auto _ : state) {
        // A metre up and aside, as an agent finding its feet or a spawn point does.
        benchmark::DoNotOptimize(
            mesh->SamplePosition(spots[i % spots.size()] + glm::vec3(1, 1, 0), hit, 2, NavMesh::AllAreas));
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(i));
}
BENCHMARK(BM_NavMeshSamplePosition);

}  // namespace
}  // namespace cd

BENCHMARK_MAIN();
