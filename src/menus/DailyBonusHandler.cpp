/*
 * Builds a hidden pop-up of five day cards once, in Awake, and from then on only restyles it and
 * switches it on and off. The store manager's event brings in a streak day, which goes to Show at
 * once or waits in pending_ until Update finds a screen that can take it. Show restyles the cards
 * from the day number and starts CloseLater; that timer and the close button both end in
 * CloseBonus. Outside Build the widgets are reached through Refs that are tested before use.
 */
#include "menus/DailyBonusHandler.h"

#include "core/GameClock.h"
#include "core/Localization.h"
#include "menus/CurrencyIconArt.h"
#include "menus/DailyBonusArt.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/TutorialManager.h"
#include "menus/YesNoHandle.h"
#include "store/StoreManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenScale.h"

#include <algorithm>
#include <string>

namespace kav {

bool DailyBonusHandler::DailyIsOpen = false;

namespace {

using PopUpWidgets::Child;
using PopUpWidgets::Label;
using PopUpWidgets::Sprite;

// ---- layout, virtual pixels (the canvas is 768 high and at least 1024 wide) ----
constexpr float BOARD_WIDTH = 960, BOARD_HEIGHT = 440;
// Card centres run from -360 to 360, so the row with its half cards spans -440 to 440 and leaves
// 40 pixels of the 960 wide board on either side. A wider card or spacing must keep within that.
constexpr float CARD_WIDTH = 160, CARD_HEIGHT = 240, CARD_SPACING = 180, CARD_Y = -45;
constexpr float TITLE_Y = 170;
constexpr float CLOSE_SIZE = 84;
// Above every screen's own panels (the fight's fade curtain is at 100).
constexpr int POPUP_DEPTH = 400;

const Color REACHED_CAPTION = Color::Black();
const Color AHEAD_CAPTION = Color::White();
// Build gives the cards this colour and Show puts it back, so a card reached in one showing can
// turn blue again in a later one.
const Color AHEAD_CARD = Color::Bytes(86, 104, 170);
const Color TITLE_COLOR = MenuPalette::Gold;
const Color AMOUNT_COLOR = Color::Bytes(40, 40, 60);

// Build makes the card's child names from this one, so day 3 gives "Day3", "Day3Text",
// "Day3Reward" and so on.
std::string DayName(int k) { return "Day" + std::to_string(k); }

}  // namespace

const Color& DailyBonusHandler::AheadColor() { return AHEAD_CARD; }

// Build comes before the subscriptions because CloseButton is only set there, and because an event
// may call Show at once, which needs the finished widgets.
void DailyBonusHandler::Awake() {
    DailyIsOpen = false;
    Localization::ReportMissingTexts({TITLE_KEY, DAY_KEY, GOLD_KEY, ENERGY_KEY}, "the daily bonus");
    Build();
    StoreManager::DailyGoldAvailable.Subscribe(this, &DailyBonusHandler::HandleDailyGoldAvailable);
    if (UiButton* b = CloseButton.get()) b->onClick.Subscribe(this, &DailyBonusHandler::HandleCloseButton);
    subscribed_ = true;
}

// An object that never got through Awake leaves without touching the static flag. Otherwise the
// flag is cleared here, since it outlives the object and would go on reporting an open pop-up.
void DailyBonusHandler::OnDestroy() {
    if (!subscribed_) return;
    StoreManager::DailyGoldAvailable.Unsubscribe(this, &DailyBonusHandler::HandleDailyGoldAvailable);
    if (UiButton* b = CloseButton.get()) b->onClick.Unsubscribe(this, &DailyBonusHandler::HandleCloseButton);
    subscribed_ = false;
    DailyIsOpen = false;
}

void DailyBonusHandler::Build() {
    DailyBonusArt::Register();
    CurrencyIconArt::Register();
    // Its own interface root on the long-lived object: the pop-up outlives
    // the screen it was shown over.
    GameObject* panel = PopUpWidgets::PopUpPanel(gameObject(), "DailyBonusRoot", "DailyBonusPanel", POPUP_DEPTH);
    PopUpWidgets::ModalBackdrop(panel, "DailyBonusBackdrop");

    Sprite(panel, "DailyBonusBoard", DailyBonusArt::BOARD, {}, {BOARD_WIDTH, BOARD_HEIGHT}, 1);
    // The width leaves room for a close button at both ends, which keeps the centred title clear
    // of the real one: 960 - 168 - 40 = 752.
    Label(panel, "DailyBonusTitle", {0, TITLE_Y}, {BOARD_WIDTH - 2 * CLOSE_SIZE - 40, 64}, 52, 2, TITLE_COLOR, 3)
        ->SetKey(TITLE_KEY);

    for (int k = 0; k < DAY_COUNT; ++k) {
        const int day = k + 1;
        const std::string name = DayName(day);
        // Subtracting 2 centres the row on the middle card: k = 0 lands at x -360, k = 2 at 0 and
        // k = 4 at 360.
        const Vector2 at{(static_cast<float>(k) - 2.f) * CARD_SPACING, CARD_Y};
        UiSprite* card = Sprite(panel, name.c_str(), DailyBonusArt::DAY_PANEL, at, {CARD_WIDTH, CARD_HEIGHT}, 2, AHEAD_CARD);
        GameObject* cardObject = card->gameObject();
        DayText[k] = Label(cardObject, (name + "Text").c_str(), {0, 92}, {CARD_WIDTH - 16, 40}, 34, 4, AHEAD_CAPTION);
        // A day ahead keeps its reward a surprise.
        UiLabel* mark = Label(cardObject, (name + "Ahead").c_str(), {0, -8}, {CARD_WIDTH - 16, 110}, 96, 3,
                              Color(1, 1, 1, 0.35f));
        mark->SetText("?");
        ahead_[k] = mark->gameObject();

        const GameClock::DailyBonusReward reward = GameClock::DailyBonusRewardOf(day);
        // Gold decides the icon, the amount and the unit together, so the three agree; energy is
        // read only when the gold is zero.
        const bool gold = reward.gold != 0;
        GameObject* info = Child(cardObject, (name + "Reward").c_str(), {0, 4});
        Sprite(info, (name + "Icon").c_str(), gold ? CurrencyIconArt::COIN : CurrencyIconArt::ENERGY, {0, 28}, {70, 70}, 3);
        Label(info, (name + "Amount").c_str(), {0, -40}, {CARD_WIDTH - 16, 40}, 36, 4, AMOUNT_COLOR)
            ->SetText(std::to_string(gold ? reward.gold : reward.energy));
        Label(info, (name + "Unit").c_str(), {0, -72}, {CARD_WIDTH - 16, 30}, 24, 4, AMOUNT_COLOR)
            ->SetKey(gold ? GOLD_KEY : ENERGY_KEY);
        // Today's reward breathes while the pop-up is up.
        auto* pulse = info->AddComponent<UiTweenScale>();
        pulse->from = {1, 1, 1};
        pulse->to = {1.12f, 1.12f, 1};
        pulse->duration = 0.5f;
        pulse->style = UiTweener::Style::PingPong;
        pulse->ignoreTimeScale = true;
        // Each card gets a pulse but starts with it off; Show turns on today's alone.
        pulse->SetEnabled(false);
        Backgrounds[k] = card;
        BonusInfo[k] = info;
        TweenList[k] = pulse;
    }

    // Works out to (424, 164), the centre that keeps the button 14 pixels inside two of the
    // board's edges.
    const Vector2 closeAt{BOARD_WIDTH / 2 - CLOSE_SIZE / 2 - 14, BOARD_HEIGHT / 2 - CLOSE_SIZE / 2 - 14};
    UiSprite* close = Sprite(panel, "DailyBonusCloseButton", DailyBonusArt::CLOSE_BUTTON, closeAt,
                             {CLOSE_SIZE, CLOSE_SIZE}, 5);
    CloseButton = close->gameObject()->AddComponent<UiButton>();
    BonusPanel = panel;
    panel->SetActive(false);
}

// Reads the live state on every call, so the answer can change from one frame to the next. A
// missing scene or one without a name counts as nothing to show over.
bool DailyBonusHandler::ScreenCanShow() {
    if (TutorialManager::TutorialInAction) return false;
    // Not over a question: the tutorial's last one comes up as it ends.
    if (YesNoHandle::PopUpActive) return false;
    const Scene* scene = SceneManager::GetActiveScene();
    return scene != nullptr && !scene->name().empty() && scene->name() != LOADING_SCENE;
}

void DailyBonusHandler::HandleDailyGoldAvailable(int day) {
    // Show indexes its arrays with day - 1, so the day must be brought into range here: 0 becomes
    // 1 and 9 becomes 5.
    const int shown = std::clamp(day, 1, DAY_COUNT);
    if (shown != day) Log::Warn("Daily bonus: streak day {} is outside 1..{}; showing day {}", day, DAY_COUNT, shown);
    if (!ScreenCanShow()) {
        // One day is held at most; a later event replaces the one still waiting.
        pending_ = shown;
        return;
    }
    Show(shown);
}

void DailyBonusHandler::Update() {
    if (pending_ && ScreenCanShow()) {
        const int day = *pending_;
        // Emptied before Show, so a waiting day is shown once and not again on the next frame.
        pending_.reset();
        Show(day);
    }
}

// Needs a day from 1 to DAY_COUNT, which the clamp in HandleDailyGoldAvailable ensures for both
// callers. Day 3 marks cards 0 to 2 as reached and animates card 2.
void DailyBonusHandler::Show(int day) {
    GameObject* panel = BonusPanel.get();
    if (!panel) return;
    DailyIsOpen = true;
    panel->SetActive(true);
    for (int k = 0; k < DAY_COUNT; ++k) {
        const bool reached = k < day;
        UiSprite* card = Backgrounds[k].get();
        if (card) {
            card->color = reached ? Color::White() : AHEAD_CARD;
            // An earlier showing may have left this card grown and its reward in mid-pulse, so
            // both scales go back to 1 before today's animations start.
            card->gameObject()->transform.SetLocalScale({1, 1, 1});
        }
        if (GameObject* info = BonusInfo[k].get()) {
            info->SetActive(reached);
            info->transform.SetLocalScale({1, 1, 1});
        }
        if (GameObject* mark = ahead_[k].get()) mark->SetActive(!reached);
        if (UiTweenScale* pulse = TweenList[k].get()) pulse->SetEnabled(false);
        if (UiLabel* caption = DayText[k].get()) {
            caption->SetText(Localization::Format(Localization::Get(DAY_KEY), {std::to_string(k + 1)}));
            caption->color = reached ? REACHED_CAPTION : AHEAD_CAPTION;
        }
    }
    // Runs after the loop, which has just switched every pulse off, this one included.
    if (UiTweenScale* pulse = TweenList[day - 1].get()) {
        pulse->SetEnabled(true);
        pulse->ResetToBeginning();
        pulse->PlayForward();
    }
    if (UiSprite* card = Backgrounds[day - 1].get())
        Tweens::Scale(card->gameObject(), {GROW_SCALE, GROW_SCALE, GROW_SCALE}, GROW_SECONDS).SetIgnoreTimeScale();
    StartCoroutine(CloseLater());
}

// The wait is a coroutine, so Show returns at once and the close follows from a later frame.
Routine DailyBonusHandler::CloseLater() {
    co_await WaitRealtime(CLOSE_AFTER);
    CloseBonus();
}

void DailyBonusHandler::HandleCloseButton(UiButton*) { CloseBonus(); }

// The flag and the panel change before the event goes out, so its listeners already find the
// pop-up closed. Without a store manager it still closes and no event is sent.
void DailyBonusHandler::CloseBonus() {
    DailyIsOpen = false;
    if (GameObject* panel = BonusPanel.get()) panel->SetActive(false);
    if (StoreManager* store = Singleton<StoreManager>::TryInstance()) store->SendDailyBonusDoneEvent();
}

}  // namespace kav
