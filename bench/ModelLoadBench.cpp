// Loading every model of assets/models through the glTF loader: time for the whole set, and the
// memory the loaded models hold (mesh lists and texture pixels) and the process's peak resident size.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/render/ModelLoader.h"
#include "platform/runtime/Log.h"

namespace cd {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ModelFiles() {
    std::vector<fs::path> files;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(CITYDRIVE_SOURCE_DIR) / "assets" / "models"))
        if (entry.is_regular_file() && entry.path().extension() == ".glb") files.push_back(entry.path());
    // Directory iteration has no set order; sorting makes the models load in the same sequence
    // every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Adds up the sizes of the mesh lists and texture pixels, by element count and not by reserved
// capacity. Triangles are added to the caller's total, which the caller must zero first.
size_t HeldBytes(const Model& model, size_t& triangles) {
    size_t bytes = 0;
    std::vector<const Mesh*> seen;
    for (const auto& node : model.nodes)
        for (const auto& part : node.parts) {
            // Several parts may share one mesh, which is held in memory once and so counted once
            // per model.
            if (std::find(seen.begin(), seen.end(), part.mesh.get()) != seen.end()) continue;
            seen.push_back(part.mesh.get());
            const Mesh& mesh = *part.mesh;
            bytes += mesh.vertices.size() * sizeof(glm::vec3) + mesh.normals.size() * sizeof(glm::vec3) +
                     mesh.uv.size() * sizeof(glm::vec2) + mesh.triangles.size() * sizeof(int);
            // The list holds three indices per triangle: 300 entries are 100 triangles.
            triangles += mesh.triangles.size() / 3;
        }
    for (const auto& material : model.materials)
        if (material && material->mainTexture) bytes += material->mainTexture->pixels().size();
    return bytes;
}

// This is the process's high-water mark, in kilobytes on Linux. It never falls, so it also
// includes whatever ran before in the same process.
long PeakResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_LoadEveryModel(benchmark::State& state) {
    const std::vector<fs::path> files = ModelFiles();
    size_t held = 0, triangles = 0, fileBytes = 0, errors = 0;
    for (const auto& file : files) fileBytes += fs::file_size(file);
    for (auto _ : state) {
        // All models of a pass stay alive together until the iteration ends, so the peak size
        // reflects the whole set. Releasing them is part of the timed work.
        std::vector<std::shared_ptr<Model>> loaded;
        loaded.reserve(files.size());
        for (const auto& file : files) loaded.push_back(ModelLoader::Load(file));
        // Reset every pass, so the counters describe one load of the set however many iterations
        // run.
        held = triangles = errors = 0;
        for (const auto& model : loaded) {
            held += HeldBytes(*model, triangles);
            errors += model->errors.size();
        }
        benchmark::DoNotOptimize(loaded.data());
    }
    state.counters["models"] = static_cast<double>(files.size());
    state.counters["errors"] = static_cast<double>(errors);
    state.counters["triangles"] = static_cast<double>(triangles);
    state.counters["file_kb"] = static_cast<double>(fileBytes) / 1024.0;
    state.counters["held_kb"] = static_cast<double>(held) / 1024.0;
    state.counters["peak_rss_kb"] = static_cast<double>(PeakResidentKb());
    // The library multiplies this value by the iteration count and divides by the elapsed time, so
    // the per-pass file count is the right input.
    state.counters["models_per_s"] =
        benchmark::Counter(static_cast<double>(files.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadEveryModel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace cd

BENCHMARK_MAIN();
