// The versus screen of a two-player match: no opponent is drawn from the
// pool; player two's card stands where the opponent's would roll.

#include "core/OpponentFacts.h"
#include "core/PlayerControls.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "core/TwoPlayerPicks.h"
#include "fight/MatchManager.h"
#include "menus/VersusCardHandler.h"
#include "menus/VersusLayout.h"
#include "menus/VersusMainHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

namespace kav {

namespace {
constexpr const char* TWO_PLAYERS_KEY = "VersusTwoPlayers";
}  // namespace

bool VersusMainHandler::TwoPlayers() {
    return MatchManager::CurrentGameMode == MatchManager::GameType::Multi && TwoPlayerPicks::Done();
}

void VersusMainHandler::FillPlayerOne(VersusCardHandler& card) {
    EggGuyData* egg = TwoPlayerPicks::PlayerEgg(0);
    card.Init(PlayerControls::DisplayName(0), PlayerLevel::Current(), egg, SocialIdentity::ProfilePicture, false);
    if (UiSprite* race = PlayerRaceSprite.get()) race->textureName = RacePicture(egg);
}

void VersusMainHandler::ShowPlayerTwo() {
    EggGuyData* egg = TwoPlayerPicks::PlayerEgg(1);
    const std::string name = PlayerControls::DisplayName(1);
    // Player two is the fight's opponent; the pool is not asked for one.
    OpponentFacts::Choose(egg, 0, name, "");
    OpponentFacts::ChosenForNextMatch();

    if (GameObject* line = EndlessRaces.get()) line->SetActive(false);
    if (UiLabel* l = MultiCounterLabel.get()) l->gameObject()->SetActive(false);
    if (UiLabel* title = TitleLabel.get()) title->SetKey(TWO_PLAYERS_KEY);
    VersusCardHandler* card = VersusLayout::AddEnemyCard(this, MAIN_CARD_DEPTH);
    card->InitForEnemy(name, PlayerLevel::Current(), egg, "");
    card->StartEggRotation();
    if (GameObject* part = card->FirstGroupSecond.get()) part->SetActive(false);
    if (UiSprite* sprite = EnemyRaceSprite.get()) {
        sprite->textureName = RacePicture(egg);
        sprite->gameObject()->SetActive(true);
    }
    ScheduleArena();
}

}  // namespace kav
