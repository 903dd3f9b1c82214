#pragma once
// GameHost: runs the game — one process, one window (or none), the engine's
// frame loop, saved state, and the command-line options of a run.

#include <cstdint>
#include <string>
#include <vector>

namespace kav {

struct HostOptions {
    bool headless = false;
    std::string scene;          ///< scene to start in (empty: the game's start)
    double runSeconds = -1;     ///< stop after this much game time (< 0: until quit)
    int fps = 60;               ///< headless frame rate / windowed frame cap
    uint64_t seed = 0;          ///< 0: from the clock
    std::string dataDir;        ///< empty: the platform's save folder
    std::string inputFile;      ///< scripted input (see README)
    std::string screenshotFile;
    /// Game seconds of the screenshots (none: one at 0). With more than one,
    /// each file is named after its moment: shot.png at 5.3 → shot-5.30.png.
    std::vector<double> screenshotAt;
    std::string logFile;
    std::string reportFile;     ///< JSON report at exit
    /// Unscaled game seconds at which to write the report as well, one file
    /// each named after its moment: report.json at 4 → report-4.00.json,
    /// beside `reportFile` (without one: report-4.00.json here).
    std::vector<double> reportAt;
    bool physicsDebug = false;
    std::string videoDriver;    ///< e.g. "dummy"
    /// Developer's choice of the fight's eggs, "Race:position" (empty: the
    /// game's own). The player's egg becomes the chosen egg, as the selection
    /// screen would make it; the opponent's replaces the one the game brings.
    std::string playerEgg;
    std::string opponentEgg;
    float difficulty = -1;      ///< the computer's difficulty (< 0: the game's own)
    /// 0 … 1: the automatic player (fight/AutoPlayer.h) of that skill plays
    /// the player's egg, its taps added to the input script's (< 0: nobody).
    float autoplay = -1;
    /// "single" (the default) or "multi": the fights started are two-player matches.
    std::string mode = "single";
    /// "en" or "tr": the run shows that language and keeps it as the
    /// player's choice, as choosing it in the game would (empty: the stored
    /// choice, else the device's). Any other value stops the run (exit 2).
    std::string language;
    /// The backend's http(s) address (empty: the saved setting, else offline).
    std::string backend;
    /// A question to put up in the dialog at start, for a developer to look
    /// at (QuestionDemo's kinds; empty: none).
    std::string ask;
    std::string store;
};

/// Runs the game until it quits, `runSeconds` pass or SIGTERM, SIGINT or
/// SIGHUP asks it to stop (StopSignal); each way out saves the state and
/// writes the report. Returns the exit code: 128 plus the signal's number
/// after a signal.
int RunGame(const HostOptions& options);

}  // namespace kav
