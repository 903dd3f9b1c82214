/*
 * Runs the two picking turns over three shared statics: an active flag, the turn and one egg slot
 * per player. The turn doubles as the count of finished picks, going from 0 to 2, and Confirm
 * fills the slot it points at before advancing it. Each change raises PickerChanged last, so
 * listeners read the new state.
 */
#include "core/TwoPlayerPicks.h"

#include "core/EggGuyData.h"
#include "core/UserManager.h"
#include "platform/base/Log.h"

namespace kav {

GameEvent TwoPlayerPicks::PickerChanged;
bool TwoPlayerPicks::active_ = false;
int TwoPlayerPicks::picker_ = 0;
std::array<EggGuyData*, TwoPlayerPicks::PLAYER_COUNT> TwoPlayerPicks::eggs_{};

void TwoPlayerPicks::Begin() {
    active_ = true;
    picker_ = 0;
    eggs_ = {};
    PickerChanged.Raise();
}

void TwoPlayerPicks::Cancel() {
    if (!active_) return;
    active_ = false;
    picker_ = 0;
    eggs_ = {};
    PickerChanged.Raise();
}

bool TwoPlayerPicks::Active() { return active_; }
int TwoPlayerPicks::Picker() { return picker_; }
bool TwoPlayerPicks::Done() { return active_ && picker_ >= PLAYER_COUNT; }

bool TwoPlayerPicks::Confirm(EggGuyData* egg) {
    if (!active_ || Done()) {
        Log::Warn("TwoPlayerPicks: a pick arrived while no player is picking");
        return false;
    }
    if (!egg || !egg->isBought()) {
        Log::Warn("TwoPlayerPicks: player {} cannot fight with an egg that is not owned", picker_ + 1);
        return false;
    }
    eggs_[static_cast<size_t>(picker_)] = egg;
    // Player two's pick went through the wallet's chosen egg; give player one's back.
    if (picker_ == 1 && eggs_[0]) UserManager::SetChoosenEggGuy(eggs_[0]);
    ++picker_;
    PickerChanged.Raise();
    return Done();
}

void TwoPlayerPicks::StepBack() {
    if (!active_ || picker_ == 0) return;
    // The turn drops first, so the slot cleared is that of the turn given back: from 2 it becomes
    // 1 and player two's egg is forgotten.
    --picker_;
    eggs_[static_cast<size_t>(picker_)] = nullptr;
    PickerChanged.Raise();
}

EggGuyData* TwoPlayerPicks::PlayerEgg(int player) {
    if (player < 0 || player >= PLAYER_COUNT) return nullptr;
    return eggs_[static_cast<size_t>(player)];
}

// The first test keeps two empty slots from counting as the same egg.
bool TwoPlayerPicks::SameEgg() { return eggs_[0] && eggs_[0] == eggs_[1]; }

bool TwoPlayerPicks::IsPlayerTwosEgg(const EggGuyData* egg) { return egg && Done() && egg == eggs_[1]; }

bool TwoPlayerPicks::TintsEgg(const EggGuyData* egg, bool opponentCard) {
    if (!active_ || !egg) return false;
    if (opponentCard) return Done() && SameEgg() && egg == eggs_[1];
    return picker_ == 1 && egg == eggs_[0];
}

}  // namespace kav
