#pragma once
// ObjectiveCardFiller: one objective card of the top bar's objectives tab —
// the objective's description, what is left of it ("({0} left)"), its reward
// with the gold or energy icon in the store's amount colour, a "New" marker
// once the card changes objective, and the skip button. The daily objective
// shows the time to the next renewal; the finished-daily placeholder hides
// the objective's parts and shows the big countdown instead.
//
// The top bar calls SetObjective for its three slots whenever the objectives
// or the level change. The countdown labels are refreshed every second while
// the card lives; one repeat at a time however often it is filled.
//
// Skipping: the price is ceil(LevelStarted × 0.5) energy of the objective
// shown when the button is pressed; the question dialog asks "SkipItText"
// with that price. On Yes the price shown is charged and the objective is
// completed through ObjManager::SkipObjective — unless the objective has
// left its slot meanwhile or is the daily placeholder (nothing is charged
// then). Short of energy the store opens on its energy page and nothing else
// changes.
//
// Build one with ObjectiveCardLayout::Build. Widgets by name (n = the
// card's name, e.g. "ObjFiller1"): n + "Description", "Progress", "Reward",
// "RewardLabel", "RewardImage", "NewLabel", "CountDown", "CountDownBig",
// "SkipButton".
//
// Main thread only.

#include <cstdint>
#include <string>

#include "objectives/ObjectiveHolder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;
class UiLabel;
class UiSprite;

class ObjectiveCardFiller : public Behaviour {
public:
    static constexpr const char* SKIP_QUESTION_KEY = "SkipItText";
    static constexpr const char* MISSING_DAILY_PARTS_LOG = "ObjectiveCardFiller AroundThingsForDaily is null";
    static constexpr const char* ENERGY_ICON = "01IconEnergy";
    static constexpr const char* COIN_ICON = "01IconCoin";
    /// Seconds between two countdown refreshes.
    static constexpr float COUNTDOWN_PERIOD = 1;
    /// Energy a skip costs per level the objective was given at.
    static constexpr float SKIP_PRICE_PER_LEVEL = 0.5f;

    // ---- what the card shows ----
    /// The objective shown (a pool record of the tracker), or null.
    const ObjectiveHolder* ObjectiveInside = nullptr;
    bool initialFill = true;

    // ---- widgets (set by ObjectiveCardLayout) ----
    Ref<UiLabel> Objective_Description, Objective_Progress, Objective_Reward, Objective_RewardLabel;
    Ref<UiSprite> Objective_RewardImage;
    Ref<GameObject> NewLabel;
    Ref<GameObject> AroundThingsForDaily;
    Ref<UiLabel> CountDownLabel, CountDownLabelBig;
    Ref<UiButton> ObjectiveSkipButton;

    /// Fills the card with `obj` (null: nothing).
    void SetObjective(const ObjectiveHolder* obj);
    void UpdateDailyCountDown();
    void UpdateFinishedDaily();
    void ObjectiveSkipButtonClick(UiButton* button);

    /// The energy a skip of `obj` costs: ceil(LevelStarted × 0.5).
    static std::int32_t SkipPrice(const ObjectiveHolder& obj);

protected:
    void OnDestroy() override;

private:
    /// What identifies one assignment of a pool record.
    struct Shown {
        const ObjectiveHolder* record = nullptr;
        ObjectiveHolder::ObjTypes type{};
        std::int32_t levelStarted = 0;
        std::int64_t startTime = 0;
        std::int32_t value1 = 0;
        bool operator==(const Shown&) const = default;
    };
    static Shown ShownOf(const ObjectiveHolder* obj);
    void StartCountDown(bool big);
    void StopCountDown();
    void SkipAnswered(bool yes, Shown asked, std::int32_t price);

    Shown shown_;
    bool countdownBig_ = false;
};

}  // namespace kav
