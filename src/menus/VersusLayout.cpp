/*
 * Builds the versus screen's object tree and hands its widgets to VersusMainHandler by filling
 * that handler's fields. Build serves both AddTo and OpenFresh: it registers the pictures, makes
 * the tree under an inactive root and leaves the screen itself hidden. Showing the screen starts
 * an opening, so the fields have to be set before that. MakeCard makes the card frame for both
 * sides; opponent cards are added while the screen runs, through AddEnemyCard, and the caller
 * fills them.
 */
#include "menus/VersusLayout.h"

#include <string>

#include "core/SocialIdentity.h"
#include "fight/hud/AvatarArt.h"
#include "menus/EggCardArt.h"
#include "menus/FightSearcherLink.h"
#include "menus/PopUpWidgets.h"
#include "menus/VersusArt.h"
#include "menus/VersusCardHandler.h"
#include "menus/VersusMainHandler.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenPosition.h"
#include "platform/ui/UiTweenScale.h"

namespace kav::VersusLayout {

namespace {

using PopUpWidgets::Child;
using PopUpWidgets::Label;
using PopUpWidgets::Sprite;

constexpr float SIDE_X = 260, SIDE_Y = -16;
constexpr float ENTRANCE_FROM_X = 1150;
constexpr float ENTRANCE_SECONDS = 0.5f;
constexpr Vector2 PLATE_SIZE{280, 460};
constexpr Vector2 BACKDROP_SIZE{1900, 800};
constexpr float RACE_X = 66, RACE_Y = -150, RACE_SIZE = 100;
constexpr float ENDLESS_STEP_X = 112, ENDLESS_STEP_Y = 96;
constexpr Color NAME_COLOR = Color::White();
constexpr Color LEVEL_COLOR = Color::Bytes(255, 214, 92);
constexpr Color TITLE_COLOR = Color::Bytes(255, 236, 170);

// The end point is the object's present position, so the object must be placed before the tween is
// added. The player's side, for example, is placed at x -260 and comes in from -1150 at the same
// height, -16. OutBack carries it a little past the end before it settles.
UiTweenPosition* SlideIn(GameObject* o, Vector3 from) {
    auto* tween = o->AddComponent<UiTweenPosition>();
    tween->from = from;
    tween->to = o->transform.localPosition();
    tween->duration = ENTRANCE_SECONDS;
    tween->ease = Ease::OutBack;
    return tween;
}

// One player's board: picture, name and level at the top, the egg card below.
VersusCardHandler* MakeCard(GameObject* parent, const std::string& name, Vector2 at, int depth) {
    // Each card has its own panel, so the small depths of its sprites and labels only order things
    // inside the card, while the panel's depth places the whole card among the others.
    GameObject* o = Child(parent, name, at);
    o->AddComponent<UiPanel>()->depth = depth;
    auto* card = o->AddComponent<VersusCardHandler>();
    Sprite(o, name + "Plate", VersusArt::PLATE, {}, PLATE_SIZE, 0);

    // Picture, ring, name and level hang under one header, so that destroying it takes them off a
    // stacked card together. It sits 460 / 2 - 56 = 174 above the card's centre.
    GameObject* header = Child(o, "CardHeader", {0, PLATE_SIZE.y / 2 - 56});
    card->ProfileIcon = Sprite(header, "ProfileIcon", SocialIdentity::DEFAULT_PICTURE, {-82, 0}, {76, 76}, 2);
    Sprite(header, "ProfileRing", VersusArt::RING, {-82, 0}, {88, 88}, 3);
    UiLabel* nameLabel = Label(header, "NameLabel", {42, 14}, {160, 36}, 30, 3, NAME_COLOR, 2);
    UiLabel* levelLabel = Label(header, "LevelLabel", {42, -20}, {160, 28}, 22, 3, LEVEL_COLOR, 2);
    card->NameLabel = nameLabel;
    card->LevelLabel = levelLabel;
    card->FirstGroupFirst = header;

    // The veil dims a card of the stack under the main card.
    UiSprite* veil = Sprite(o, "CardVeil", nullptr, {}, PLATE_SIZE - Vector2{16, 16}, 0, Color(0, 0, 0, 0.35f));
    card->FirstGroupSecond = veil->gameObject();
    card->EggCardPlace = Child(o, "EggCardPlace", {0, -48});
    return card;
}

VersusMainHandler* Build(GameObject* parent) {
    EggCardArt::Register();
    VersusArt::Register();
    AvatarArt::RegisterDefault();

    GameObject* root = parent ? Child(parent, "VersusRoot") : GameObject::Create("VersusRoot");
    // The link wakes with its fields set: build the tree inactive.
    root->SetActive(false);
    if (!UiRoot::Of(root)) root->AddComponent<UiRoot>();
    auto* link = root->AddComponent<FightSearcherLink>();

    GameObject* screen = Child(root, "VersusPanel");
    screen->AddComponent<UiPanel>()->depth = SCREEN_DEPTH;
    auto* h = screen->AddComponent<VersusMainHandler>();
    link->VersusHandleL = h;

    UiSprite* backdrop = Sprite(screen, "VersusBackdrop", VersusArt::BACKDROP, {}, BACKDROP_SIZE, 0);
    backdrop->gameObject()->AddComponent<UiCollider>();

    GameObject* top = Child(screen, "VersusTop");
    auto* anchor = top->AddComponent<UiAnchor>();
    anchor->side = UiAnchor::Side::Top;
    anchor->offset = {0, -46};
    UiLabel* title = Label(top, "VersusTitle", {}, {640, 56}, 44, 4, TITLE_COLOR, 3);
    title->SetKey(VersusMainHandler::FINDING_KEY);
    h->TitleLabel = title;

    GameObject* playerSide = Child(screen, "PlayerSide", {-SIDE_X, SIDE_Y});
    h->EntranceTweens.push_back(Ref<UiTweener>(SlideIn(playerSide, {-ENTRANCE_FROM_X, SIDE_Y, 0})));
    h->PlayerCard = MakeCard(playerSide, "PlayerCard", {}, SCREEN_DEPTH + 1);

    GameObject* enemySide = Child(screen, "EnemySide", {SIDE_X, SIDE_Y});
    h->EntranceTweens.push_back(Ref<UiTweener>(SlideIn(enemySide, {ENTRANCE_FROM_X, SIDE_Y, 0})));
    h->EnemyCardPlace = Child(enemySide, "EnemyCardPlace");

    GameObject* badge = Child(screen, "VersusBadge", {0, 40});
    // The badge lies above the opponent cards: its panel is at 210 + 200 = 410, the main card's at
    // 210 + 100 = 310.
    badge->AddComponent<UiPanel>()->depth = SCREEN_DEPTH + 2 * VersusMainHandler::MAIN_CARD_DEPTH;
    Sprite(badge, "VersusBadgePicture", VersusArt::BADGE, {}, {150, 150}, 0);
    Label(badge, "VersusBadgeLabel", {0, 2}, {120, 80}, 64, 1, Color::White(), 4)->SetText("VS");
    auto* pop = badge->AddComponent<UiTweenScale>();
    pop->from = {0, 0, 1};
    pop->to = {1, 1, 1};
    pop->duration = ENTRANCE_SECONDS;
    // The sides arrive at 0.5 s; with this delay the badge is full size at 0.7 s. The race
    // pictures are its children and grow with it.
    pop->delay = 0.2f;
    pop->ease = Ease::OutBack;
    h->EntranceTweens.push_back(Ref<UiTweener>(pop));

    GameObject* races = Child(badge, "RacePictures");
    h->PlayerRaceSprite = Sprite(races, "PlayerRaceSprite", nullptr, {-RACE_X, RACE_Y}, {RACE_SIZE, RACE_SIZE}, 2);
    Sprite(races, "PlayerRaceRing", VersusArt::RING, {-RACE_X, RACE_Y}, {RACE_SIZE + 12, RACE_SIZE + 12}, 3);
    UiSprite* enemyRace = Sprite(races, "EnemyRaceSprite", nullptr, {RACE_X, RACE_Y}, {RACE_SIZE, RACE_SIZE}, 2);
    // This ring is a child of its picture, unlike the player's, so hiding the picture until the
    // opponent is known hides the ring as well.
    Sprite(enemyRace->gameObject(), "EnemyRaceRing", VersusArt::RING, {}, {RACE_SIZE + 12, RACE_SIZE + 12}, 3);
    h->EnemyRaceSprite = enemyRace;

    GameObject* endless = Child(enemySide, "EndlessRaces");
    endless->AddComponent<UiPanel>()->depth = SCREEN_DEPTH + 1;
    Sprite(endless, "EndlessPlate", VersusArt::PLATE, {}, PLATE_SIZE, 0);
    Label(endless, "EndlessTitle", {0, PLATE_SIZE.y / 2 - 52}, {240, 44}, 32, 2, TITLE_COLOR, 2)
        ->SetKey(VersusMainHandler::ENDLESS_KEY);
    // Two columns of four, filled row by row, with j / 2 as the row: j = 5 is in the right column
    // of row 2, at x 56 and y 110 - 2 * 96 = -82.
    for (int j = 0; j < 8; ++j) {
        const Vector2 at{(j % 2 == 0 ? -0.5f : 0.5f) * ENDLESS_STEP_X, 110 - ENDLESS_STEP_Y * static_cast<float>(j / 2)};
        h->EndlessRaceImages.push_back(
            Ref<UiSprite>(Sprite(endless, "EndlessRace" + std::to_string(j), nullptr, at, {88, 88}, 1)));
    }
    h->EndlessRaces = endless;
    endless->SetActive(false);

    UiLabel* counter = Label(screen, "MultiCounterLabel", {0, -330}, {300, 40}, 30, 4, Color::White(), 2);
    h->MultiCounterLabel = counter;

    // The screen is switched off before the root is switched on, so waking the tree does not start
    // an opening; that waits until the screen itself is activated.
    screen->SetActive(false);
    root->SetActive(true);
    return h;
}

}  // namespace

VersusMainHandler* AddTo(GameObject* menuCanvasRoot) { return Build(menuCanvasRoot); }

VersusMainHandler* OpenFresh() {
    VersusMainHandler* h = Build(nullptr);
    h->gameObject()->SetActive(true);
    return h;
}

VersusCardHandler* AddEnemyCard(VersusMainHandler* screen, int depth) {
    GameObject* place = screen->EnemyCardPlace.get();
    // Counts the stacked cards from 0, the first having depth 42. Index 0 lies at (-16, 0) turned
    // by -4 degrees, index 1 at (0, -8) by 4, index 2 at (16, 0) by -4, and the pattern repeats
    // after six cards. The main card does not use the index.
    const int index = depth - VersusMainHandler::FIRST_ENEMY_CARD_INDEX - 1;
    const bool isMain = depth == VersusMainHandler::MAIN_CARD_DEPTH;
    // The cards shown before lie in a loose pile under the main card.
    const Vector2 at = isMain ? Vector2{} : Vector2{static_cast<float>(index % 3 - 1) * 16.f, -8.f * static_cast<float>(index % 2)};
    VersusCardHandler* card = MakeCard(place, isMain ? "EnemyCardMain" : "EnemyCard" + std::to_string(depth), at,
                                       SCREEN_DEPTH + depth);
    if (!isMain) card->gameObject()->transform.SetLocalEulerAngles({0, 0, index % 2 ? 4.f : -4.f});
    return card;
}

}  // namespace kav::VersusLayout
