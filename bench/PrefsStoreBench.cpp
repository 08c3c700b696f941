// Settings store costs on a persistent store holding about a thousand keys, the size a player's
// settings reach after long play.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/PrefsLastGoodCopy.h"
#include "platform/prefs/PrefsStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIntKeys = 400;
constexpr int kFloatKeys = 300;
constexpr int kStringKeys = 300;
constexpr double kFrameSeconds = 1.0 / 60.0;

std::vector<std::string> Keys(const char* prefix, int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

fs::path MakeFolder() {
    std::string pattern = (fs::temp_directory_path() / "citydrive-prefs-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

std::unique_ptr<cd::PrefsStore> OpenFilled(const fs::path& dir) {
    auto store = cd::PrefsStore::Open(dir);
    for (int i = 0; i < kIntKeys; ++i) store->SetInt("int." + std::to_string(i), i);
    for (int i = 0; i < kFloatKeys; ++i) store->SetFloat("float." + std::to_string(i), i * 0.5f);
    for (int i = 0; i < kStringKeys; ++i)
        store->SetString("string." + std::to_string(i), "value-" + std::to_string(i));
    store->Save();
    return store;
}

void BM_GetInt(benchmark::State& state) {
    const fs::path dir = MakeFolder();
    auto store = OpenFilled(dir);
    const auto keys = Keys("int.", kIntKeys);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    const fs::path dir = MakeFolder();
    auto store = OpenFilled(dir);
    const auto keys = Keys("string.", kStringKeys);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetString(keys[i]));
        if (++i == keys.size()) i = 0;
    }
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_GetString);

// range(0) sets a frame on a 60 Hz clock; the scheduled commit (one a second) is part of the cost.
void BM_SetInt(benchmark::State& state) {
    const fs::path dir = MakeFolder();
    auto store = OpenFilled(dir);
    const auto keys = Keys("int.", kIntKeys);
    const auto setsPerFrame = state.range(0);
    std::size_t i = 0;
    int value = 0;
    double now = 0.0;
    int64_t setsThisFrame = 0;
    store->Tick(now);
    for (auto _ : state) {
        store->SetInt(keys[i], ++value);
        if (++i == keys.size()) i = 0;
        if (++setsThisFrame == setsPerFrame) {
            setsThisFrame = 0;
            now += kFrameSeconds;
            store->Tick(now);
        }
    }
    state.counters["commits"] = static_cast<double>(static_cast<int64_t>(now));
    store.reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SetInt)->Arg(1)->Arg(100);

// The stalls a player could feel: opening the file at start (its check, its rows, and the last good
// copy taken then), and the copy on its own, which falls due every few minutes while values change.
void BM_Open(benchmark::State& state) {
    const fs::path dir = MakeFolder();
    OpenFilled(dir).reset();
    for (auto _ : state) benchmark::DoNotOptimize(cd::PrefsStore::Open(dir));
    fs::remove_all(dir);
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_LastGoodCopy(benchmark::State& state) {
    const fs::path dir = MakeFolder();
    OpenFilled(dir).reset();
    const fs::path file = dir / cd::PrefsStore::kFileName;
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    std::string problem;
    for (auto _ : state)
        if (!cd::PrefsLastGoodCopy::Take(db, file, std::chrono::milliseconds(0), problem))
            state.SkipWithError(problem.c_str());
    sqlite3_close(db);
    fs::remove_all(dir);
}
BENCHMARK(BM_LastGoodCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
