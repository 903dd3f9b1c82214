/*
 * Shows one egg on a card and keeps its heat, cracks and countdown current while the card is
 * active. For a player's card, InitWithEgg picks the look, fills the labels and goes on to
 * CheckHeat, which for a hot egg schedules its own next call and a one-second countdown; a
 * countdown that has run out calls CheckHeat again. A purchase enters through HandleCoolDown,
 * which marks the cooling as paid so that CheckHeat can start the cleaning. Spins go through
 * SpinModel, so one tween at a time turns the egg. A widget that is not set is skipped.
 */
#include "menus/EggCardHandler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/TwoPlayerPicks.h"
#include "menus/CoinFlight.h"
#include "menus/CoolDownClicked.h"
#include "menus/CurrencyIconArt.h"
#include "menus/EggCardArt.h"
#include "menus/EggCardLayout.h"
#include "menus/EggCardModel.h"
#include "menus/EggCleanUpEffect.h"
#include "menus/TopBarGuiHandler.h"
#include "platform/audio/Audio.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenPosition.h"

namespace kav {

// The top bar's energy counter stands at the top right of the canvas.

namespace {
// Names under which calls are scheduled. CancelInvoke finds a pending call by the same name, so
// both sides must use the constant.
constexpr const char* CHECK_HEAT = "CheckHeat";
constexpr const char* FILL_LABEL = "FillHeatBarLabel";
constexpr const char* ROTATE_FOR_CLEAN = "RotateEggForClean";
constexpr const char* CLEAR_CRACKS = "ClearCracks";
constexpr Vector2 ENERGY_COIN_SIZE{40, 40};
constexpr Color NOT_OFFERED_TINT = Color::Bytes(120, 120, 132);
}  // namespace

// Picks the look, then writes colours, picture, stats and heat over it. Without an egg the card
// keeps its old look, but EggGuyInside is already null, so later heat checks return at once.
void EggCardHandler::InitWithEgg(EggGuyData* egg, bool OpponentCard) {
    EggGuyInside = egg;
    isOpponentCard = OpponentCard;
    if (!egg) {
        Log::Warn("EggCardHandler: InitWithEgg without an egg");
        return;
    }
    // Cleared first because a card may be filled again with another egg; the level branch below is
    // the one place that sets it.
    Locked = false;
    // Ownership is tested before the level, so a bought egg shows the clear look even when its
    // minimum level is above the player's.
    if (egg->isBought() || OpponentCard) {
        ShowItems(LockedItemList, false);
        ShowItems(BuyItemList, false);
        ShowItems(ClearItemList, true);
        SetBackGround(backGroundClear);
        SetModelPlaceTurn(180);
    } else if (PlayerLevel::Current() < egg->MinLvlRequared) {
        Locked = true;
        ShowItems(ClearItemList, false);
        ShowItems(BuyItemList, false);
        ShowItems(LockedItemList, true);
        SetBackGround(backGroundLocked);
        // With the spin at 0 as well, the egg's whole turn is 0, which shows its back.
        // EggUnlockAnimation relies on this start.
        SetModelPlaceTurn(0);
        if (UiLabel* l = LevelNeededLabel.get())
            l->SetText(Localization::Format(Localization::Get(NEED_LEVEL_KEY), {std::to_string(egg->MinLvlRequared)}));
    } else {
        ShowItems(ClearItemList, false);
        ShowItems(LockedItemList, false);
        ShowItems(BuyItemList, true);
        SetBackGround(backGroundBuy);
        SetModelPlaceTurn(180);
    }
    // A two-player match is fought with owned eggs only: the others are shown
    // dimmed and not for sale.
    const bool notOffered = !OpponentCard && !egg->isBought() && TwoPlayerPicks::Active();
    // Must follow the branches above, since the buy branch has just shown these items.
    if (notOffered) ShowItems(BuyItemList, false);
    // Written for every egg, white included, so a card that was dimmed for its last egg does not
    // stay dark.
    if (UiSprite* back = BackGround.get()) back->color = notOffered ? NOT_OFFERED_TINT : Color::White();

    if (EggCardModel* model = eggModelInstance.get()) {
        // A spin still running would write its own angle over the 0 set below.
        spin_.Kill();
        model->egg = egg;
        model->spinDegrees = 0;
        // The race's card offset is a part of the egg's height.
        const float lift = egg->Race ? egg->Race->YAdjustmentInCard : 0.f;
        if (UiSprite* picture = model->picture.get()) {
            // The offset is a fraction of the picture's height: 0.1 on a picture 160 high lifts
            // the egg by 16.
            model->transform().SetLocalPosition({0, lift * picture->size.y, 0});
            // Two players with one egg: the second one's is told apart by its tint.
            picture->color = TwoPlayerPicks::TintsEgg(egg, OpponentCard) ? TwoPlayerPicks::SAME_EGG_TINT
                             : notOffered                                ? NOT_OFFERED_TINT
                                                                         : Color::White();
        }
        model->ShowTurn();
    }
    // The factor stays below 1 so that the index stays in range: 0.999 × 4 = 3.996, which the cast
    // cuts to 3, the last variant.
    if (UiSprite* cracks = CrackEggMaterial.get())
        cracks->textureName = EggCardArt::CrackName(static_cast<int>(Random::Range(0.f, 0.999f) * EggCardArt::CRACK_VARIANTS));

    FillStats();

    // Player two's egg is one of the player's own: it shows its real heat.
    if (OpponentCard && !TwoPlayerPicks::IsPlayerTwosEgg(egg)) {
        StopCountdown();
        // Gives 0, 1/3 or 2/3, all below the 1.0 at which CheckHeat would start a countdown.
        const float heat = static_cast<float>(Random::RangeInclusive(0, 2)) / 3.f;
        if (UiSprite* bar = HeatBar.get()) bar->fillAmount = heat;
        if (UiLabel* l = HeatLabel.get()) l->SetText("");
        ChangeCrackAlphaTo(heat);
    } else {
        // A card filled afresh starts from the egg's heat now: cooling seen
        // later is news, a heat of 0 at the start is not.
        lastHeat = egg->CurrentHeat();
        ChangeCrackAlphaTo(lastHeat);
        CheckHeat();
    }
    // Filled even while the buy items are hidden, because EggUnlockAnimation later shows them
    // without filling them again.
    if (UiLabel* l = PricaLabel.get()) l->SetText(std::to_string(egg->Price));
}

// Needs a non-null EggGuyInside; InitWithEgg calls it after its own null check.
void EggCardHandler::FillStats() {
    const EggGuyData* egg = EggGuyInside;
    struct Stat {
        // References to the card's own fields, so the loop below treats the three stats alike
        // without copying the handles.
        Ref<UiSprite>& bar;
        Ref<UiLabel>& label;
        int value;
    } stats[] = {{JumpBar, JumpLabel, egg->Jump}, {DamageBar, DamageLabel, egg->Damage}, {ArmorBar, ArmorLabel, egg->Armor}};
    for (Stat& s : stats) {
        // The bar is full at 100 while the label keeps the real number: a value of 130 gives a
        // full bar and the text "130".
        if (UiSprite* bar = s.bar.get()) bar->fillAmount = std::clamp(static_cast<float>(s.value) / 100.f, 0.f, 1.f);
        if (UiLabel* label = s.label.get()) label->SetText(std::to_string(s.value));
    }
    // Tier counts from 0 in the data and from 1 on the card, so tier 0 reads as 1.
    if (UiLabel* tier = TierLabel.get())
        tier->SetText(Localization::Format(Localization::Get(TIER_KEY), {std::to_string(egg->Tier + 1)}));
}

// Compares the heat with that of the last look, so lastHeat and coolingPaid_ may change only after
// the comparison at the end.
void EggCardHandler::CheckHeat() {
    EggGuyData* egg = EggGuyInside;
    if (!egg) return;
    const float heat = egg->CurrentHeat();
    if (UiSprite* bar = HeatBar.get()) bar->fillAmount = heat;
    if (heat >= 1.0f) {
        // Minutes become whole seconds with the fraction cut off. This must be set before
        // StartCountdown, which shows it at once.
        totalSecondsToCoolDown = std::max(0, static_cast<int>(egg->GetRemainingMinsToCool() * 60));
        // Other paths also lead here, such as a purchase or OnEnable, so the pending look is
        // replaced and not joined by a second one.
        CancelInvoke(CHECK_HEAT);
        // With 200 s left and steps of 90 s the next step is due in 20 s, so the card looks again
        // after 20.5 s. The margin lets the step pass first.
        Invoke(CHECK_HEAT, SecondsToNextCoolingStep(totalSecondsToCoolDown, egg->MinsPerEnergy * 60) + CHECK_MARGIN,
               [this] { CheckHeat(); });
        StartCountdown();
    } else {
        StopCountdown();
        if (UiLabel* l = HeatLabel.get()) l->SetText("");
    }
    // Only a cool-down the player paid for is celebrated: a card that shows
    // an egg already cool, or one that cooled by waiting, is not.
    if (heat == 0 && heat < lastHeat && coolingPaid_) CleanTheEgg();
    else if (!isOpponentCard && cleanings_ == 0) ChangeCrackAlphaTo(heat);
    // One look uses up the payment, whatever it found; otherwise a later cooling by waiting would
    // be celebrated too.
    coolingPaid_ = false;
    lastHeat = heat;
}

float EggCardHandler::SecondsToNextCoolingStep(int remainingSeconds, float secondsPerStep) {
    // Guards the fmod below, which gives NaN for a step of 0.
    if (secondsPerStep <= 0) return 0;
    const float due = std::fmod(static_cast<float>(std::max(0, remainingSeconds)), secondsPerStep);
    // A remainder of 0 means a step has just passed: the next is a whole step away.
    return due > 0 ? due : secondsPerStep;
}

void EggCardHandler::StartCountdown() {
    // Restarted, never stacked: a second repeating fill would count twice as fast.
    CancelInvoke(FILL_LABEL);
    // Shown straight away, as the repeating call first fires a second later.
    FillHeatBarLabel();
    InvokeRepeating(FILL_LABEL, 1, 1, [this] { FillHeatBarLabel(); });
}

void EggCardHandler::StopCountdown() { CancelInvoke(FILL_LABEL); }

void EggCardHandler::FillHeatBarLabel() {
    if (UiLabel* l = HeatLabel.get()) l->SetText(FormatCountdown(totalSecondsToCoolDown));
    // Taken before the subtraction, so 00:00:00 is shown before the heat is read again: from 2 the
    // calls show 2, 1 and 0, and the third one looks.
    const bool alreadyZero = totalSecondsToCoolDown <= 0;
    totalSecondsToCoolDown = std::max(0, totalSecondsToCoolDown - 1);
    if (alreadyZero && !isOpponentCard) CheckHeat();
}

// Takes the hours off the total minutes and the minutes off the seconds within the hour. For 7384:
// 2 hours, 123 - 120 = 3 minutes, 184 - 180 = 4 seconds, so "02:03:04". Hours are not wrapped at
// 24.
std::string EggCardHandler::FormatCountdown(int seconds) {
    const int s = std::max(0, seconds);
    const int hours = s / 3600;
    const int minutes = s / 60 - hours * 60;
    const int secs = s % 3600 - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
    return text;
}

std::string EggCardHandler::HeatLabelText() const {
    const UiLabel* l = HeatLabel.get();
    return l ? l->text() : std::string();
}

// Runs on each level change while the card is active. Clearing Locked makes the unlock play once,
// not again at the next level.
void EggCardHandler::ResetForLevelUp() {
    if (!Locked || !EggGuyInside || PlayerLevel::Current() < EggGuyInside->MinLvlRequared) return;
    Locked = false;
    EggUnlockAnimation();
}

void EggCardHandler::StartComeInFromBelowAnimation() {
    if (UiTweenPosition* tween = PositionTween.get()) {
        // Switched off inside the tween test, so a card without a tween keeps its button on.
        // TweenDone enables it again.
        if (UiButton* b = Button.get()) b->SetIsEnabled(false);
        tween->SetEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    const EggGuyData* egg = EggGuyInside;
    // An egg the player cannot have yet does not spin. Eight whole turns bring the others back to
    // the side they started on.
    if (egg && (egg->isUnlocked() || egg->isBought())) SpinModel(COME_IN_TURNS, SPIN_SECONDS, Ease::Linear);
}

// Expects a card in the buy look: it swaps those items for the clear ones and leaves the locked
// items and the Locked flag alone.
void EggCardHandler::EggBuyAnimation() {
    ShowItems(BuyItemList, false);
    ShowItems(ClearItemList, true);
    SetBackGround(backGroundClear);
}

void EggCardHandler::EggUnlockAnimation() {
    ShowItems(LockedItemList, false);
    ShowItems(BuyItemList, true);
    SetBackGround(backGroundBuy);
    // ModelPlace stays at 0 after the locked look, so the extra half turn does the reveal: 8.5 ×
    // 360 = 3060 degrees, which is 180 past a whole turn and shows the face.
    SpinModel(UNLOCK_TURNS, SPIN_SECONDS, Ease::Linear);
}

void EggCardHandler::RotateEgg(float time, bool userEase) {
    SpinModel(time * TURNS_PER_SECOND, time, userEase ? Ease::InOutCirc : Ease::Linear);
}

void EggCardHandler::RotateEggForClean() {
    if (AudioSource* sound = CleanUpSoundFX.get()) sound->PlayOneShot(Audio::Clip(CLEAN_SOUND));
    // 4 s at 4 turns a second is 16 whole turns, so the egg ends on the side it started on.
    RotateEgg(4, true);
}

void EggCardHandler::CleanTheEgg() {
    // A count above 0 also keeps later CheckHeat calls from setting the cracks, which are now left
    // to the delayed clearing below.
    ++cleanings_;
    EggCardModel* model = eggModelInstance.get();
    if (model) EggCleanUpEffect::Play(model->gameObject());
    const UiRoot* root = UiRoot::Of(gameObject());
    if (model && root) {
        // Made at the first cleaning and used again by later ones. It hangs under the root and not
        // under the card, so OnDestroy has to destroy it.
        if (!coinFlight_.get()) {
            // The coins fly over everything, in the root's own units.
            GameObject* o = GameObject::Create("CleanUpEnergyCoins", &root->gameObject()->transform);
            const UiPanel* cardPanel = UiPanel::Of(gameObject());
            // One above the card's own panel, so the coins are drawn over the card.
            o->AddComponent<UiPanel>()->depth = (cardPanel ? cardPanel->depth : 0) + 1;
            auto* coins = o->AddComponent<CoinFlight>();
            coins->textureName = CurrencyIconArt::ENERGY;
            coins->coinSize = ENERGY_COIN_SIZE;
            coinFlight_ = o;
        }
        // One coin for each energy the cleaning takes, or a single one when the egg has no race.
        const int count = EggGuyInside && EggGuyInside->Race ? EggGuyInside->Race->EnergyNeededToClean : 1;
        coinFlight_.get()->GetComponent<CoinFlight>()->Fly(count, COIN_SPACING, COIN_FLIGHT, TopBarGuiHandler::EnergyFlyEnd(),
                                                           UiRoot::ToCanvas(model->transform()));
    }
    // The eased spin runs from 1 s to 5 s, so the cracks vanish at 3 s, in its middle, where it
    // turns fastest.
    Invoke(ROTATE_FOR_CLEAN, CLEAN_SOUND_DELAY, [this] { RotateEggForClean(); });
    Invoke(CLEAR_CRACKS, CLEAN_CRACKS_DELAY, [this] { ChangeCrackAlphaTo(0); });
}

void EggCardHandler::ChangeCrackAlphaTo(float alpha) {
    if (UiSprite* cracks = CrackEggMaterial.get()) cracks->color = Color(1, 1, 1, std::clamp(alpha, 0.f, 1.f));
}

void EggCardHandler::TweenDone() {
    if (UiButton* b = Button.get()) b->SetIsEnabled(true);
}

void EggCardHandler::ComeInFinished(UiTweener*) { TweenDone(); }

// Pending calls and the spin are stopped first, so nothing left from the last egg can write to the
// cleared card. Subscriptions are left alone, as they follow the card's active state.
void EggCardHandler::ResetLook() {
    CancelInvoke();
    spin_.Kill();
    EggGuyInside = nullptr;
    isOpponentCard = false;
    Locked = false;
    totalSecondsToCoolDown = 0;
    lastHeat = 0;
    coolingPaid_ = false;
    cleanings_ = 0;
    if (EggCardModel* model = eggModelInstance.get()) {
        model->egg = nullptr;
        model->spinDegrees = 0;
        model->ShowTurn();
    }
    if (UiSprite* bar = HeatBar.get()) bar->fillAmount = 0;
    for (Ref<UiLabel>* l : {&JumpLabel, &DamageLabel, &ArmorLabel, &HeatLabel, &PricaLabel, &LevelNeededLabel, &TierLabel})
        if (UiLabel* label = l->get()) label->SetText("");
    ChangeCrackAlphaTo(0);
    ShowItems(LockedItemList, false);
    ShowItems(ClearItemList, false);
    ShowItems(BuyItemList, true);
    SetBackGround(backGroundBuy);
    if (UiSprite* back = BackGround.get()) back->color = Color::White();
    if (UiButton* b = Button.get()) {
        b->SetDefaultColor(Color::White());
        b->SetIsEnabled(true);
    }
    if (UiTweenPosition* tween = PositionTween.get()) {
        tween->SetEnabled(false);
        // Puts the tween at its end, the resting place, in case the card was given back halfway
        // through the movement.
        tween->Sample(1);
    }
}

float EggCardHandler::EggTurnDegrees() const {
    const EggCardModel* model = eggModelInstance.get();
    return model ? model->TurnDegrees() : 0.f;
}

void EggCardHandler::OnEnable() {
    Follow(true);
    // Catches up on heat that changed while the card was hidden and restarts the calls OnDisable
    // cancelled. A card with no egg returns at once.
    CheckHeat();
}

void EggCardHandler::OnDisable() {
    Follow(false);
    CancelInvoke();
    StopAllCoroutines();
}

void EggCardHandler::OnDestroy() {
    // Does nothing if OnDisable has already unsubscribed, thanks to the test in Follow.
    Follow(false);
    if (UiTweenPosition* tween = PositionTween.get()) tween->onFinished.Unsubscribe(this, &EggCardHandler::ComeInFinished);
    if (GameObject* coins = coinFlight_.get()) GameObject::Destroy(coins);
}

void EggCardHandler::Follow(bool follow) {
    // Keeps subscriptions paired: a second Follow(true) would otherwise have each event handled
    // twice.
    if (follow == following_) return;
    following_ = follow;
    if (follow) {
        PlayerLevel::LevelChanged.Subscribe(this, &EggCardHandler::ResetForLevelUp);
        CoolDownClicked::CoolDownHappened.Subscribe(this, &EggCardHandler::HandleCoolDown);
    } else {
        PlayerLevel::LevelChanged.Unsubscribe(this, &EggCardHandler::ResetForLevelUp);
        CoolDownClicked::CoolDownHappened.Unsubscribe(this, &EggCardHandler::HandleCoolDown);
    }
}

void EggCardHandler::HandleCoolDown() {
    // Set before CheckHeat, which reads the flag and clears it.
    coolingPaid_ = true;
    CheckHeat();
}

void EggCardHandler::ShowItems(const std::vector<Ref<GameObject>>& items, bool shown) {
    for (const Ref<GameObject>& item : items)
        if (GameObject* o = item.get()) o->SetActive(shown);
}

void EggCardHandler::SetBackGround(const char* texture) {
    if (UiSprite* back = BackGround.get()) back->textureName = texture;
}

void EggCardHandler::SetModelPlaceTurn(float degrees) {
    if (GameObject* place = ModelPlace.get()) place->transform.SetLocalEulerAngles({0, degrees, 0});
}

// Turns the egg on from where it stands by `turns` full turns, replacing any spin still running.
void EggCardHandler::SpinModel(float turns, float seconds, Ease ease) {
    EggCardModel* model = eggModelInstance.get();
    if (!model) return;
    spin_.Kill();
    // Drops whole turns so the angle does not grow from spin to spin, without a visible jump: 3060
    // becomes 180, the same side.
    const float from = std::fmod(model->spinDegrees, 360.f);
    // The tween holds a Ref and not the bare pointer, so a step that comes after the model is gone
    // does nothing.
    Ref<EggCardModel> ref(model);
    spin_ = Tweens::Value(model->gameObject(), from, from + turns * 360.f, seconds, [ref](float v) {
                if (EggCardModel* m = ref.get()) m->spinDegrees = v;
            }).SetEase(ease);
}

}  // namespace kav
