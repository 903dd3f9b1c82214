/*
 * Copies names and pictures from shared game state into the HUD's widgets, once in Start and then
 * on every frame. Show picks the source by game mode: two-player matches go to ShowPlayers, while
 * the other modes share the player's side and differ only in the opponent's. Since it polls, each
 * write is guarded by a comparison with what the widget shows or with the last name used.
 */
#include "fight/hud/FightAvatarHandler.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/OpponentFacts.h"
#include "core/PlayerControls.h"
#include "core/SocialIdentity.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

#include <string_view>

namespace kav {

namespace {
bool IsEndless() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }
bool IsTwoPlayer() { return MatchManager::CurrentGameMode == MatchManager::GameType::Multi; }

// The portrait of the race `egg` fights as; empty before the egg is dressed.
std::string RacePortrait(const Ref<EggController>& egg) {
    const EggController* c = egg.get();
    // Each link is tested in turn, as the egg, its selection or its race may still be unset. The
    // empty result makes ShowPicture use the default picture.
    return c && c->SelectedEgg && c->SelectedEgg->Race ? c->SelectedEgg->Race->RaceProfileImageName : std::string();
}

void ShowName(const Ref<UiLabel>& label, const std::string& name) {
    // A label that still has a localisation key is written even when its text already matches, so
    // a plain name replaces the keyed one.
    if (UiLabel* l = label.get(); l && (!l->key().empty() || l->text() != name)) l->SetText(name);
}

// Compared before written: the widgets are checked every frame, and the
// steady frame allocates nothing.
void ShowPicture(const Ref<UiSprite>& avatar, const std::string& picture) {
    if (UiSprite* s = avatar.get()) {
        const std::string_view name = picture.empty() ? std::string_view(SocialIdentity::DEFAULT_PICTURE) : picture;
        if (s->textureName != name) s->textureName = name;
    }
}
}  // namespace

void FightAvatarHandler::Start() { Show(); }

void FightAvatarHandler::Update() { Show(); }

void FightAvatarHandler::Show() {
    if (IsTwoPlayer()) {
        ShowPlayers();
        return;
    }
    ShowPicture(AvatarUs, SocialIdentity::ProfilePicture);
    // The full name is what gets compared, so FirstName() runs only after a change. It is
    // remembered only once a label exists, so a label set later still gets its name.
    if (UiLabel* us = LabelUs.get(); us && shownFullName_ != SocialIdentity::FullName) {
        shownFullName_ = SocialIdentity::FullName;
        us->SetText(SocialIdentity::FirstName());
    }
    if (IsEndless()) {
        ShowPicture(AvatarOpponent, OpponentFacts::EndlessProfilePic);
        if (UiLabel* them = LabelOpponent.get(); them && them->key() != ENDLESS_NAME_KEY) them->SetKey(ENDLESS_NAME_KEY);
        return;
    }
    ShowPicture(AvatarOpponent, OpponentFacts::ProfilePic);
    ShowName(LabelOpponent, OpponentFacts::FirstName);
}

void FightAvatarHandler::ShowPlayers() {
    // With no GameManager both sides fall back to the default picture, and the names below are
    // still filled in.
    GameManager* fight = Singleton<GameManager>::TryInstance();
    ShowPicture(AvatarUs, fight ? RacePortrait(fight->EggControllerUser) : std::string());
    ShowPicture(AvatarOpponent, fight ? RacePortrait(fight->EggControllerOpponent) : std::string());
    // Names are rebuilt only when the language or the stored name changes.
    for (int p = 0; p < PlayerControls::PLAYER_COUNT; ++p) {
        std::string name = PlayerControls::DisplayName(p);
        // shownPlayerNames_ has two entries, so PLAYER_COUNT must not exceed 2. Index 0 is the
        // left label, index 1 the opponent's.
        if (name == shownPlayerNames_[static_cast<size_t>(p)]) continue;
        ShowName(p == 0 ? LabelUs : LabelOpponent, name);
        // Moved only after ShowName has read it; the move leaves `name` unspecified.
        shownPlayerNames_[static_cast<size_t>(p)] = std::move(name);
    }
}

}  // namespace kav
