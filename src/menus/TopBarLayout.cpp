#include "menus/TopBarLayout.h"

#include "core/SocialIdentity.h"
#include "services/FacebookInfoGuiHandle.h"

#include <array>
#include <memory>
#include <string>

#include "menus/CurrencyIconArt.h"
#include "menus/EndGameArt.h"
#include "menus/LeaderBoardMiniHandler.h"
#include "menus/MenuArt.h"
#include "menus/MenuPalette.h"
#include "menus/MissionCardFiller.h"
#include "menus/ObjectiveCardFiller.h"
#include "menus/ObjectiveCardLayout.h"
#include "menus/PopUpWidgets.h"
#include "menus/TopBarGuiHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Template.h"
#include "platform/ui/UiAnchor.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSprite.h"

namespace kav::TopBarLayout {

namespace {

using PopUpWidgets::Button;
using PopUpWidgets::Child;
using PopUpWidgets::Label;
using PopUpWidgets::Sprite;

// Distances from the top-left corner, in virtual pixels: the row clears the
// corner button and, on a 4:3 screen, ends before the settings buttons.
constexpr float ROW_Y = -50;
constexpr float PLATE_X = 195, PLATE_W = 160;
// What the picture on the plate's left end covers of it.
constexpr float PICTURE_ROOM = 30;
constexpr float GOLD_X = 338, GOLD_W = 116;
constexpr float ENERGY_X = 446, ENERGY_W = 92;
constexpr float PILL_H = 54;
// The tab frame: the closed tab's button lies just under the row.
constexpr float TAB_X = 380, TAB_FRAME_Y = -450.4f;
constexpr float TAB_W = 220, TAB_H = 54;
constexpr float CARD_STEP = ObjectiveCardLayout::CARD_SIZE.y + 10, FIRST_CARD_Y = 95;
// The board ends above the button, so the closed tab shows only the button.
constexpr float BOARD_BOTTOM = 30;
// Where the tab is cut: nothing of it shows over the row.
constexpr float TAB_CLIP_FROM_TOP = -92;
// The closed badge hides behind the profile plate.
constexpr float BADGE_X = 190, BADGE_FRAME_Y = -95;
// The canvas centre, seen from the top edge.
constexpr float CENTRE_Y = -384;

// Opaque: the closed leaderboard badge hides behind the profile plate.
constexpr Color PILL_COLOR = Color::Bytes(24, 30, 58);
constexpr Color TAB_COLOR = Color::Bytes(92, 108, 190);

GameObject* AnchoredTopLeft(GameObject* parent, const std::string& name, Vector2 offset) {
    GameObject* o = Child(parent, name);
    auto* anchor = o->AddComponent<UiAnchor>();
    anchor->side = UiAnchor::Side::TopLeft;
    anchor->offset = offset;
    return o;
}

/// A counter pill: currency icon on the left, the number right of it. The
/// icon's object is where the coins of that currency fly.
UiButton* Counter(GameObject* row, const char* name, const char* icon, float x, float width, Ref<UiLabel>& count,
                  Ref<GameObject>& flyPoint, const std::string& countName) {
    UiButton* pill = Button(row, name, EndGameArt::BUTTON, {x, 0}, {width, PILL_H}, 2, PILL_COLOR);
    GameObject* o = pill->gameObject();
    UiSprite* coin = Sprite(o, std::string(name) + "Icon", icon, {-width / 2 + 24, 0}, {42, 42}, 3);
    flyPoint = coin->gameObject();
    UiLabel* label = Label(o, countName, {18, 1}, {width - 56, 36}, 28, 3, Color::White(), 2);
    count = label;
    // The plus says the counter opens the store.
    UiSprite* plus = Sprite(o, std::string(name) + "Plus", MenuArt::ROUND_BUTTON, {width / 2 - 4, -PILL_H / 2 + 6},
                            {24, 24}, 4, Color::Bytes(86, 190, 72));
    Label(plus->gameObject(), std::string(name) + "PlusGlyph", {0, 1}, {18, 18}, 20, 5, Color::White())->SetText("+");
    return pill;
}

void ProfileRow(GameObject* bar, TopBarGuiHandler& h) {
    GameObject* row = AnchoredTopLeft(bar, "TopBarRow", {0, ROW_Y});
    UiSprite* plate = Sprite(row, "ProfilePlate", EndGameArt::BUTTON, {PLATE_X, 0}, {PLATE_W, 64}, 2, PILL_COLOR);
    GameObject* p = plate->gameObject();
    // The player's picture rides on the plate's left end.
    Sprite(p, "ProfilePicture", SocialIdentity::DEFAULT_PICTURE, {-PLATE_W / 2, 0}, {60, 60}, 4)
        ->gameObject()
        ->AddComponent<FacebookInfoGuiHandle>();
    h.Name = Label(p, "Name", {PICTURE_ROOM / 2, 12}, {PLATE_W - 20 - PICTURE_ROOM, 28}, 24, 3, Color::White(), 2);
    h.Level = Label(p, "Level", {PICTURE_ROOM / 2, -15}, {PLATE_W - 20 - PICTURE_ROOM, 24}, 22, 3, MenuPalette::Gold, 2);
    h.CoinButton = Counter(row, "CoinButton", CurrencyIconArt::COIN, GOLD_X, GOLD_W, h.Gold_Count, h.GoldFlyEndPosL,
                           "Gold_Count");
    h.EnergyButton = Counter(row, "EnergyButton", CurrencyIconArt::ENERGY, ENERGY_X, ENERGY_W, h.Energy_Count,
                             h.EnergyFlyEndPosL, "Energy_Count");
}

void ObjectivesTab(GameObject* bar, TopBarGuiHandler& h) {
    UiSprite* shadow = Sprite(bar, "ObjBackGroundShadow", nullptr, {0, CENTRE_Y}, {6000, 3000}, 0, Color(0, 0, 0, 0.5f));
    h.ObjBackGroundShadow = shadow->gameObject()->AddComponent<UiButton>();
    shadow->gameObject()->SetActive(false);

    GameObject* frame = AnchoredTopLeft(bar, "ObjectivesFrame", {TAB_X, TAB_FRAME_Y});
    auto* clip = frame->AddComponent<UiPanel>();
    clip->depth = BAR_DEPTH + 1;
    clip->clipping = true;
    clip->clipSize = {6000, 3000};
    clip->clipCenter = {0, -TAB_FRAME_Y + TAB_CLIP_FROM_TOP - 1500};

    UiButton* tab = Button(frame, "ObjectivesButton", EndGameArt::BUTTON, {0, TopBarGuiHandler::ObjectiveCloseY},
                           {TAB_W, TAB_H}, 3, TAB_COLOR);
    h.ObjectivesButton = tab;
    GameObject* t = tab->gameObject();
    Label(t, "ObjectivesButtonLabel", {-14, 2}, {TAB_W - 70, 34}, 26, 4, Color::White(), 2)->SetKey("TopBarObjectives");
    GameObject* arrow = Sprite(t, "ObjectivesButtonArrow", MenuArt::CHEVRON, {TAB_W / 2 - 30, 0}, {28, 28}, 4)
                            ->gameObject();
    arrow->transform.SetLocalEulerAngles({0, 0, -90});
    h.ObjectivesArrow = arrow;
    Sprite(t, "ObjectivesBoard", EndGameArt::PANEL, {0, BOARD_BOTTOM + (3 * CARD_STEP + 24) / 2}, {ObjectiveCardLayout::CARD_SIZE.x + 30, 3 * CARD_STEP + 24},
           1, MenuPalette::Navy);
    const std::array<Ref<GameObject>*, 3> slots{&h.ObjFiller3, &h.ObjFiller2, &h.ObjFiller1};
    for (size_t i = 0; i < slots.size(); ++i) {
        const std::string name = "ObjFiller" + std::to_string(3 - i);
        ObjectiveCardFiller* card = ObjectiveCardLayout::Build(t, {0, FIRST_CARD_Y + CARD_STEP * static_cast<float>(i)}, name);
        *slots[i] = card->gameObject();
    }
}

constexpr float MULTI_TIMER_X = 170;

void StartCountdown(GameObject* bar, TopBarGuiHandler& h) {
    // Right of the middle: on a 4:3 screen the middle is the gold and energy counters'.
    GameObject* timer = Child(bar, "MultiTimerObject", {MULTI_TIMER_X, TopBarGuiHandler::MultiButtonCloseY});
    UiSprite* pill = Sprite(timer, "MultiTimerPlate", EndGameArt::BUTTON, {0, 0}, {340, 58}, 6, PILL_COLOR);
    h.MultiTimerLabel = Label(pill->gameObject(), "MultiTimerLabel", {0, 1}, {310, 36}, 28, 7, Color::White(), 2);
    h.MultiTimerObject = timer;
    timer->SetActive(false);
}

void LeaderboardBadge(GameObject* bar) {
    GameObject* frame = AnchoredTopLeft(bar, "LeaderBoardFrame", {BADGE_X, BADGE_FRAME_Y});
    GameObject* badge = Child(frame, "LeaderBoardMini", {0, LeaderBoardMiniHandler::ClosePos});
    auto* mini = badge->AddComponent<LeaderBoardMiniHandler>();
    UiButton* b = Button(badge, "LeaderBoardMiniButton", EndGameArt::BUTTON, {}, {150, 52}, 1, PILL_COLOR);
    mini->BadgeButton = b;
    mini->GoldenIcon = Sprite(b->gameObject(), "GoldenIcon", MenuArt::BARS, {-46, 0}, {34, 34}, 2, MenuPalette::Gold);
    mini->LeaderBoardLabel = Label(b->gameObject(), "LeaderBoardLabel", {18, 1}, {88, 32}, 24, 2, Color::White(), 2);
}

}  // namespace

TopBarGuiHandler* Build(GameObject* parent) {
    EndGameArt::Register();
    MenuArt::Register();
    CurrencyIconArt::Register();
    GameObject* bar = parent ? Child(parent, "TopBar") : GameObject::Create("TopBar");
    bar->AddComponent<UiPanel>()->depth = BAR_DEPTH;
    auto* h = bar->AddComponent<TopBarGuiHandler>();
    LeaderboardBadge(bar);
    ObjectivesTab(bar, *h);
    ProfileRow(bar, *h);
    StartCountdown(bar, *h);
    // The level-up card's heights are from the canvas centre.
    GameObject* centre = Child(bar, "LevelUpFrame", {0, CENTRE_Y});
    centre->AddComponent<UiPanel>()->depth = BAR_DEPTH + 5;
    h->LevelUpCard = ObjectiveCardLayout::BuildLevelUpCard(centre)->gameObject();

    auto* pageTurn = bar->AddComponent<AudioSource>();
    pageTurn->SetClip("fx/page_turn");
    h->PageTurnSound = pageTurn;
    auto* voice = bar->AddComponent<AudioSource>();
    voice->SetClip("voice/tr/zamani_geldi");
    h->ZamaniGeldiClip = voice;
    return h;
}

void Register() {
    Resources::Register<Template>(TopBarGuiHandler::TEMPLATE_NAME, [] {
        return std::make_shared<Template>(
            Template{TopBarGuiHandler::TEMPLATE_NAME, [] { return Build(nullptr)->gameObject(); }});
    });
}

}  // namespace kav::TopBarLayout
