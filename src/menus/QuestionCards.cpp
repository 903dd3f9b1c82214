/*
 * Builds the egg card and the race card from catalogue records. Both start from the same
 * background and end with the same name label, with a picture between them. The background takes
 * the given depth, the picture depth + 1 and the name depth + 2, so a caller must leave three
 * depths free.
 */
#include "menus/QuestionCards.h"

#include <string>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/Localization.h"
#include "core/RaceTypes.h"
#include "fight/EggPicturePainter.h"
#include "menus/PopUpWidgets.h"
#include "menus/YesNoArt.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

namespace kav::QuestionCards {

namespace {

namespace W = PopUpWidgets;

constexpr Vector2 CARD_SIZE{240, 320};
constexpr Vector2 NAME_AT{0, -125};
constexpr Vector2 NAME_BOX{210, 48};

std::string RaceName(const EggRaceData& race) { return Localization::Get(RaceTypeName(race.RaceType)); }

// The background is added first, which makes the picture each maker adds next the card's second
// child. Keep that order.
GameObject* Card(const char* name, int depth) {
    GameObject* card = GameObject::Create(name);
    W::Sprite(card, "CardBackground", YesNoArt::CARD, {}, CARD_SIZE, depth);
    return card;
}

void Name(GameObject* card, const std::string& text, int depth) {
    W::Label(card, "CardName", NAME_AT, NAME_BOX, 34, depth + 2, Color::White(), 2)->SetText(text);
}

}  // namespace

GameObject* MakeEggCard(const EggGuyData& egg, int depth) {
    YesNoArt::Register();
    GameObject* card = Card("EggQuestionCard", depth);
    const std::string picture = EggPicturePainter::PictureName(egg);
    W::Sprite(card, "EggPicture", picture.c_str(), {0, 30}, {160, 200}, depth + 1);
    // The index counts from zero and the shown number from one: index 2 reads as the race's name
    // and 3. An egg without a race gets an empty name.
    const std::string name = egg.Race ? RaceName(*egg.Race) + " " + std::to_string(egg.indexInRace + 1) : "";
    Name(card, name, depth);
    return card;
}

GameObject* MakeRaceCard(const EggRaceData& race, int depth) {
    YesNoArt::Register();
    GameObject* card = Card("RaceQuestionCard", depth);
    W::Sprite(card, "RacePortrait", race.RaceProfileImageName.c_str(), {0, 30}, {200, 200}, depth + 1);
    Name(card, RaceName(race), depth);
    return card;
}

}  // namespace kav::QuestionCards
