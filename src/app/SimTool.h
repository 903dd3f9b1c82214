#pragma once
// SimTool: `kavrona sim` — whole matches played headless by the automatic
// player against the computer, printed per match and round with a summary
// (see README, "Simulation"); with --balance, every race against every race
// at one tier and a tier ladder within one race, as tables.
//
// The output depends only on the options: the same options print the same
// text (or JSON) byte for byte. Wall-clock figures (how fast it ran) go to
// the error stream, never to the output.
//
// Exit status: 0 when every match ran to its end, 1 when one did not, 2 for
// options that name no egg, race or arena, or are out of range, 128 plus the
// signal's number when SIGTERM, SIGINT or SIGHUP stopped it (StopSignal). The
// temporary save folders (a key among their files) are removed on every one
// of these ways out.

#include <cstdint>
#include <iosfwd>
#include <string>

namespace kav {

struct SimToolOptions {
    int matches = 1;
    uint64_t seed = 1;
    std::string player;    ///< "Race:position"; empty: the catalogue's first egg
    std::string opponent;  ///< "Race:position"; empty: the current opponent's egg
    float difficulty = -1; ///< below 0: the current opponent's own (balance: 0.5)
    float skill = 0.5f;    ///< the automatic player, 0 … 1
    std::string mode = "single";  ///< "single" or "endless"
    std::string arena = "GameScene01";
    bool json = false;
    bool balance = false;
    int tier = -1;         ///< 0 or more: every egg at this tier (balance: 5)
    int level = 7;         ///< the player's level
    bool levelGiven = false;  ///< --level was given (with --data-dir the folder's own level is kept otherwise)
    /// Keep the saved state here between matches and runs, as a player's
    /// would be; empty: a temporary folder, removed at the end.
    std::string dataDir;
    int jobs = 1;          ///< balance: pairings played at once, each in a process of its own
    int fps = 60;
};

int RunSimTool(const SimToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kav
