/*
 * Builds the widget trees of the objective card and the level-up card and stores the widgets in
 * the fields of each card's filler, which later writes the changing texts and pictures. Only fixed
 * captions get their text here, by localization key. Positions are offsets from the card's centre
 * with y up, so w / 2 and h / 2 are its right and top edges. The picture sets are registered
 * before the first sprite that names them.
 */
#include "menus/ObjectiveCardLayout.h"

#include "menus/CurrencyIconArt.h"
#include "menus/MenuPalette.h"
#include "menus/MissionCardFiller.h"
#include "menus/ObjectiveCardArt.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/PopUpWidgets.h"
#include "menus/YesNoArt.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

namespace kav::ObjectiveCardLayout {

namespace {

using PopUpWidgets::Child;
using PopUpWidgets::Label;
using PopUpWidgets::Sprite;

constexpr Color INK = Color::Bytes(52, 40, 30);
constexpr Color SOFT_INK = Color::Bytes(110, 92, 70);
constexpr Color SKIP_GREEN = Color::Bytes(84, 178, 90);

// A negative depth puts the new panel one above the parent's: a parent on depth 4 gives 5. Without
// a parent, or without a panel found for it, the depth is 1. The lookup starts at the parent, so
// it does not meet the panel just added.
GameObject* PanelChild(GameObject* parent, const std::string& name, Vector2 at, int depth) {
    GameObject* o = Child(parent, name, at);
    auto* panel = o->AddComponent<UiPanel>();
    const UiPanel* below = parent ? UiPanel::Of(parent) : nullptr;
    panel->depth = depth >= 0 ? depth : (below ? below->depth + 1 : 1);
    return o;
}

}  // namespace

// Everything that must vanish for the finished-daily placeholder hangs under the "Around" object;
// the plate, both countdowns and the ribbon hang on the card itself. A new widget has to go under
// the right one of the two, since the filler hides that group with a single switch.
ObjectiveCardFiller* Build(GameObject* parent, Vector2 at, const std::string& name, int depth) {
    ObjectiveCardArt::Register();
    CurrencyIconArt::Register();
    GameObject* card = PanelChild(parent, name, at, depth);
    auto* filler = card->AddComponent<ObjectiveCardFiller>();
    const float w = CARD_SIZE.x, h = CARD_SIZE.y;
    Sprite(card, name + "Plate", ObjectiveCardArt::PLATE, {}, CARD_SIZE, 0);

    // The objective's own parts, hidden while the placeholder shows.
    GameObject* around = Child(card, name + "Around");
    filler->AroundThingsForDaily = around;
    // With the pivot moved to the left edge, x is where the text starts: -210 + 20 = -190. At 270
    // wide it ends at 80, just short of the skip button, whose left edge is at 210 - 72 - 56 = 82.
    UiLabel* description =
        Label(around, name + "Description", {-w / 2 + 20, 22}, {270, 58}, 20, 2, INK);
    description->maxWidth = 270;
    description->pivot = {0, 0.5f};
    filler->Objective_Description = description;
    UiLabel* progress = Label(around, name + "Progress", {-w / 2 + 20, -18}, {260, 22}, 18, 2, SOFT_INK);
    progress->pivot = {0, 0.5f};
    filler->Objective_Progress = progress;

    // The coin is only the starting picture; SetObjective picks coin or energy at each fill.
    filler->Objective_RewardImage = Sprite(around, name + "RewardImage", CurrencyIconArt::COIN, {w / 2 - 100, 18},
                                           {34, 34}, 2);
    UiLabel* reward = Label(around, name + "Reward", {w / 2 - 46, 18}, {70, 30}, 24, 2, MenuPalette::Gold, 2);
    filler->Objective_Reward = reward;
    UiLabel* caption = Label(around, name + "RewardLabel", {w / 2 - 70, 44}, {120, 18}, 15, 2, SOFT_INK, 1.5f);
    caption->SetKey("ObjectiveReward");
    filler->Objective_RewardLabel = caption;

    UiButton* skip = PopUpWidgets::Button(around, name + "SkipButton", ObjectiveCardArt::SKIP, {w / 2 - 72, -28},
                                          {112, 46}, 2, SKIP_GREEN);
    // Shifted 12 to the left of the button's centre to leave room for the fast-forward mark
    // painted on the right of the pill.
    UiLabel* skipLabel = Label(skip->gameObject(), name + "SkipLabel", {-12, 1}, {70, 30}, 18, 3, Color::White(), 2);
    skipLabel->SetKey("SkipObjective");
    skip->onClick.Subscribe(filler, &ObjectiveCardFiller::ObjectiveSkipButtonClick);
    filler->ObjectiveSkipButton = skip;

    UiLabel* countdown = Label(card, name + "CountDown", {-w / 2 + 20, -h / 2 + 16}, {260, 20}, 15, 2,
                               Color::Bytes(40, 120, 60));
    countdown->pivot = {0, 0.5f};
    countdown->gameObject()->SetActive(false);
    filler->CountDownLabel = countdown;

    // The caption is a child of the big countdown, so one switch on the countdown shows or hides
    // both.
    UiLabel* big = Label(card, name + "CountDownBig", {0, -10}, {360, 44}, 36, 2, INK);
    big->gameObject()->SetActive(false);
    filler->CountDownLabelBig = big;
    UiLabel* bigCaption = Label(big->gameObject(), name + "CountDownBigCaption", {0, 38}, {360, 24}, 18, 2,
                                SOFT_INK);
    bigCaption->SetKey("NextDailyIn");

    // Its centre lies at 59 + 6 = 65, above the plate's top edge at 59, so the ribbon sticks out
    // over the card. Depths 4 and 5 keep it and its text over the card's other widgets, which stop
    // at 3.
    GameObject* ribbon = Sprite(card, name + "NewLabel", ObjectiveCardArt::RIBBON, {40, h / 2 + 6},
                                {80, 34}, 4)->gameObject();
    Label(ribbon, name + "NewText", {0, 2}, {70, 26}, 18, 5, Color::White(), 1.5f)->SetKey("NewObjective");
    ribbon->SetActive(false);
    filler->NewLabel = ribbon;
    return filler;
}

// The filler sits on the card object and also keeps it in its Card field. Widget names are fixed
// here, unlike those of the objective cards, which carry the card's name in front.
MissionCardFiller* BuildLevelUpCard(GameObject* parent, float x, int depth) {
    ObjectiveCardArt::Register();
    CurrencyIconArt::Register();
    YesNoArt::Register();
    GameObject* card = PanelChild(parent, "LevelUpCard", {x, MissionCardFiller::CloseY}, depth);
    auto* filler = card->AddComponent<MissionCardFiller>();
    filler->Card = card;
    const float w = LEVEL_UP_SIZE.x, h = LEVEL_UP_SIZE.y;

    // One white band picture serves twice under the filler's BlueColor: full size behind
    // everything, and as a 360 by 50 strip centred 30 below the top edge.
    filler->BackGroundMain = Sprite(card, "LevelUpBackGround", ObjectiveCardArt::BAND, {0, 0}, LEVEL_UP_SIZE, 0,
                                    filler->BlueColor);
    filler->BackGroundTop = Sprite(card, "LevelUpBackGroundTop", ObjectiveCardArt::BAND, {0, h / 2 - 30},
                                   {w - 40, 50}, 1, filler->BlueColor);
    UiLabel* achieved = Label(card, "LevelUpAchieved", {0, h / 2 - 28}, {w - 60, 40}, 30, 3, MenuPalette::Gold, 3);
    achieved->SetKey(MissionCardFiller::ACHIEVED_KEY);
    filler->AchievedLabel = achieved;

    UiLabel* main = Label(card, "LevelUpMainLabel", {0, 30}, {w - 50, 80}, 22, 3, Color::White(), 2);
    main->maxWidth = w - 50;
    filler->MainLabel = main;
    UiLabel* award = Label(card, "LevelUpAwardLabel", {-70, -38}, {140, 28}, 20, 3, MenuPalette::Gold, 2);
    award->SetKey(MissionCardFiller::AWARD_KEY);
    filler->AwardLabel = award;
    filler->AwardTexture = Sprite(card, "LevelUpAwardIcon", CurrencyIconArt::COIN, {30, -38}, {42, 42}, 3);
    filler->AwardAmonthLabel = Label(card, "LevelUpAwardAmount", {100, -38}, {100, 34}, 28, 3, MenuPalette::Gold, 2);

    // Hidden by its own switch as well as by the card's. Activating the card later leaves the
    // button hidden until it is activated itself.
    UiButton* ok = PopUpWidgets::Button(card, "LevelUpOkButton", YesNoArt::BUTTON, {0, -h / 2 + 36}, {140, 56}, 3,
                                        SKIP_GREEN);
    Label(ok->gameObject(), "LevelUpOkLabel", {0, 3}, {110, 36}, 24, 4, Color::White(), 2)
        ->SetKey(MissionCardFiller::OK_KEY);
    ok->onClick.Subscribe(filler, &MissionCardFiller::OkClicked);
    ok->gameObject()->SetActive(false);
    filler->OkButton = ok;

    card->SetActive(false);
    return filler;
}

}  // namespace kav::ObjectiveCardLayout
