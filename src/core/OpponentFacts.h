#pragma once
// OpponentFacts: the opponent of the next or current fight as the fight
// needs it — its egg, the computer's difficulty, the name and picture the
// HUD shows — kept below the fight so that the fight can read what the
// opponent pool (opponents/OpponentManager) chose without reaching up. The
// pool writes it whenever its CurrentOpponent changes or that opponent's
// picture arrives.
//
// Until a pool has written it (the headless simulation runs none) `chosen`
// is false and the fight brings an opponent of its own.
//
// A new normal match (not the tutorial, not endless) raises
// MatchOpponentWanted as its first round is built and reads the facts right
// after; the pool answers by taking the next opponent from its queue —
// unless the versus screen has already chosen the opponent for it
// (ChosenForNextMatch): then the match fights exactly that one.
//
// Process-wide; main thread only.

#include <string>

#include "core/GameEventManager.h"
#include "platform/engine/Ref.h"

namespace kav {

struct EggGuyData;
class EggTypeManager;

class OpponentFacts {
public:
    /// A pool has chosen an opponent.
    static bool chosen;
    /// The computer's difficulty for that opponent.
    static float Difficulty;
    /// The name the fight shows (the profile's first name).
    static std::string FirstName;
    /// The texture name of the opponent's picture.
    static std::string ProfilePic;
    /// The picture the endless mode's opponent shows (empty: the fight's
    /// own default).
    static std::string EndlessProfilePic;

    /// The opponent's egg; null when none is chosen or its catalogue is gone.
    static EggGuyData* OpponentEggGuy();
    /// Chooses an opponent (the pool's call).
    static void Choose(EggGuyData* egg, float difficulty, std::string firstName, std::string picture);
    /// Back to "none chosen" (tests; a pool that goes away).
    static void Forget();

    /// Raised when a new normal match is about to build its opponent.
    static GameEvent MatchOpponentWanted;

    /// The versus screen has shown the opponent of the next match: that
    /// match must not ask the pool for another.
    static void ChosenForNextMatch();
    /// Whether the next match's opponent was chosen so; clears it (the
    /// match's call, as its first round is built).
    static bool TakeChosenForNextMatch();

private:
    static bool chosenForNextMatch_;
    static EggGuyData* egg_;
    static Ref<EggTypeManager> catalogue_;
};

}  // namespace kav
