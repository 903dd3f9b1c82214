#pragma once
// TopBarGuiHandler: the bar at the top of the main menu and of the fight
// screen (where the end-of-match screen pays gold into it). It shows the
// player's name, level, gold and energy, opens the store from the gold and
// energy counters, slides the objectives tab with the three current
// objective cards in and out, starts the level-up card when a level is
// completed, and runs the ten-second start countdown.
//
// It publishes the canvas points of its gold and energy counters when it
// starts (GoldFlyEndPos, EnergyFlyEndPos): flying coins end or start there.
// A scene without a bar gets the default points (GoldFlyEnd/EnergyFlyEnd
// log that once per call).
//
// One per scene (Instance). Its subscriptions, delayed calls and routines
// end with it. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace kav {

class AudioSource;
class UiButton;
class UiLabel;
struct ObjectiveHolder;

class TopBarGuiHandler : public Behaviour {
public:
    static constexpr const char* TEMPLATE_NAME = "TopBar";
    static constexpr const char* TUTORIAL_SCENE = "GameScene01";
    static constexpr const char* STARTING_IN_KEY = "StartingInSecs";

    static constexpr float ObjectiveOpenY = -103, ObjectiveCloseY = 330.4f;
    static constexpr float MultiButtonOpenY = -65, MultiButtonCloseY = 15;
    static constexpr float TAB_SECONDS = 1;
    static constexpr float MULTI_MOVE_SECONDS = 1;
    static constexpr int MULTI_TIMER_START = 10;
    static constexpr int MULTI_TIMER_VOICE_AT = 3;
    static constexpr float SHAKE_DOWN = 0.3f, SHAKE_SECONDS = 2;
    /// The longest a counter takes to count up; gold during the tutorial fight takes longer.
    static constexpr float COUNTER_SECONDS = 2, TUTORIAL_GOLD_COUNTER_SECONDS = 3;
    static constexpr float MIN_STEP_SECONDS = 0.033f, MAX_STEP_SECONDS = 0.1f;

    /// Canvas points (centre origin, y up) of the counters; published in Start.
    static Vector2 GoldFlyEndPos, EnergyFlyEndPos;
    /// True while a bar's points are published (cleared when it goes).
    static bool FlyEndsPublished;
    /// The published points, or the top-right defaults with a log line.
    static Vector2 GoldFlyEnd();
    static Vector2 EnergyFlyEnd();

    /// The bar of the scene, or null (logged by Singleton).
    static TopBarGuiHandler* Instance();
    /// The bar of the scene, or null without a log line.
    static TopBarGuiHandler* TryInstance();

    // Widgets, set by the layout.
    Ref<GameObject> GoldFlyEndPosL, EnergyFlyEndPosL;
    Ref<UiLabel> Name, Level, Gold_Count, Energy_Count, MultiTimerLabel;
    Ref<UiButton> CoinButton, EnergyButton, ObjectivesButton, ObjBackGroundShadow;
    Ref<GameObject> ObjFiller1, ObjFiller2, ObjFiller3, LevelUpCard;
    Ref<AudioSource> PageTurnSound, ZamaniGeldiClip;
    Ref<GameObject> MultiTimerObject;
    /// The chevron on the objectives button: down while closed, up while open.
    Ref<GameObject> ObjectivesArrow;

    bool ObjectiveIsOpen = false;
    bool MultiButtonIsOpen = false;
    /// Number of the latest counter animation and the label it animates.
    int CurrentCounterNo = 0;
    Ref<UiLabel> CurrentCounterLabel;

    void Start() override;
    void OnDestroy() override;

    /// Slides the objectives tab open or closed in `time` seconds; nothing
    /// when it is already so, or when it is to open while the level-up card
    /// is shown.
    void OpenObjectivesTab(bool open, float time);
    /// Punches the closed objectives button down to draw the eye; nothing
    /// while the tab is open or sliding (a punch returns the button to where
    /// it started, which would undo the slide).
    void ShakeObjectiveTap();
    /// Signs in to the game service and shows its user name in Name.
    void GetProfileName();
    void SetFacebookInfo();
    void SetGoldCount();
    void SetEnergyCount();
    /// Level text and the first three objectives in the cards.
    void SetLevel();
    void CheckMainStats();
    /// Starts the ten-second start countdown.
    void StartMultiTimer();
    /// Stops the start countdown and moves its panel back up (1 s).
    void CloseMultiTimer();
    /// Shows the level-up card for the completed objective.
    void HandleLevelComplete(const ObjectiveHolder& level);
    /// True while the level-up card is on screen.
    bool LevelUpCardShown() const;
    /// The longest counter animation for gold in the scene in use.
    static float GoldCounterSeconds();

    /// Draws the bar above a screen whose panel lies at `depth` and below
    /// anything at `depth` + 10 or more: at the end of a match the fight dims
    /// under the end screen's curtain while the bar stays bright over it.
    /// Every panel of the bar moves by the same amount, keeping their order.
    void DrawAbove(int depth);
    /// Holds the gold counter at `shown` while a payout is on its way to it:
    /// gold changes leave the counter alone until ReleaseGold counts it up
    /// to the balance within `seconds`.
    void HoldGold(std::int32_t shown);
    void ReleaseGold(float seconds);
    bool GoldHeld() const { return goldHeld_; }
    /// Shows or hides the objectives tab (closed first when it is to hide).
    /// The end of a match hides it: its board would lie over the payout.
    void ShowObjectivesTab(bool shown);

    /// The step time and step size of a counter counting `diff` up within
    /// `maxDuration`.
    struct CounterSteps {
        float stepTime;
        float stepSize;
    };
    static CounterSteps StepsFor(std::int32_t diff, float maxDuration);

private:
    bool tabSliding_ = false;
    bool goldHeld_ = false;

    void PublishFlyEnds();
    void OnToggleClicked(UiButton* button);
    void StartCounter(const Ref<UiLabel>& label, std::int32_t target, float maxDuration);
    Routine CountUp(Ref<UiLabel> label, std::int32_t target, float maxDuration);
    Routine MultiTimer();
    bool IsLatestOn(const UiLabel* label, int number) const;

    /// Latest counter number per label, so one label's animation never stops another's.
    std::map<const UiLabel*, int> latestCounterOf_;
};

}  // namespace kav
