// Saved-state costs on this machine's disk: reading a value of the encrypted
// store, writing one (memory only until a save), and a save of ten changed
// values — one transaction committed with fsync (WAL, synchronous=FULL), as at
// every flush point of the game, and that save's 99th percentile over 400
// saves beside the same commit made with SQLite alone (goal: 1 ms). The
// store lives in a folder under the working directory, not under /tmp, which
// may be a memory file system.

#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"

#include "BenchGoal.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <chrono>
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

// ---- the goal: a save of ten changed values, p99 ≤ 1 ms ----------------

namespace p99 {

constexpr int SAVES = 400;
constexpr double GOAL_MS = 1.0;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// p99 of SAVES saves of ten changed values through the encrypted store.
double StoreSaveP99(const std::string& folder) {
    EncryptedStore store;
    store.Open(folder);
    Fill(store);
    std::vector<double> samples;
    for (int round = 1; round <= SAVES; ++round) {
        for (int k = 0; k < 10; ++k) store.SetInt("Counter" + std::to_string(k), round);
        const auto t0 = std::chrono::steady_clock::now();
        store.Save();
        samples.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    return bench::Percentile(samples, 99);
}

/// The floor: the same commit made with SQLite alone — WAL, synchronous=FULL,
/// ten rows of the sealed table's size replaced in one transaction.
double BareSqliteP99(const std::string& folder) {
    sqlite3* db = nullptr;
    const std::string path = folder + "/bare.sqlite";
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return 0;
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS sealed (id BLOB PRIMARY KEY NOT NULL, box BLOB NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* put = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO sealed (id, box) VALUES (?1, ?2)", -1, &put, nullptr);
    unsigned char id[32] = {}, box[64] = {};
    std::vector<double> samples;
    for (int round = 1; round <= SAVES; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (int k = 0; k < 10; ++k) {
            id[0] = static_cast<unsigned char>(k);
            box[0] = static_cast<unsigned char>(round);
            sqlite3_bind_blob(put, 1, id, sizeof id, SQLITE_STATIC);
            sqlite3_bind_blob(put, 2, box, sizeof box, SQLITE_STATIC);
            sqlite3_step(put);
            sqlite3_reset(put);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        samples.push_back(Ms(std::chrono::steady_clock::now() - t0));
    }
    sqlite3_finalize(put);
    sqlite3_close(db);
    return bench::Percentile(samples, 99);
}

void BM_PrefsSaveTenChangedKeysP99(benchmark::State& state) {
    double figure = 0, floor = 0;
    for (auto _ : state) {
        BenchFolder ours, bare;
        figure = StoreSaveP99(ours.Path());
        floor = BareSqliteP99(bare.Path());
    }
    bench::ReportGoal(state, figure, floor, GOAL_MS, figure <= GOAL_MS,
                      "save of 10 changed keys p99 " + bench::Num(figure, 3) + " ms (bare SQLite commit " +
                          bench::Num(floor, 3) + " ms), goal <= 1 ms");
}
BENCHMARK(BM_PrefsSaveTenChangedKeysP99)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace p99

}  // namespace
