#pragma once
// SimRunner: plays whole matches of the game headless, as fast as the machine
// allows, with the automatic player on the player's egg. It is the engine of
// `kavrona sim` and of the simulation benchmarks.
//
// A run is the game itself: the real arena scenes, their reloads between
// rounds, the match manager, the long-lived managers and the saved state —
// only nothing is drawn or heard, every frame lasts exactly 1/fps seconds of
// real time, the random generator is seeded, the wall clock is a fake one
// that moves with the frames (so heat, daily gold and the like repeat), and
// the saved state lives in a fresh temporary folder that is removed when the
// runner goes (never the player's own). The same setup therefore plays the
// same matches, frame for frame.
//
// The automatic player (AutoPlayer) takes the place of the finger; it taps
// through a scripted input source, which is the only input of the run. The
// computer steers its egg as it always does.
//
// Between matches the runner does what the player does on the end-of-match
// screen: it waits for the match's end and picks a rematch in the same
// arena. Before each match it puts the chosen eggs and the opponent's
// difficulty in place.
//
// One runner per process at a time (the engine is process-wide). Main
// thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "app/SimRecord.h"

namespace kav {

class AutoPlayer;
struct EggGuyData;

class SimRunner {
public:
    struct Setup {
        uint64_t seed = 1;
        /// "Race:position" (e.g. "Duck:2"; position from 0, "Duck" alone is
        /// position 0). Player empty: the catalogue's first egg. Opponent
        /// empty: the one the game's current opponent brings.
        std::string playerEgg, opponentEgg;
        /// The computer fighter's difficulty; below 0 the current opponent's own.
        float difficulty = -1;
        /// The automatic player's skill, 0 (beginner) … 1 (expert).
        float skill = 0.5f;
        bool endless = false;
        /// Two-player matches: an automatic player on each side (the
        /// opponent's egg is player two's: `opponentEgg`, else the player's).
        bool multi = false;
        std::string arena = "GameScene01";
        /// 0 or more: every egg of the catalogue fights at this tier (stats
        /// derived again from the race's); below 0 each egg's own tier.
        int tier = -1;
        /// The player's level in the fresh saved state.
        int level = 7;
        int fps = 60;
        /// The save folder to use and keep (created when missing); empty: a
        /// fresh temporary one, removed when the runner goes.
        std::string dataDir;
        /// Leave the folder's stored level as it is instead of `level`.
        bool keepStoredLevel = false;
        /// A match still running after this much real (unscaled) time is
        /// given up and reported unfinished.
        float matchLimitSeconds = 1500;
    };

    explicit SimRunner(Setup setup);
    ~SimRunner();
    SimRunner(const SimRunner&) = delete;
    SimRunner& operator=(const SimRunner&) = delete;

    /// Builds the session (save folder, engine, managers, eggs). False, with
    /// `error` saying why, when it cannot (an unknown egg or arena).
    bool Start(std::string& error);
    /// Plays one whole match, from the arena's load to the end of its
    /// deciding round and the match's end, and describes it in `out`. A stop
    /// asked by a signal (StopSignal) ends it early, unfinished.
    void PlayMatch(int number, SimMatchRecord& out);
    /// One frame of the run lasting `realSeconds` (0: the run's own frame
    /// time). Benchmarks drive the run by hand with it.
    void Frame(float realSeconds = 0);

    /// Real seconds the run has simulated (frames × frame time).
    double simulatedSeconds() const;
    AutoPlayer* autoPlayer() const;
    /// Resolves "Race:position" in the catalogue; null (with `error`) when
    /// there is no such egg.
    static EggGuyData* FindEgg(const std::string& eggName, std::string& error);
    /// "Race:position" of an egg.
    static std::string EggNameOf(const EggGuyData& egg);

private:
    struct Session;
    Setup setup_;
    std::unique_ptr<Session> session_;
};

}  // namespace kav
