// The race card: everything hangs from the card's root so the carousel can
// move, scale and pool it as one. The body holds what the opening animation
// carries aside; the large portrait slides out on its own.

#include "menus/RaceCardLayout.h"

#include "menus/CurrencyIconArt.h"
#include "menus/CoolDownClicked.h"
#include "menus/DragPanelScaler.h"
#include "menus/EndGameArt.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/RaceCard.h"
#include "menus/RaceCardArt.h"
#include "menus/SnapPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCollider.h"
#include "platform/ui/UiDragScrollView.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StorePalette.h"

namespace kav::RaceCardLayout {

namespace {

using namespace PopUpWidgets;

// The card is centred on its root, so its bottom edge lies at −460 / 2 = −230.
constexpr float BOTTOM = -CARD_HEIGHT / 2;
// The portrait spans y −76 to 160: it ends just under the ribbon, whose lower edge is at 161, and
// stays clear of the locked bar, whose top is at −112.
constexpr float PORTRAIT_Y = 42, PORTRAIT_SIZE = 236;
constexpr float RIBBON_Y = 196;
constexpr float BAR_Y = -170, BAR_WIDTH = 276, BAR_HEIGHT = 60;
// The tab's place lies inside the card, so that closed (−34) the tab is
// hidden behind the board and open (−90) its lower strip shows.
constexpr float TAB_PLACE_Y = BOTTOM + 94, TAB_WIDTH = 200, TAB_HEIGHT = 120;
// With the tab open its centre is at −136 − 90 = −226 and its lower edge at −286, so 56 units show
// below the board; −32 puts the icon at −258, the middle of that strip.
constexpr float TAB_STRIP_Y = -32;
// Above every widget of the card and its egg card, so a tap on the card is
// the card's; the open cool-down tab lies outside the card.
constexpr int CARD_COLLIDER_DEPTH = 50;

const Color RIBBON_COLOR = MenuPalette::Gold;
const Color NAME_COLOR = Color::White();
const Color CHOOSE_COLOR = Color::Bytes(86, 190, 72);
const Color BUY_COLOR = Color::Bytes(40, 52, 96);
const Color LOCKED_COLOR = Color::Bytes(24, 28, 52);
const Color UNLOCK_COLOR = MenuPalette::Gold;
const Color TAB_COLOR = Color::Bytes(52, 150, 230);
const Color DARK_TEXT = Color::Bytes(40, 40, 60);

// A Label with the card's usual outline as default; it returns the label so that callers can chain
// SetKey or change the pivot.
UiLabel* Line(GameObject* parent, const std::string& name, Vector2 at, Vector2 box, float size, int depth,
              Color color, float outline = 2.5f) {
    return Label(parent, name, at, box, size, depth, color, outline);
}

// The three bars overlap at the bottom of the board and none is hidden here. RaceCard gets a
// handle to each so that it can show the one that fits the race's status.
void BuildBars(RaceCard* card, GameObject* body) {
    UiSprite* choose = Sprite(body, "EggSelectPart", EndGameArt::ROW, {0, BAR_Y}, {BAR_WIDTH, BAR_HEIGHT}, 4,
                              CHOOSE_COLOR);
    // The caption is the same for every race, so it takes its text from a key and the card keeps
    // no handle to it.
    Line(choose->gameObject(), "ChooseEggLabel", {0, 2}, {BAR_WIDTH - 30, 44}, 30, 5, Color::White())
        ->SetKey("RaceCardChooseEgg");
    card->EggSelectPart = choose->gameObject();

    UiSprite* buy = Sprite(body, "BuyBar", EndGameArt::ROW, {0, BAR_Y}, {BAR_WIDTH, BAR_HEIGHT}, 4, BUY_COLOR);
    card->PriceGoldIcon = Sprite(buy->gameObject(), "PriceGoldIcon", CurrencyIconArt::COIN, {-100, 0}, {46, 46}, 5);
    UiLabel* price = Line(buy->gameObject(), "PriceLabel", {RaceCard::PRICE_LABEL_X, 2}, {180, 46}, 38, 5,
                          StorePalette::GoldFontColor, 3);
    // Pivoting on the right edge pins the end of the price at x 123, 15 units inside the bar's
    // edge at 138, so longer prices grow left towards the coin.
    price->pivot = {1, 0.5f};
    card->PriceLabel = price;
    card->BuyBar = buy->gameObject();

    // Holds two rows, so it is taller than the other bars and raised by 10: it spans −208 to −112,
    // with the level text above its centre and the unlock plate below.
    UiSprite* locked = Sprite(body, "LockedBar", EndGameArt::ROW, {0, BAR_Y + 10}, {BAR_WIDTH, 96}, 4, LOCKED_COLOR);
    card->LevelNeededLabel = Line(locked->gameObject(), "LevelNeededLabel", {0, 22}, {BAR_WIDTH - 30, 36}, 28, 5,
                                  Color::White());
    UiSprite* unlock = Sprite(locked->gameObject(), "UnlockNow", EndGameArt::ROW, {0, -20}, {210, 40}, 5,
                              UNLOCK_COLOR);
    card->unlockNowText = Line(unlock->gameObject(), "unlockNowText", {0, 1}, {190, 32}, 26, 6, DARK_TEXT, 0);
    card->LockedBar = locked->gameObject();
}

// The tab is drawn at depth 0, under the board's 1, which is what hides it when closed. The place
// object gives it a fixed origin, so sliding changes just the tab's local y, and as a child of the
// body it moves along with the card.
void BuildCoolDownTab(RaceCard* card, GameObject* body) {
    GameObject* place = Child(body, "CoolDownTabPlace", {0, TAB_PLACE_Y});
    UiSprite* tab = Sprite(place, "card1Energy", RaceCardArt::TAB, {0, RaceCard::BackButtonCloseY},
                           {TAB_WIDTH, TAB_HEIGHT}, 0, TAB_COLOR);
    GameObject* tabObject = tab->gameObject();
    auto* button = tabObject->AddComponent<UiButton>();
    tabObject->AddComponent<CoolDownClicked>();
    // The tab is built closed, so its collider starts off. The result is used unchecked: the
    // collider must exist once the components above are added.
    tabObject->GetComponent<UiCollider>()->SetEnabled(false);
    Sprite(tabObject, "CoolDownEnergyIcon", CurrencyIconArt::ENERGY, {-66, TAB_STRIP_Y}, {40, 40}, 1);
    UiLabel* price = Line(tabObject, "CleanUpPriceLabel", {-40, TAB_STRIP_Y + 1}, {44, 38}, 32, 1,
                          StorePalette::EnergyFontColor);
    // Pivoting on the left edge starts the price at −40, 6 units right of the energy icon,
    // whatever its length.
    price->pivot = {0, 0.5f};
    Line(tabObject, "CoolDownCaption", {38, TAB_STRIP_Y + 1}, {100, 32}, 24, 1, Color::White())
        ->SetKey("RaceCardCoolDown");
    card->card1Energy = tabObject;
    card->CleanUpPriceLabel = price;
    card->CoolDownButton = button;
}

}  // namespace

GameObject* Build() {
    RaceCardArt::Register();
    EndGameArt::Register();
    CurrencyIconArt::Register();
    GameObject* root = GameObject::Create("RaceCard");
    auto* collider = root->AddComponent<UiCollider>();
    // The root has no widget to take a size from, so the tap area is set by hand to the whole
    // card.
    collider->fitWidget = false;
    collider->size = {CARD_WIDTH, CARD_HEIGHT};
    collider->depth = CARD_COLLIDER_DEPTH;
    auto* card = root->AddComponent<RaceCard>();
    card->CardCollider = collider;

    GameObject* body = Child(root, "CardBody");
    card->CardBody = body;
    UiSprite* background = Sprite(body, "CardBackground", RaceCard::BACKGROUND_CLEAR, {0, 0},
                                  {CARD_WIDTH, CARD_HEIGHT}, 1);
    card->CardBackground = background;

    // Hangs from the root, not the body, so that moving the body aside leaves it behind. It has no
    // picture until a race is shown.
    UiSprite* portrait = Sprite(root, "Portrait", nullptr, {0, PORTRAIT_Y}, {PORTRAIT_SIZE, PORTRAIT_SIZE}, 3);
    card->Portrait = portrait;
    // Shares the portrait's centre and parent; the shade and padlock at depths 4 and 5 cover the
    // portrait at 3, and this one object switches both.
    GameObject* lockedPortrait = Child(root, "LockedPortrait", {0, PORTRAIT_Y});
    Sprite(lockedPortrait, "LockedShade", RaceCardArt::DISC, {}, {PORTRAIT_SIZE * 0.96f, PORTRAIT_SIZE * 0.96f}, 4,
           Color(0.05f, 0.06f, 0.12f, 0.72f));
    Sprite(lockedPortrait, "LockIcon", RaceCardArt::LOCK, {0, -4}, {80, 94}, 5);
    card->LockedPortrait = lockedPortrait;

    UiSprite* ribbon = Sprite(body, "NameObject", RaceCardArt::RIBBON, {0, RIBBON_Y}, {310, 70}, 6, RIBBON_COLOR);
    card->NameObject = ribbon->gameObject();
    card->NameLabel = Line(ribbon->gameObject(), "NameLabel", {26, 4}, {196, 46}, 36, 7, NAME_COLOR, 3);

    GameObject* photo = Child(body, "Photo", {-112, RIBBON_Y + 4});
    card->MiniPortrait = Sprite(photo, "MiniPortrait", nullptr, {}, {78, 78}, 8);
    // The ring's hole has a radius of 0.42 × 90 = 37.8, just under the photo's half width of 39,
    // so no gap shows between them.
    Sprite(photo, "PhotoRing", RaceCardArt::RING, {}, {90, 90}, 9, MenuPalette::Gold);
    card->Photo = photo;

    BuildBars(card, body);
    card->EggGuyCardLoadingPlace = Child(body, "EggGuyCardLoadingPlace", {0, -6});
    BuildCoolDownTab(card, body);

    auto* button = root->AddComponent<UiButton>();
    // The root draws nothing itself, so the button's tween is pointed at the board.
    button->tweenTarget = background;
    root->AddComponent<UiDragScrollView>();
    card->snapPanel = root->AddComponent<SnapPanel>();
    auto* scaler = root->AddComponent<DragPanelScaler>();
    scaler->CoolCardOpenPos = {0, RaceCard::BackButtonOpenY, 0};
    // Needs BuildCoolDownTab to have run, as it sets card1Energy.
    scaler->CoolDownButtonCollider = card->card1Energy->GetComponent<UiCollider>();
    const Vector3 tabClosed{0, RaceCard::BackButtonCloseY, 0};
    const Vector3 ribbonAt{0, RIBBON_Y, 0}, photoAt = photo->transform.localPosition();
    // In each entry the second position, with 0 as its number, is where the object was built; the
    // first is the shifted one, such as the photo's (−88, 170) against (−112, 200). The tab has
    // the same position twice, its open place being given by CoolCardOpenPos.
    scaler->cards = {
        {card->card1Energy, tabClosed, tabClosed, 0, 0},
        {card->NameObject, ribbonAt + Vector3{0, -26, 0}, ribbonAt, -5, 0},
        {card->Photo, photoAt + Vector3{24, -30, 0}, photoAt, -25, 0},
    };
    card->dragPanelScaler = scaler;
    card->sound = root->AddComponent<AudioSource>();
    return root;
}

// The builder runs later, whenever a card is made, so it captures the egg card template by value;
// the caller's may be gone by then. The name must stay equal to RaceSelectionLayout's
// RACE_CARD_TEMPLATE.
Template MakeTemplate(const Template& eggCard) {
    return Template{"RaceCardPref", [eggCard] {
                        GameObject* root = Build();
                        root->GetComponent<RaceCard>()->EggGuyCardTemplate = eggCard;
                        return root;
                    }};
}

}  // namespace kav::RaceCardLayout
