// Saved-state costs on this machine's disk: reading a value of the encrypted
// store, writing one (memory only until a save), and a save of ten changed
// values — one transaction committed with fsync (WAL, synchronous=FULL), as at
// every flush point of the game. The store lives in a folder under the
// working directory, not under /tmp, which may be a memory file system.

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kav;
namespace fs = std::filesystem;

/// A fresh save folder beside the benchmark, removed afterwards.
class BenchFolder {
public:
    BenchFolder() : path_(fs::current_path() / ("bench-prefs-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

/// A store holding about what a played installation holds: the wallet, the
/// catalogue's owned flags and heat of 32 eggs, the objective counters.
void Fill(EncryptedStore& store) {
    store.SetInt("Gold", 5400);
    store.SetInt("Energy", 7);
    store.SetInt("Level", 23);
    for (int r = 0; r < 8; ++r) {
        store.SetBool("RaceBought" + std::to_string(r), r < 3);
        for (int i = 0; i < 4; ++i) {
            const std::string egg = std::to_string(r) + "-" + std::to_string(i);
            store.SetBool("EggBought" + egg, i == 0);
            store.SetFloat("Engy" + egg + "c", 0.33333334f * static_cast<float>(i % 4));
            store.SetInt("Engy" + egg + "t", 318'000'000 + r * 100 + i);
        }
    }
    for (int k = 0; k < 30; ++k) store.SetInt("Counter" + std::to_string(k), k * 3);
    store.Save();
}

void BM_PrefsRead(benchmark::State& state) {
    BenchFolder folder;
    EncryptedStore store;
    store.Open(folder.Path());
    Fill(store);
    std::int64_t sum = 0;
    for (auto _ : state) {
        sum += store.GetInt("Gold", 1000);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PrefsRead);

void BM_PrefsReadComposedKey(benchmark::State& state) {
    // What the catalogue does for every heat read: build the key, then look it up.
    BenchFolder folder;
    EncryptedStore store;
    store.Open(folder.Path());
    Fill(store);
    int i = 0;
    float sum = 0;
    for (auto _ : state) {
        const std::string key = "Engy" + std::to_string(i & 7) + "-" + std::to_string((i >> 3) & 3) + "c";
        sum += store.GetFloat(key, 0.f);
        benchmark::DoNotOptimize(sum);
        ++i;
    }
}
BENCHMARK(BM_PrefsReadComposedKey);

void BM_PrefsWrite(benchmark::State& state) {
    BenchFolder folder;
    EncryptedStore store;
    store.Open(folder.Path());
    Fill(store);
    int gold = 0;
    for (auto _ : state) store.SetInt("Gold", ++gold);
    store.Save();
}
BENCHMARK(BM_PrefsWrite);

void BM_PrefsSaveTenChangedKeys(benchmark::State& state) {
    BenchFolder folder;
    EncryptedStore store;
    store.Open(folder.Path());
    Fill(store);
    std::vector<std::string> keys;
    for (int k = 0; k < 10; ++k) keys.push_back("Counter" + std::to_string(k));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const std::string& key : keys) store.SetInt(key, round);
        state.ResumeTiming();
        if (!store.Save()) state.SkipWithError("the save failed");
    }
}
BENCHMARK(BM_PrefsSaveTenChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
