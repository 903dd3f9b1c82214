/*
 * Fills one objective card from a tracker record, keeps its countdown running and carries out a
 * paid skip. SetObjective compares a snapshot of the record with the last one to decide on the
 * "New" marker, then switches the card between its ordinary, daily and finished-daily looks. A
 * click on the skip button hands the price and the snapshot to the dialog's callback. SkipAnswered
 * holds that snapshot against the tracker's current list before it takes any energy.
 */
#include "menus/ObjectiveCardFiller.h"

#include <cmath>

#include "core/Localization.h"
#include "core/StoreOpener.h"
#include "core/UserManager.h"
#include "menus/YesNoHandle.h"
#include "objectives/ObjManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StoreHandler.h"

namespace kav {

namespace {
constexpr const char* COUNTDOWN_INVOKE = "CountDown";

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->SetActive(shown);
}
}  // namespace

// Rounds up, so an odd level pays the half in full: level 4 costs 2, level 5 gives 2.5 and costs
// 3.
std::int32_t ObjectiveCardFiller::SkipPrice(const ObjectiveHolder& obj) {
    return static_cast<std::int32_t>(std::ceil(static_cast<double>(obj.LevelStarted) * SKIP_PRICE_PER_LEVEL));
}

// Copies the values out of the record, because the record itself can change under the same
// address. Null gives the default snapshot, the same as a card that was never filled.
ObjectiveCardFiller::Shown ObjectiveCardFiller::ShownOf(const ObjectiveHolder* obj) {
    if (!obj) return {};
    return {obj, obj->Type, obj->LevelStarted, obj->ObjectiveStartTime, obj->value1};
}

void ObjectiveCardFiller::SetObjective(const ObjectiveHolder* obj) {
    if (!obj || !gameObject()) return;
    // A pool record is drawn again for a freed slot: a new assignment of the
    // same record is a new objective too.
    const Shown next = ShownOf(obj);
    // The first objective a card receives only clears initialFill; the marker comes on from the
    // second change onward. Filling again with the same assignment leaves the marker as it is.
    if (!(next == shown_)) {
        if (initialFill) initialFill = false;
        else SetShown(NewLabel, true);
    }
    shown_ = next;

    if (obj->Type == ObjectiveHolder::ObjTypes::DailyComplete) {
        if (!AroundThingsForDaily || !CountDownLabelBig) {
            Log::Warn("{}", MISSING_DAILY_PARTS_LOG);
            return;
        }
        AroundThingsForDaily.get()->SetActive(false);
        CountDownLabelBig.get()->gameObject()->SetActive(true);
        StartCountDown(true);
    } else {
        SetShown(AroundThingsForDaily, true);
        if (UiLabel* big = CountDownLabelBig.get()) big->gameObject()->SetActive(false);
        if (obj->ObjectiveType == ObjectiveHolder::ObjectiveGroupType::Daily) StartCountDown(false);
        else StopCountDown();
    }
    // The small countdown is not a child of AroundThingsForDaily, so hiding that group does not
    // hide it and it needs its own switch here.
    if (UiLabel* small = CountDownLabel.get())
        small->gameObject()->SetActive(obj->ObjectiveType == ObjectiveHolder::ObjectiveGroupType::Daily &&
                                       obj->Type != ObjectiveHolder::ObjTypes::DailyComplete);

    ObjectiveInside = obj;
    const bool daily = obj->ObjectiveType == ObjectiveHolder::ObjectiveGroupType::Daily;
    const Color amountColor = StoreHandler::AmountColor(daily);
    if (UiLabel* d = Objective_Description.get()) d->SetText(obj->GetFormatedDescription());
    if (UiLabel* r = Objective_Reward.get()) {
        r->SetText(std::to_string(obj->Reward()));
        r->color = amountColor;
    }
    if (UiLabel* caption = Objective_RewardLabel.get()) caption->color = amountColor;
    if (UiLabel* p = Objective_Progress.get()) {
        ObjManager* tracker = ObjManager::TryInstance();
        p->SetText(tracker ? tracker->GetObjectiveComplitionRateText(obj) : std::string());
    }
    if (UiSprite* icon = Objective_RewardImage.get()) icon->textureName = daily ? ENERGY_ICON : COIN_ICON;
}

// Both countdowns share one repeat name, so cancelling by that name stops whichever is running.
// The label is written once at once, since the first repeat comes a full COUNTDOWN_PERIOD later
// and the old text would stay until then.
void ObjectiveCardFiller::StartCountDown(bool big) {
    // Filled again every time the objectives change: restart the one repeat
    // rather than stacking another each fill.
    StopCountDown();
    countdownBig_ = big;
    if (big) UpdateFinishedDaily();
    else UpdateDailyCountDown();
    // The repeat holds a bare `this`, which is why OnDestroy cancels it. It reads countdownBig_ at
    // each tick to pick the label.
    InvokeRepeating(COUNTDOWN_INVOKE, COUNTDOWN_PERIOD, COUNTDOWN_PERIOD, [this] {
        if (countdownBig_) UpdateFinishedDaily();
        else UpdateDailyCountDown();
    });
}

void ObjectiveCardFiller::StopCountDown() {
    CancelInvoke(COUNTDOWN_INVOKE);
}

void ObjectiveCardFiller::UpdateDailyCountDown() {
    ObjManager* tracker = ObjManager::TryInstance();
    if (UiLabel* l = CountDownLabel.get(); l && tracker) l->SetText(tracker->TimeRemainingForNextDaily());
}

void ObjectiveCardFiller::UpdateFinishedDaily() {
    ObjManager* tracker = ObjManager::TryInstance();
    if (UiLabel* l = CountDownLabelBig.get(); l && tracker) l->SetText(tracker->TimeRemainingForNextDaily());
}

void ObjectiveCardFiller::ObjectiveSkipButtonClick(UiButton*) {
    const ObjectiveHolder* obj = ObjectiveInside;
    if (!obj || obj->Type == ObjectiveHolder::ObjTypes::DailyComplete) return;
    YesNoHandle* dialog = Singleton<YesNoHandle>::TryInstance();
    if (!dialog) return;
    // The price and the objective are the ones on screen now; the answer may
    // come after the slot has moved on.
    const std::int32_t price = SkipPrice(*obj);
    const Shown asked = shown_;
    Ref<ObjectiveCardFiller> self(this);
    // The card may be destroyed while the question is open. The checked handle then gives null and
    // the answer is dropped.
    dialog->AskQuestion(Localization::Get(SKIP_QUESTION_KEY), [self, asked, price](bool yes) {
        if (ObjectiveCardFiller* card = self.get()) card->SkipAnswered(yes, asked, price);
    });
    dialog->SetPrice(price, true);
}

// Energy is read when the answer comes, not when the button was pressed. With a price of 3 and 1
// energy left, the store is asked for the missing 2. This test comes before the slot test, so a
// player who is short goes to the store even if the objective has already moved on.
void ObjectiveCardFiller::SkipAnswered(bool yes, Shown asked, std::int32_t price) {
    if (!yes) return;
    const std::int32_t energy = UserManager::EnergyCount();
    if (energy < price) {
        // The store is told what the player lacks.
        StoreOpener::Open(StoreItemType::EnergyPack, {}, price - energy);
        return;
    }
    ObjManager* tracker = ObjManager::TryInstance();
    if (!tracker) return;
    const ObjectiveHolder* obj = asked.record;
    // The pointer is only compared until the list is known to hold it; the test below reads
    // obj->Type after that. The address alone is not enough, as a reused record has the same
    // address with other values.
    bool stillInSlot = false;
    for (const ObjectiveHolder* slot : tracker->CurrentObjectiveList)
        if (slot == obj && ShownOf(slot) == asked) stillInSlot = true;
    if (!stillInSlot || obj->Type == ObjectiveHolder::ObjTypes::DailyComplete) {
        Log::Info("ObjectiveCardFiller: the objective to skip has left its slot; nothing charged");
        return;
    }
    // Energy is at least the price here, so the new count cannot drop below zero.
    UserManager::SetEnergyCount(energy - price);
    tracker->SkipObjective(*obj);
}

void ObjectiveCardFiller::OnDestroy() { StopCountDown(); }

}  // namespace kav
