/*
 * Turns events from the managers into label texts, card contents and slides. Start subscribes and
 * then fills everything once; after that each event handler reads the current value from its
 * manager again. Gold and energy go through StartCounter to the CountUp routine, where a number
 * per label decides which animation may still write to it. The tab and the countdown panel each
 * keep an open flag that is set before their slide starts, so the flags tell where a panel is
 * heading, not where it is. OnDestroy must undo the manager subscriptions, because those events
 * outlive the bar.
 */
#include "menus/TopBarGuiHandler.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

#include "core/LanguageSetting.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/TopBarCards.h"
#include "objectives/ObjManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Tween.h"
#include "platform/sdk/GameService.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "services/AnalyticsManager.h"
#include "services/FacebookManager.h"

namespace kav {

// Shared by all scenes, so the two points mean something only while FlyEndsPublished is true;
// GoldFlyEnd and EnergyFlyEnd check it before they use them.
Vector2 TopBarGuiHandler::GoldFlyEndPos{};
Vector2 TopBarGuiHandler::EnergyFlyEndPos{};
bool TopBarGuiHandler::FlyEndsPublished = false;

namespace {

/// Where the counters would be, for a scene without a bar: the top right.
Vector2 DefaultFlyEnd(float fromRight) { return {UiCanvas::Width() / 2 - fromRight, UiCanvas::Height() / 2 - 60}; }

/// The label's number, or 0 when it shows none.
std::int32_t ShownNumber(const UiLabel& label) {
    // The whole text must be a plain integer: "1200" gives 1200, while "", "1,200" and "12a" give
    // 0. CountUp reads its starting value this way, so ShowNumber has to write digits without
    // separators.
    const std::string& text = label.text();
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void ShowNumber(UiLabel& label, std::int32_t value) { label.SetText(std::to_string(value)); }

}  // namespace

Vector2 TopBarGuiHandler::GoldFlyEnd() {
    if (FlyEndsPublished) return GoldFlyEndPos;
    Log::Info("No top bar in this scene; gold flies to the top right");
    // On a canvas of 1024 by 768 this is (512 − 260, 384 − 60) = (252, 324), measured from the
    // centre.
    return DefaultFlyEnd(260);
}

Vector2 TopBarGuiHandler::EnergyFlyEnd() {
    if (FlyEndsPublished) return EnergyFlyEndPos;
    Log::Info("No top bar in this scene; energy flies from the top right");
    return DefaultFlyEnd(120);
}

TopBarGuiHandler* TopBarGuiHandler::Instance() { return Singleton<TopBarGuiHandler>::Instance(); }
TopBarGuiHandler* TopBarGuiHandler::TryInstance() { return Singleton<TopBarGuiHandler>::TryInstance(); }

void TopBarGuiHandler::Start() {
    PublishFlyEnds();
    if (UiButton* b = CoinButton.get())
        b->onClick.Subscribe(+[](UiButton*) {
            StoreOpener::Open(StoreItemType::GoldPack, {}, 0);
            AnalyticsManager::AddCredit("Button:CoinButtonClick");
        });
    if (UiButton* b = EnergyButton.get())
        b->onClick.Subscribe(+[](UiButton*) {
            StoreOpener::Open(StoreItemType::EnergyPack, {}, 0);
            AnalyticsManager::AddCredit("Button:EnergyButtonClick");
        });
    // The button and the shadow share one handler. The shadow is active only while the tab is
    // open, so a tap beside the open board closes it.
    for (const Ref<UiButton>* toggle : {&ObjectivesButton, &ObjBackGroundShadow})
        if (UiButton* b = toggle->get()) b->onClick.Subscribe(this, &TopBarGuiHandler::OnToggleClicked);
    FacebookManager::FacebookInfoReceived.Subscribe(this, &TopBarGuiHandler::SetFacebookInfo);
    UserManager::EnergyChanged.Subscribe(this, &TopBarGuiHandler::SetEnergyCount);
    UserManager::GoldCountChanged.Subscribe(this, &TopBarGuiHandler::SetGoldCount);
    ObjManager::MissionDataChanged.Subscribe(this, &TopBarGuiHandler::SetLevel);
    ObjManager::LevelComplete.Subscribe(this, &TopBarGuiHandler::HandleLevelComplete);
    // Fills the labels and cards now rather than leaving them empty until the first event.
    CheckMainStats();
}

void TopBarGuiHandler::OnDestroy() {
    FacebookManager::FacebookInfoReceived.Unsubscribe(this, &TopBarGuiHandler::SetFacebookInfo);
    UserManager::EnergyChanged.Unsubscribe(this, &TopBarGuiHandler::SetEnergyCount);
    UserManager::GoldCountChanged.Unsubscribe(this, &TopBarGuiHandler::SetGoldCount);
    ObjManager::MissionDataChanged.Unsubscribe(this, &TopBarGuiHandler::SetLevel);
    ObjManager::LevelComplete.Unsubscribe(this, &TopBarGuiHandler::HandleLevelComplete);
    CancelInvoke();
    // Ends running counters and the countdown, whose routines use members of this bar.
    StopAllCoroutines();
    // Coins of a later scene without a bar must not fly to this one's counters.
    FlyEndsPublished = false;
}

void TopBarGuiHandler::PublishFlyEnds() {
    GameObject* gold = GoldFlyEndPosL.get();
    GameObject* energy = EnergyFlyEndPosL.get();
    // Both points are needed, since one flag covers the two: with either missing, gold and energy
    // both use the defaults.
    if (!gold || !energy) {
        Log::Warn("TopBarGuiHandler has no counter points; coins use the defaults");
        return;
    }
    GoldFlyEndPos = UiRoot::ToCanvas(gold->transform);
    EnergyFlyEndPos = UiRoot::ToCanvas(energy->transform);
    FlyEndsPublished = true;
}

void TopBarGuiHandler::CheckMainStats() {
    GetProfileName();
    SetFacebookInfo();
    SetEnergyCount();
    SetGoldCount();
    SetLevel();
}

void TopBarGuiHandler::GetProfileName() {
    GameService& service = GameService::Current();
    service.Authenticate([](bool success) {
        if (!success) {
            Log::Info("Authentication failed");
            return;
        }
        const GameService::User user = GameService::Current().LocalUser();
        Log::Info("Authentication successful\nUsername: {}\nUser ID: {}\nIsUnderage: {}", user.userName, user.id,
                  user.isUnderage);
    });
    if (UiLabel* name = Name.get()) name->SetText(service.LocalUser().userName);
}

void TopBarGuiHandler::SetFacebookInfo() {
    if (UiLabel* name = Name.get()) name->SetText(FacebookManager::FullName);
}

void TopBarGuiHandler::SetLevel() {
    if (UiLabel* level = Level.get()) level->SetText("Lvl " + std::to_string(PlayerLevel::Current()));
    ObjManager* objectives = ObjManager::TryInstance();
    if (!objectives) return;
    const std::array<Ref<GameObject>*, 3> cards{&ObjFiller1, &ObjFiller2, &ObjFiller3};
    // Stops at the shorter of the two lists and skips null entries. With two objectives the third
    // card is not touched and keeps what it showed.
    for (size_t i = 0; i < cards.size() && i < objectives->CurrentObjectiveList.size(); ++i)
        if (const ObjectiveHolder* objective = objectives->CurrentObjectiveList[i])
            TopBarCards::Fill(cards[i]->get(), *objective);
}

float TopBarGuiHandler::GoldCounterSeconds() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene && scene->name() == TUTORIAL_SCENE ? TUTORIAL_GOLD_COUNTER_SECONDS : COUNTER_SECONDS;
}

void TopBarGuiHandler::SetGoldCount() {
    // A change during a hold is not lost: ReleaseGold reads the balance afresh.
    if (goldHeld_) return;
    StartCounter(Gold_Count, UserManager::GoldCount(), GoldCounterSeconds());
}

void TopBarGuiHandler::DrawAbove(int depth) {
    const std::vector<UiPanel*> panels = gameObject()->GetComponentsInChildren<UiPanel>(true);
    if (panels.empty()) return;
    int lowest = panels.front()->depth;
    for (const UiPanel* p : panels) lowest = std::min(lowest, p->depth);
    // Puts the lowest panel at depth + 1. With depth 50 and panels at 10, 11 and 15, the shift is
    // 41 and they land on 51, 52 and 56.
    const int by = depth + 1 - lowest;
    for (UiPanel* p : panels) p->depth += by;
}

void TopBarGuiHandler::HoldGold(std::int32_t shown) {
    goldHeld_ = true;
    // A count on its way would overwrite the held figure.
    latestCounterOf_[Gold_Count.get()] = ++CurrentCounterNo;
    if (UiLabel* label = Gold_Count.get()) ShowNumber(*label, shown);
}

void TopBarGuiHandler::ShowObjectivesTab(bool shown) {
    // Closing first also switches off the shadow, which the layout places outside the frame hidden
    // below. Zero seconds, because the slide would not be seen.
    if (!shown && ObjectiveIsOpen) OpenObjectivesTab(false, 0);
    UiButton* tab = ObjectivesButton.get();
    Transform* frame = tab ? tab->gameObject()->transform.parent() : nullptr;
    // Hides the button's parent, the frame that clips the tab, so the button's own active state
    // stays as it was.
    if (frame) frame->gameObject()->SetActive(shown);
}

void TopBarGuiHandler::ReleaseGold(float seconds) {
    goldHeld_ = false;
    // CountUp starts from the figure on the label, so the count runs from the held amount up to
    // the balance.
    StartCounter(Gold_Count, UserManager::GoldCount(), seconds);
}

void TopBarGuiHandler::SetEnergyCount() { StartCounter(Energy_Count, UserManager::EnergyCount(), COUNTER_SECONDS); }

// Picks a step time within the limits, then a step size that still covers diff in maxDuration. For
// 100 in 2 s, 0.02 s is raised to 0.033 s and the step becomes 1.65. For 5 in 2 s, 0.4 s is cut to
// 0.1 s and the step is held at 1, so the count ends after about 0.5 s.
TopBarGuiHandler::CounterSteps TopBarGuiHandler::StepsFor(std::int32_t diff, float maxDuration) {
    // At least 1, so the divisions below never meet a zero or negative difference.
    const float d = static_cast<float>(std::max<std::int32_t>(diff, 1));
    const float stepTime = std::clamp(maxDuration / d, MIN_STEP_SECONDS, MAX_STEP_SECONDS);
    return {stepTime, std::max(1.f, stepTime * d / maxDuration)};
}

void TopBarGuiHandler::StartCounter(const Ref<UiLabel>& label, std::int32_t target, float maxDuration) {
    // CountUp uses the label without a check when it begins, so a missing one must stop here.
    if (!label.get()) return;
    CurrentCounterLabel = label;
    StartCoroutine(CountUp(label, target, maxDuration));
}

bool TopBarGuiHandler::IsLatestOn(const UiLabel* label, int number) const {
    auto it = latestCounterOf_.find(label);
    return it != latestCounterOf_.end() && it->second == number;
}

Routine TopBarGuiHandler::CountUp(Ref<UiLabel> labelRef, std::int32_t target, float maxDuration) {
    // Taking a new number retires any older count on this label: it finds itself outdated after
    // its next wait and stops without writing.
    const int number = ++CurrentCounterNo;
    // Kept only as a map key; the label itself is reached through the Ref, which is checked again
    // after each wait.
    const UiLabel* key = labelRef.get();
    latestCounterOf_[key] = number;
    const std::int32_t shown = ShownNumber(*labelRef.get());
    // A decrease, or a label with no number yet, shows the balance at once.
    if (shown == 0 || target <= shown) {
        ShowNumber(*labelRef.get(), target);
        co_return;
    }
    const CounterSteps steps = StepsFor(target - shown, maxDuration);
    float running = static_cast<float>(shown);
    while (running < static_cast<float>(target)) {
        running += steps.stepSize;
        UiLabel* label = labelRef.get();
        if (!label) co_return;
        // The fraction stays in running and only the shown figure is cut: from 10 with a step of
        // 1.65 the label shows 11, 13, 14. The minimum keeps the last step from passing the
        // target.
        ShowNumber(*label, std::min(target, static_cast<std::int32_t>(running)));
        co_await Wait(steps.stepTime);
        if (!labelRef.get() || !IsLatestOn(key, number)) co_return;
    }
    // The label is known to exist here, because the loop can only end right after the check that
    // follows the wait.
    ShowNumber(*labelRef.get(), target);
}

void TopBarGuiHandler::OnToggleClicked(UiButton*) {
    OpenObjectivesTab(!ObjectiveIsOpen, TAB_SECONDS);
    // Read after the call, so neither a close nor an opening refused for the level-up card is
    // counted.
    if (ObjectiveIsOpen) AnalyticsManager::AddCredit("Button:ObjectiveButtonClick");
}

bool TopBarGuiHandler::LevelUpCardShown() const {
    return TopBarCards::LevelUpShowing(LevelUpCard.get());
}

void TopBarGuiHandler::OpenObjectivesTab(bool open, float time) {
    if (open == ObjectiveIsOpen) return;
    if (open && LevelUpCardShown()) return;
    ObjectiveIsOpen = open;
    if (UiButton* b = ObjectivesButton.get()) {
        GameObject* tab = b->gameObject();
        // Starts from the present position and changes only y, so a toggle in mid-slide turns back
        // from where the tab is.
        Vector3 to = tab->transform.localPosition();
        to.y = open ? ObjectiveOpenY : ObjectiveCloseY;
        Tweens::Kill(tab);
        tabSliding_ = true;
        // The tween may finish after the bar is gone, so the callback holds a Ref and checks it.
        Ref<TopBarGuiHandler> self(this);
        Tweens::MoveLocal(tab, to, time).OnComplete([self] {
            if (TopBarGuiHandler* bar = self.get()) bar->tabSliding_ = false;
        });
    }
    if (UiButton* shadow = ObjBackGroundShadow.get()) shadow->gameObject()->SetActive(open);
    // The arrow points the way the tab will go next.
    if (GameObject* arrow = ObjectivesArrow.get()) arrow->transform.SetLocalEulerAngles({0, 0, open ? 90.f : -90.f});
    if (AudioSource* sound = PageTurnSound.get()) sound->Play();
}

void TopBarGuiHandler::ShakeObjectiveTap() {
    if (ObjectiveIsOpen || tabSliding_) return;
    if (UiButton* b = ObjectivesButton.get()) Tweens::PunchPosition(b->gameObject(), {0, -SHAKE_DOWN, 0}, SHAKE_SECONDS);
}

void TopBarGuiHandler::HandleLevelComplete(const ObjectiveHolder& level) {
    GameObject* card = LevelUpCard.get();
    if (!card) {
        Log::Warn("TopBarGuiHandler has no level-up card; level {} goes unannounced", level.LevelStarted);
        return;
    }
    TopBarCards::PlayLevelUp(card, level, this);
}

void TopBarGuiHandler::StartMultiTimer() {
    GameObject* panel = MultiTimerObject.get();
    if (!panel) return;
    // Must be set before the routine starts, since MultiTimer quits as soon as it finds the flag
    // false.
    MultiButtonIsOpen = true;
    panel->SetActive(true);
    Vector3 to = panel->transform.localPosition();
    to.y = MultiButtonOpenY;
    Tweens::Kill(panel);
    Tweens::MoveLocal(panel, to, MULTI_MOVE_SECONDS);
    StartCoroutine(MultiTimer());
}

void TopBarGuiHandler::CloseMultiTimer() {
    // Cleared even without a panel; a running MultiTimer sees it after its current one-second wait
    // and ends.
    MultiButtonIsOpen = false;
    GameObject* panel = MultiTimerObject.get();
    if (!panel) return;
    Vector3 to = panel->transform.localPosition();
    to.y = MultiButtonCloseY;
    Tweens::Kill(panel);
    // Hidden once up: its lower edge would show below the top of the screen.
    Ref<GameObject> panelRef(panel);
    Tweens::MoveLocal(panel, to, MULTI_MOVE_SECONDS).OnComplete([panelRef] {
        if (GameObject* p = panelRef.get()) p->SetActive(false);
    });
}

Routine TopBarGuiHandler::MultiTimer() {
    // Shows 10 down to 1 for a second each, so the panel starts to close about ten seconds after
    // the start.
    for (int count = MULTI_TIMER_START; count >= 1; --count) {
        if (!MultiButtonIsOpen) co_return;
        const std::string text = std::to_string(count);
        if (UiLabel* label = MultiTimerLabel.get())
            label->SetText(Localization::Format(Localization::Get(STARTING_IN_KEY), {text}));
        if (count == MULTI_TIMER_VOICE_AT && LanguageSetting::LanguageToUse() == Localization::Language::Turkish)
            if (AudioSource* voice = ZamaniGeldiClip.get()) voice->Play();
        co_await Wait(1);
    }
    if (MultiButtonIsOpen) CloseMultiTimer();
}

}  // namespace kav
