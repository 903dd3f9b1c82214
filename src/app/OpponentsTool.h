#pragma once
// `kavrona opponents`: the opponent pool as a game start builds it — the
// device signs in to the backend, the pool pulls players (or falls back to
// random users), pictures download — then, once nothing is under way (at
// most 30 s), the queue and the current opponent are printed.
//
//   opponents [--json] [--backend URL] [--data-dir DIR]
//
// The backend is chosen as the game chooses it (--backend, else the saved
// setting, else offline: the placeholders stay). Like a game start it keeps
// the device id and the sign-in token in the folder's encrypted store; it
// changes nothing else there (the pool's choices are not saved).
//
// With --json: {"backend": URL or null, "settled": bool,
//   "current": {profile}, "queue": [{profile}, ...]} where a profile is
//   {"name", "level", "difficulty", "userId", "race", "egg", "local",
//   "picture"} ("egg" the egg's position in its race, "local" true for a
//   placeholder, "picture" the texture name shown).
// Exit status 0; 1 when the pool did not settle in time or its content file
// has problems (printed to `err`).

#include <ostream>
#include <string>

namespace kav {

struct OpponentsToolOptions {
    bool json = false;
    std::string backend;
    std::string dataDir;
    /// Real seconds to wait for the pool to settle.
    double settleSeconds = 30;
};

int RunOpponentsTool(const OpponentsToolOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kav
