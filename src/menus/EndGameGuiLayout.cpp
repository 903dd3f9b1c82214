// The end-of-match screen's widget tree: the board over the fight with its
// title, the picture and the tired-egg group on the left, the reward rows and
// the total on the right, the share buttons under the picture, the two
// leaving buttons under the board and the gold counter at the top right.

#include "menus/CoinFlight.h"
#include "menus/CurrencyIconArt.h"
#include "menus/EndBoardLayout.h"
#include "menus/EndGameArt.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Resources.h"
#include "platform/render/RgbaImage.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

#include <string>

namespace kav {

namespace {

using namespace PopUpWidgets;

// ---- layout, virtual pixels (the canvas is 768 high and at least 1024 wide) ----
using namespace EndBoardLayout;
constexpr float PICTURE_X = -275, PICTURE_Y = 95;
// Measured from the panel's centre with y growing upward. The five rows sit at 185, 123, 61, -1
// and -63; a height of 52 in steps of 62 leaves gaps of 10.
constexpr float ROW_X = 115, ROW_WIDTH = 500, ROW_HEIGHT = 52, FIRST_ROW_Y = 185, ROW_STEP = 62;
// Relative to a row's own centre: the caption starts at -228, the price ends at 188 and the coin
// is centred on 216, so its 34 pixels begin at 199, clear of the price.
constexpr float CAPTION_X = -ROW_WIDTH / 2 + 22, PRICE_X = ROW_WIDTH / 2 - 62, ROW_COIN_X = ROW_WIDTH / 2 - 34;
// The strip's top edge is at -148 + 38 = -110, below the last row's bottom at -63 - 26 = -89. A
// sixth row or a larger step would run into it.
constexpr float TOTAL_Y = -148, TOTAL_HEIGHT = 76;
// The three share buttons stand at x -351, -275 and -199, 14 pixels apart edge to edge.
constexpr float SHARE_Y = -180, SHARE_SIZE = 62, SHARE_STEP = 76;

const Color TITLE_COLOR = MenuPalette::Gold;
const Color ROW_COLOR = Color::Bytes(70, 84, 140);
const Color TOTAL_COLOR = MenuPalette::Gold;
const Color CAPTION_COLOR = Color::White();
const Color PRICE_COLOR = Color::Bytes(255, 230, 130);
const Color DARK_TEXT = Color::Bytes(40, 40, 60);
const Color NEXT_COLOR = Color::Bytes(86, 190, 72);
const Color MENU_COLOR = Color::Bytes(66, 132, 222);
const Color FACEBOOK_COLOR = Color::Bytes(59, 89, 152);
const Color TWITTER_COLOR = Color::Bytes(29, 161, 242);
const Color VIDEO_COLOR = Color::Bytes(214, 60, 60);

// name is the stem of the widget names, so "Win" gives WinRow, WinLabel, WinPriceLabel and
// WinCoin; key is the caption's text key.
struct RowText {
    const char* name;
    const char* key;
};
// The order must match the rows of the payout, since GiveGoldWithShinyEffects pairs amounts and
// labels by index alone.
constexpr RowText ROWS[EndGamePayout::ROW_COUNT] = {
    {"Win", "EndGameWin"},       {"FirstHit", "EndGameFirstHit"},   {"Combo", "EndGameCombo"},
    {"Perfect", "EndGamePerfect"}, {"Collected", "EndGameCollected"},
};

// pivotX picks the edge pinned to the given point: 0 keeps the left edge still and 1 the right, so
// a growing number does not run into the coin beside it.
UiLabel* Aligned(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, float size, int depth,
                 Color color, float pivotX, float outline = 2) {
    UiLabel* l = Label(parent, name, at, box, size, depth, color, outline);
    l->pivot = {pivotX, 0.5f};
    return l;
}

// Created inactive; ShowButtons brings it up after the count. caption is an optional place to hand
// back the label, and null skips it.
UiButton* WideButton(GameObject* panel, const char* name, Vector2 at, Color color, const char* key,
                     Ref<UiLabel>* caption) {
    UiButton* b = Button(panel, name, EndGameArt::BUTTON, at, {BUTTON_WIDTH, BUTTON_HEIGHT}, 10, color);
    UiLabel* l = Label(b->gameObject(), std::string(name) + "Label", {0, 4}, {BUTTON_WIDTH - 40, 50}, 34, 11,
                       Color::White(), 3);
    l->SetKey(key);
    if (caption) *caption = Ref<UiLabel>(l);
    b->gameObject()->SetActive(false);
    return b;
}

UiButton* ShareButton(GameObject* panel, const char* name, float x, Color color, const char* glyph) {
    UiButton* b = Button(panel, name, EndGameArt::BADGE, {x, SHARE_Y}, {SHARE_SIZE, SHARE_SIZE}, 4, color);
    Label(b->gameObject(), std::string(name) + "Glyph", {0, 2}, {SHARE_SIZE - 16, SHARE_SIZE - 16}, 34, 5,
          Color::White())
        ->SetText(glyph);
    return b;
}

}  // namespace

// Called from Awake. The art is registered first because the preloads and sprites below ask for it
// by name, and the finished panel stays hidden until ShowEndGameScreen.
void EndGameGuiHandler::Build() {
    EndGameArt::Register();
    CurrencyIconArt::Register();
    // Painted while the fight runs, so the panel's first frame does not stall on them.
    for (const std::string& name : EndGameArt::Names()) Resources::LoadAsync<RgbaImage>(name);
    GameObject* panel = PopUpPanel(gameObject(), "EndGameRoot", "EndGamePanel", SCREEN_DEPTH);
    ModalBackdrop(panel, "EndGameBackdrop", 0.5f);
    EndGamePanel = panel;

    Sprite(panel, "EndGameBoard", EndGameArt::PANEL, {0, BOARD_Y}, {BOARD_WIDTH, BOARD_HEIGHT}, 1);
    TitleLabel = Label(panel, "EndGameTitle", {0, TITLE_Y}, {BOARD_WIDTH - 80, 60}, 50, 2, TITLE_COLOR, 3);

    // No texture yet: ShowPicture fills it in from the egg's race. It shares its spot with the
    // broken egg because one of the two is hidden.
    RacePicture = Sprite(panel, "RacePicture", nullptr, {PICTURE_X, PICTURE_Y}, {230, 230}, 3);
    EggPicture = Sprite(panel, "EggPicture", EndGameArt::CRACKED_EGG, {PICTURE_X, PICTURE_Y}, {176, 220}, 3);

    GameObject* tired = Child(panel, "EnergyNeededGroup", {PICTURE_X, -72});
    EnergyNeededText = Label(tired, "EnergyNeededText", {0, 26}, {250, 34}, 24, 4, Color::Bytes(255, 140, 110), 2);
    EnergyNeededText.get()->SetKey("EndGameTired");
    Sprite(tired, "EnergyNeededIcon", CurrencyIconArt::ENERGY, {-26, -16}, {44, 44}, 4);
    // Pinned at its left edge, 8 pixels right of the icon, which ends at -26 + 22 = -4.
    EnergyNeededToCoolLabel = Aligned(tired, "EnergyNeededToCoolLabel", {4, -16}, {90, 44}, 36, 4, Color::White(), 0);
    EnergyNeededGroup = tired;
    tired->SetActive(false);

    EveryplayButton = ShareButton(panel, "EveryplayButton", PICTURE_X - SHARE_STEP, VIDEO_COLOR, "\u25B6");
    FacebookButton = ShareButton(panel, "FacebookButton", PICTURE_X, FACEBOOK_COLOR, "f");
    TwitterButton = ShareButton(panel, "TwitterButton", PICTURE_X + SHARE_STEP, TWITTER_COLOR, "t");
    // Sits at y -180 + 46 = -134, so its 30 pixel label rests on the button's top edge at -149.
    GameObject* reward = Child(panel, "EveryplayRewardGroup", {PICTURE_X - SHARE_STEP, SHARE_Y + 46});
    Label(reward, "EveryplayRewardLabel", {}, {90, 30}, 24, 6, PRICE_COLOR, 2)
        ->SetText("+" + std::to_string(EVERYPLAY_REWARD));
    EveryplayRewardGroup = reward;
    reward->SetActive(false);

    // Each row's widgets go in the same index of Rows and PriceLabels, and the row stays hidden
    // until its turn in the count.
    for (int i = 0; i < EndGamePayout::ROW_COUNT; ++i) {
        const std::string name = ROWS[i].name;
        UiSprite* strip = Sprite(panel, name + "Row", EndGameArt::ROW,
                                 {ROW_X, FIRST_ROW_Y - ROW_STEP * static_cast<float>(i)}, {ROW_WIDTH, ROW_HEIGHT}, 2,
                                 ROW_COLOR);
        GameObject* row = strip->gameObject();
        Aligned(row, name + "Label", {CAPTION_X, 0}, {300, 40}, 28, 3, CAPTION_COLOR, 0)->SetKey(ROWS[i].key);
        PriceLabels[static_cast<std::size_t>(i)] =
            Aligned(row, name + "PriceLabel", {PRICE_X, 0}, {150, 40}, 30, 3, PRICE_COLOR, 1);
        Sprite(row, name + "Coin", CurrencyIconArt::COIN, {ROW_COIN_X, 0}, {34, 34}, 3);
        Rows[static_cast<std::size_t>(i)] = row;
        row->SetActive(false);
    }

    // The endless run's lines take the rows' place: races on the left, gold on the right.
    EndlessModeLabel = Label(panel, "EndlessModeLabel", {ROW_X + CAPTION_X, FIRST_ROW_Y + 20}, {300, 330}, 26, 3,
                             CAPTION_COLOR, 2);
    // Pinned at the top left, so lines added during the count grow downward from the first. The
    // amounts are pinned at the top right with the same height and text size, which keeps the two
    // columns level.
    EndlessModeLabel.get()->pivot = {0, 1};
    EndlessModeAmonthLabel = Label(panel, "EndlessModeAmonthLabel", {ROW_X + PRICE_X - 30, FIRST_ROW_Y + 20},
                                   {160, 330}, 26, 3, PRICE_COLOR, 2);
    EndlessModeAmonthLabel.get()->pivot = {1, 1};
    EndlessModeLabel.get()->gameObject()->SetActive(false);
    EndlessModeAmonthLabel.get()->gameObject()->SetActive(false);

    UiSprite* total = Sprite(panel, "TotalRow", EndGameArt::ROW, {ROW_X, TOTAL_Y}, {ROW_WIDTH, TOTAL_HEIGHT}, 2,
                             TOTAL_COLOR);
    Aligned(total->gameObject(), "TotalTitle", {CAPTION_X, 0}, {240, 50}, 38, 3, DARK_TEXT, 0, 0)->SetKey("EndGameTotal");
    TotalLabel = Aligned(total->gameObject(), "TotalLabel", {PRICE_X - 40, 0}, {220, 58}, 46, 3, DARK_TEXT, 1, 0);
    // Also the point the flying coins start from; hidden during the count and shown again by
    // FinishPayout.
    GoldPieceSprite = Sprite(total->gameObject(), "GoldPieceSprite", CurrencyIconArt::COIN, {ROW_COIN_X - 6, 0},
                             {56, 56}, 4);
    TotalRow = total->gameObject();
    TotalRow.get()->SetActive(false);

    MainMenuButton = WideButton(panel, "MainMenuButton", {-BUTTON_X, BUTTONS_Y}, MENU_COLOR, "EndGameMainMenu", nullptr);
    NextFightButton = WideButton(panel, "NextFightButton", {BUTTON_X, BUTTONS_Y}, NEXT_COLOR, "EndGameNextFight",
                                 &NextFightLabel);

    // Without a top bar the screen shows the gold at the canvas's top right.
    GameObject* counter = Child(panel, "GoldCounter");
    GoldCounter = counter;
    auto* anchor = counter->AddComponent<UiAnchor>();
    anchor->side = UiAnchor::Side::TopRight;
    // The number's box begins at -38 and is 170 wide, so it ends 132 right of this point, 18 short
    // of the canvas edge.
    anchor->offset = {-150, -44};
    GoldCounterCoin = Sprite(counter, "GoldCounterCoin", CurrencyIconArt::COIN, {-70, 0}, {52, 52}, 6);
    GoldCounterLabel = Aligned(counter, "GoldCounterLabel", {-38, 0}, {170, 48}, 38, 6, Color::White(), 0, 3);

    // The coins need a panel of their own, since its depth of 209 has to exceed the root panel's
    // 200.
    GameObject* flight = Child(panel, "CoinFlight");
    // The coins cross a top bar on their way to its counter.
    flight->AddComponent<UiPanel>()->depth = EndGameGuiHandler::COIN_FLIGHT_DEPTH;
    auto* coins = flight->AddComponent<CoinFlight>();
    coins->textureName = CurrencyIconArt::COIN;
    coins->depth = 20;
    coins->landingSound = gameObject()->AddComponent<AudioSource>();
    Coins = coins;

    panel->SetActive(false);
}

}  // namespace kav
