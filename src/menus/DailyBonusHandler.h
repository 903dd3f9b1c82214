#pragma once
// DailyBonusHandler: the pop-up that announces the daily reward the store
// manager pays (StoreManager::DailyGoldAvailable). It shows the five-day
// streak as five day cards ("Day1"…"Day5", each with its caption "DayNText"
// and its reward "DayNReward": 1000 gold, 2500 gold, 5 energy, 7500 gold,
// 10 energy), highlights the days reached (a white card, its reward shown,
// a black caption; the days ahead keep their blue card, a white caption and
// a "?" in place of their reward), pulses today's reward and grows today's
// card to 1.1 over 3 s.
//
// It closes by itself 5 s (real time, so the fight's speed and a pause do
// not change it) after it shows, or when "DailyBonusCloseButton" is tapped.
// Every close hides it and raises the store manager's done event
// (SendDailyBonusDoneEvent); a tap does not stop the timer, so a pop-up
// closed by hand raises the done event again when the 5 s are up.
//
// A streak day outside 1…5 (a tampered saved value) is shown as the nearest
// of them. The pop-up lies over whatever screen is up, above every other
// widget, and its dark backdrop takes every tap behind it. When the reward
// is paid where nothing may show it (no scene yet, the loading scene, the
// tutorial fight), it waits and shows on the first frame a screen can.
//
// Lives on the long-lived managers' object; one per process
// (Singleton<DailyBonusHandler>). Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <array>
#include <optional>

namespace kav {

class UiButton;
class UiLabel;
class UiSprite;
class UiTweenScale;

class DailyBonusHandler : public Behaviour {
public:
    static constexpr int DAY_COUNT = 5;
    /// Real seconds the pop-up stays up unless closed.
    static constexpr float CLOSE_AFTER = 5.f;
    /// Today's card grows to this scale over GROW_SECONDS.
    static constexpr float GROW_SCALE = 1.1f;
    static constexpr float GROW_SECONDS = 3.f;
    /// The scene that loads the game; the pop-up waits until it is gone.
    static constexpr const char* LOADING_SCENE = "Loading";

    static constexpr const char* TITLE_KEY = "DailyBonusTitle";
    static constexpr const char* DAY_KEY = "DailyBonusDay";  ///< "{0}" is the day's number
    static constexpr const char* GOLD_KEY = "DailyBonusGold";
    static constexpr const char* ENERGY_KEY = "DailyBonusEnergy";

    /// True while the pop-up is shown.
    static bool DailyIsOpen;

    Ref<GameObject> BonusPanel;
    Ref<UiButton> CloseButton;
    std::array<Ref<UiSprite>, DAY_COUNT> Backgrounds;
    std::array<Ref<GameObject>, DAY_COUNT> BonusInfo;
    std::array<Ref<UiLabel>, DAY_COUNT> DayText;
    std::array<Ref<UiTweenScale>, DAY_COUNT> TweenList;

    /// Shows the pop-up for streak day `day` now, or as soon as a screen can.
    void HandleDailyGoldAvailable(int day);
    void HandleCloseButton(UiButton* button);
    /// Hides the pop-up and raises the store manager's done event.
    void CloseBonus();

    /// The day waiting for a screen that can show it, if any.
    std::optional<int> pendingDay() const { return pending_; }
    /// Whether the screen up now may show the pop-up.
    static bool ScreenCanShow();
    /// The colour of a card for a day not reached yet.
    static const Color& AheadColor();

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void Build();
    void Show(int day);
    Routine CloseLater();

    std::array<Ref<GameObject>, DAY_COUNT> ahead_;  ///< the "?" of a day not reached
    std::optional<int> pending_;
    bool subscribed_ = false;
};

}  // namespace kav
