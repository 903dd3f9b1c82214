/*
 * Fills one player's card from a name, a level, a picture and an egg. The narrower variants only
 * gather those values and end in Init, which writes the labels, builds the egg card under
 * EggCardPlace and remembers it. ChangeOpponent and StartEggRotation work on that remembered card,
 * so they reach an egg only after Init has built one.
 */
#include "menus/VersusCardHandler.h"

#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "core/UserManager.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardLayout.h"
#include "opponents/OpponentHolder.h"
#include "platform/base/Log.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenPosition.h"

namespace kav {

void VersusCardHandler::InitForPlayer() {
    Init(SocialIdentity::FirstName(), PlayerLevel::Current(), UserManager::ChoosenEggGuy(), SocialIdentity::ProfilePicture,
         false);
}

void VersusCardHandler::InitWithOpponentInfo(const OpponentHolder& opponent) {
    Init(opponent.FirstName(), opponent.Level, opponent.OpponentEggGuy, opponent.ProfilePic, true);
}

void VersusCardHandler::InitForEnemy(const std::string& Name, int Level, EggGuyData* eggGuy, const std::string& picture) {
    Init(Name, Level, eggGuy, picture, true);
}

void VersusCardHandler::Init(const std::string& Name, int Level, EggGuyData* eggGuy, const std::string& picture,
                             bool Enemy) {
    FillLabels(Name, Level, picture);
    GameObject* place = EggCardPlace.get();
    // Without a place the labels are still filled, but eggCardHandler is not set, so on a new card
    // later egg changes and spins do nothing.
    if (!place) {
        Log::Warn("VersusCardHandler: the card has no EggCardPlace");
        return;
    }
    EggCardHandler* card = EggCardLayout::Build(place, {});
    // The egg card stays where it was built; on this screen the whole side slides in instead.
    if (UiTweenPosition* slide = card->PositionTween.get()) slide->SetEnabled(false);
    // The versus card only shows the egg; taps go to the screen.
    if (UiButton* b = card->Button.get()) b->SetIsEnabled(false);
    card->InitWithEgg(eggGuy, Enemy);
    if (Enemy)
        if (UiSprite* back = card->BackGround.get()) back->color = EggCardEnemyColor;
    eggCardHandler = card;
}

void VersusCardHandler::ChangeOpponent(const OpponentHolder& opponent) {
    FillLabels(opponent.FirstName(), opponent.Level, opponent.ProfilePic);
    if (EggCardHandler* card = eggCardHandler.get()) card->InitWithEgg(opponent.OpponentEggGuy, true);
}

void VersusCardHandler::StartEggRotation() {
    if (EggCardHandler* card = eggCardHandler.get()) card->RotateEgg(2, false);
}

void VersusCardHandler::FillLabels(const std::string& Name, int Level, const std::string& picture) {
    if (UiLabel* l = NameLabel.get()) l->SetText(Name);
    // The number goes into the localized LEVEL_KEY pattern as text, so level 7 is passed as "7".
    if (UiLabel* l = LevelLabel.get()) l->SetText(Localization::Format(Localization::Get(LEVEL_KEY), {std::to_string(Level)}));
    if (UiSprite* icon = ProfileIcon.get()) icon->textureName = picture;
}

}  // namespace kav
