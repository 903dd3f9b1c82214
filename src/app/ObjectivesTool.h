#pragma once
// `kavrona objectives`: the player's objectives as the game would load them
// from a save folder, for support and balancing: the three slots (kind,
// group, target, progress, reward, text in the player's language, level and
// play time started), the level, every progress counter, the win-on-days
// and daily moments, and the time to the next daily renewal.
//
//   objectives [--json] [--data-dir DIR]
//
// Read only: the stores are read through private copies and nothing in the
// folder changes, whatever is found there. A slot that has nothing usable
// stored is shown as "stored": false (the game would draw it afresh at its
// next start). Problems of the content file and a saved state that cannot
// be read go to `err` (status 1); the rest is still printed.

#include <ostream>
#include <string>

namespace kav {

struct ObjectivesToolOptions {
    bool json = false;
    std::string dataDir;
};

int RunObjectivesTool(const ObjectivesToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kav
