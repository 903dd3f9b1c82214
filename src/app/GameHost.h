#pragma once
// GameHost: runs the game — one process, one window (or none), the engine's
// frame loop, saved state, and the command-line options of a run.

#include <cstdint>
#include <string>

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
    double screenshotAt = 0;    ///< game seconds
    std::string logFile;
    std::string reportFile;     ///< JSON report at exit
    bool physicsDebug = false;
    std::string videoDriver;    ///< e.g. "dummy"
};

/// Runs the game until it quits or `runSeconds` pass; returns the exit code.
int RunGame(const HostOptions& options);

}  // namespace kav
