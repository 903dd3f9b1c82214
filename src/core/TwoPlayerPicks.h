#pragma once
// TwoPlayerPicks: the way into a two-player match on one screen. The title
// screen's two-player button begins the picks; each player then picks a race
// and an egg on the carousel in turn (player one first), and once both have
// picked the start countdown and the versus screen lead into the two-player
// fight.
//
// Player one's pick is the player's chosen egg as the wallet keeps it (saved
// as usual). Player two's pick is kept here only: when player two confirms,
// the wallet's chosen egg goes back to player one's, so a two-player match
// never changes which egg the player fights with alone. Player two may pick
// the same egg as player one; that egg is then shown tinted with
// SAME_EGG_TINT, the colour the fight gives a same-egg opponent.
//
// Only eggs the player owns can be picked while the picks run.
//
// Process-wide; main thread only. Player indices are 0 (player one) and 1.

#include "core/GameEventManager.h"
#include "platform/engine/Math.h"

#include <array>

namespace kav {

struct EggGuyData;

class TwoPlayerPicks {
public:
    static constexpr int PLAYER_COUNT = 2;
    /// The tint of player two's egg when it is player one's egg too.
    static constexpr Color SAME_EGG_TINT = Color::Bytes(255, 160, 160);

    /// Starts the picks: player one's turn, nothing picked yet.
    static void Begin();
    /// Drops the picks (back to the title screen, or a single-player start).
    static void Cancel();
    /// The picks are running or complete and the two-player match not yet over.
    static bool Active();
    /// Whose turn it is: 0 or 1; PLAYER_COUNT once both have picked.
    static int Picker();
    /// Both players have picked.
    static bool Done();

    /// Records the picker's egg and passes the turn on. Ignored (logged) when
    /// the picks are not running, the egg is null or not owned. Returns true
    /// when this pick completed both.
    static bool Confirm(EggGuyData* egg);
    /// One turn back (the back button): once both have picked, player two
    /// picks again; during player two's pick, player one does. The egg of
    /// the turn given back is forgotten; player one's stays the chosen egg.
    static void StepBack();
    /// The egg `player` picked, or null.
    static EggGuyData* PlayerEgg(int player);
    /// Player two's egg is player one's egg too.
    static bool SameEgg();
    /// Whether an egg card showing `egg` wears SAME_EGG_TINT: on player
    /// two's turn, player one's egg; on an opponent's card once both have
    /// picked, player two's egg when it is player one's too.
    static bool TintsEgg(const EggGuyData* egg, bool opponentCard);
    /// Both have picked and `egg` is player two's.
    static bool IsPlayerTwosEgg(const EggGuyData* egg);

    /// Raised whenever the turn changes (Begin, Confirm, StepBack, Cancel).
    static GameEvent PickerChanged;

private:
    static bool active_;
    static int picker_;
    static std::array<EggGuyData*, PLAYER_COUNT> eggs_;
};

}  // namespace kav
