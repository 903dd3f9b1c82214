/*
 * Builds one modal pop-up in Awake and refills it for each announcement. CheckAndAwardUnlocks
 * keeps the callback and picks a race or an egg; the matching Show method records it, fills the
 * widgets and calls Open. ButtonClicked either closes the pop-up or starts a purchase, whose
 * answer arrives in Bought. The callback waits for the end of the closing animation. InsideIsRace
 * and CanBuyEgg decide what the buttons do, so they must be set before Open reads them through
 * CanBuy.
 */
#include "menus/EggUnlockGUIHelper.h"

#include "core/EggPurchaseReport.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "menus/CurrencyIconArt.h"
#include "menus/EggCardHandler.h"
#include "menus/EggCardLayout.h"
#include "menus/MenuPalette.h"
#include "menus/PopUpWidgets.h"
#include "menus/YesNoArt.h"
#include "objectives/ObjectiveHolder.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "platform/ui/UiTweenPosition.h"
#include "services/GameCenterManager.h"
#include "services/PlaySoundOnInterface.h"

namespace kav {

namespace {

namespace W = PopUpWidgets;

constexpr Vector2 BOARD_SIZE{560, 340};
constexpr Vector2 TEXT_AT{96, 42}, TEXT_BOX{300, 170};
constexpr Vector2 CARD_AT{-150, 36};
constexpr float CARD_SCALE = 0.72f;
constexpr float BUTTONS_Y = -118, BUTTON_X = 112, BUTTON_DROP = 240;
constexpr Vector2 BUTTON_SIZE{196, 70};
constexpr Color BUY_COLOR = Color::Bytes(96, 200, 96);
constexpr Color LATER_COLOR = Color::Bytes(150, 160, 190);
constexpr Color TEXT_COLOR = Color::White();

std::string RaceName(const EggRaceData& race) { return Localization::Get(RaceTypeName(race.RaceType)); }

UiTweenPosition* SlideUp(GameObject* button, float x) {
    auto* tween = button->AddComponent<UiTweenPosition>();
    tween->from = {x, BUTTONS_Y - BUTTON_DROP, 0};
    tween->to = {x, BUTTONS_Y, 0};
    tween->duration = 0.35f;
    tween->ease = Ease::OutBack;
    // Puts the button at its start now, at y = -118 - 240 = -358, rather than leaving it at its
    // final place until the tween plays.
    tween->Sample(0);
    return tween;
}

}  // namespace

EggUnlockGUIHelper* EggUnlockGUIHelper::AddToScene(Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    if (EggUnlockGUIHelper* existing = FindIn(*scene)) return existing;
    return GameObject::Create("EggUnlockGUIHelper", scene)->AddComponent<EggUnlockGUIHelper>();
}

EggUnlockGUIHelper* EggUnlockGUIHelper::Instance() {
    Scene* scene = SceneManager::GetActiveScene();
    return scene ? FindIn(*scene) : nullptr;
}

EggUnlockGUIHelper* EggUnlockGUIHelper::FindIn(Scene& scene) {
    for (GameObject* root : scene.rootObjects())
        if (auto* existing = root->GetComponentInChildren<EggUnlockGUIHelper>(true)) return existing;
    return nullptr;
}

void EggUnlockGUIHelper::Awake() {
    Localization::ReportMissingTexts(
        {RACE_UNLOCK_KEY, EGG_UNLOCK_KEY, WANT_TO_BUY_KEY, BUY_RACE_FIRST_KEY, BUY_NOW_KEY, OK_KEY, LATER_KEY},
        "the unlock announcement");
    Build();
}

void EggUnlockGUIHelper::OnDestroy() {
    // Undoes the two subscriptions made in Build, which name this object as their receiver; a
    // button that is already gone is skipped.
    for (GameObject* o : {buyNowButton_.get(), laterButton_.get()})
        if (o)
            if (auto* b = o->GetComponent<UiButton>()) b->onClick.Unsubscribe(this, &EggUnlockGUIHelper::ButtonClicked);
}

void EggUnlockGUIHelper::Build() {
    YesNoArt::Register();
    CurrencyIconArt::Register();
    GameObject* panel = W::PopUpPanel(gameObject(), "EggUnlockCanvas", "EggUnlockPanel", POPUP_DEPTH);
    panel_ = panel;
    W::ModalBackdrop(panel, "EggUnlockBackdrop", 0.6f);
    GameObject* parent = W::Child(panel, "EggUnlockParent");
    EggUnlockParent = parent;
    W::Sprite(parent, "EggUnlockBoard", YesNoArt::BOARD, {}, BOARD_SIZE, 1);

    UiLabel* text = W::Label(parent, "EggUnlockText", TEXT_AT, TEXT_BOX, 30, 3, TEXT_COLOR, 2);
    text->maxWidth = TEXT_BOX.x;
    Text = text;

    EggCardHandler* card = EggCardLayout::Build(parent, CARD_AT);
    card->gameObject()->name = "EggUnlockCard";
    card->gameObject()->transform.SetLocalScale({CARD_SCALE, CARD_SCALE, 1});
    // The card is only for show here. Its own button is off, so buying goes through the two
    // buttons of the pop-up.
    if (UiButton* b = card->Button.get()) b->SetIsEnabled(false);
    EggCard = card;

    // Shares its place with the egg card; the Show methods switch one of the two on and the other
    // off.
    GameObject* race = W::Child(parent, "RaceCard", CARD_AT);
    W::Sprite(race, "RaceCardBack", YesNoArt::CARD, {}, {170, 222}, 2);
    RaceTexture = W::Sprite(race, "RaceTexture", nullptr, {0, 20}, {142, 142}, 3);
    W::Sprite(race, "RacePriceCoin", CurrencyIconArt::COIN, {-46, -80}, {30, 30}, 4);
    RacePriceLabel = W::Label(race, "RacePriceLabel", {14, -80}, {100, 32}, 26, 4, MenuPalette::Gold, 2);
    RaceCard = race;

    UiButton* buyNow = W::Button(parent, "BuyNowButton", YesNoArt::BUTTON, {BUTTON_X, BUTTONS_Y}, BUTTON_SIZE, 4, BUY_COLOR);
    BuyNowLabel = W::Label(buyNow->gameObject(), "BuyNowLabel", {0, 4}, BUTTON_SIZE - Vector2{30, 20}, 30, 5,
                           Color::White(), 2);
    BuyNowButtonTween = SlideUp(buyNow->gameObject(), BUTTON_X);
    buyNow->onClick.Subscribe(this, &EggUnlockGUIHelper::ButtonClicked);
    buyNowButton_ = buyNow->gameObject();

    UiButton* later = W::Button(parent, "LaterButton", YesNoArt::BUTTON, {-BUTTON_X, BUTTONS_Y}, BUTTON_SIZE, 4,
                                LATER_COLOR);
    W::Label(later->gameObject(), "LaterLabel", {0, 4}, BUTTON_SIZE - Vector2{30, 20}, 30, 5, Color::White(), 2)
        ->SetKey(LATER_KEY);
    LaterButtonTween = SlideUp(later->gameObject(), -BUTTON_X);
    later->onClick.Subscribe(this, &EggUnlockGUIHelper::ButtonClicked);
    laterButton_ = later->gameObject();

    // Switched off before the sound component is added, so that building the pop-up does not count
    // as it coming up.
    panel->SetActive(false);
    // The panel chimes each time it comes up.
    panel->AddComponent<PlaySoundOnInterface>()->SoundToPlay = PlaySoundOnInterface::POPUP_SOUND;
}

void EggUnlockGUIHelper::CheckAndAwardUnlocks(const ObjectiveHolder* objective, Callback callback) {
    CallBack = std::move(callback);
    const int level = PlayerLevel::Current();
    const bool daily = objective && objective->ObjectiveType == ObjectiveHolder::ObjectiveGroupType::Daily;
    // At level 10 a daily objective covers minimum levels 8 to 10, any other only 10 itself.
    const int lowest = daily ? level - DAILY_LEVEL_REACH : level;
    auto reached = [&](int minLevel) { return minLevel >= lowest && minLevel <= level; };
    if (EggTypeManager* catalogue = EggTypeManager::TryInstance()) {
        // Taken by reference because the pop-up keeps a pointer to the race or egg it shows: the
        // catalogue's entries must stay in place while it is up.
        for (EggRaceData& race : catalogue->EggRace) {
            if (reached(race.MinLvlRequared) && !race.isBought()) {
                ShowRaceUnlock(&race);
                // Reported here and not in ShowRaceUnlock, so showing a race directly does not
                // send the achievement.
                if (GameCenterManager* boards = GameCenterManager::TryInstance())
                    boards->SendRaceUnlockAchievement(race.RaceType);
                return;
            }
            // Also looks at eggs of a race that is not bought but lies outside the range. At level
            // 10, a race from level 3 still on sale is passed over, yet its egg from level 10 is
            // announced with the hint to buy the race first.
            for (EggGuyData& egg : race.GuyList)
                if (reached(egg.MinLvlRequared) && !egg.isBought()) {
                    ShowEggUnlock(&egg);
                    return;
                }
        }
    }
    // Moved out and cleared before the call, so a callback that starts another check can store a
    // new one without it being wiped afterwards.
    Callback done = std::move(CallBack);
    CallBack = nullptr;
    if (done) done();
}

void EggUnlockGUIHelper::ShowRaceUnlock(EggRaceData* race) {
    if (!race) return;
    InsideIsRace = true;
    RaceInside = race;
    EggInside = nullptr;
    CanBuyEgg = false;
    if (UiLabel* t = Text.get())
        t->SetText(Localization::Format(Localization::Get(RACE_UNLOCK_KEY), {RaceName(*race)}) + "\n\n" +
                   Localization::Get(WANT_TO_BUY_KEY));
    if (UiLabel* price = RacePriceLabel.get()) price->SetText(std::to_string(race->Price));
    if (UiSprite* picture = RaceTexture.get()) picture->textureName = race->RaceProfileImageName;
    if (EggCardHandler* card = EggCard.get()) card->gameObject()->SetActive(false);
    if (GameObject* raceCard = RaceCard.get()) raceCard->SetActive(true);
    Open();
    // The report takes an egg, so a race is reported through its first one; a race without eggs
    // sends nothing.
    if (!race->GuyList.empty()) EggPurchaseReport::SendEggUnlock(race->GuyList.front());
}

void EggUnlockGUIHelper::ShowEggUnlock(EggGuyData* egg) {
    // The race supplies both the name in the text and the answer to whether the egg can be bought,
    // so an egg without one is not shown.
    if (!egg || !egg->Race) return;
    InsideIsRace = false;
    RaceInside = nullptr;
    EggInside = egg;
    CanBuyEgg = egg->Race->isBought();
    const std::string race = RaceName(*egg->Race);
    const std::string second = CanBuyEgg ? Localization::Get(WANT_TO_BUY_KEY)
                                         : Localization::Format(Localization::Get(BUY_RACE_FIRST_KEY), {race});
    if (UiLabel* t = Text.get())
        t->SetText(Localization::Format(Localization::Get(EGG_UNLOCK_KEY), {race}) + "\n\n" + second);
    if (EggCardHandler* card = EggCard.get()) {
        card->gameObject()->SetActive(true);
        card->InitWithEgg(egg, false);
    }
    if (GameObject* raceCard = RaceCard.get()) raceCard->SetActive(false);
    Open();
    EggPurchaseReport::SendEggUnlock(*egg);
}

void EggUnlockGUIHelper::Open() {
    GameObject* parent = EggUnlockParent.get();
    GameObject* panel = panel_.get();
    if (!parent || !panel) return;
    showing_ = true;
    closing_ = false;
    panel->SetActive(true);
    // Stops a closing shrink that may still run, so that two tweens do not pull at the same scale.
    Tweens::Kill(parent);
    parent->transform.SetLocalScale({0, 0, 1});
    // Read once and captured below, so the button positions and the labels set after opening agree
    // with each other.
    const bool canBuy = CanBuy();
    // Hidden until the board has opened, so nothing can be tapped half grown.
    if (GameObject* later = laterButton_.get()) later->SetActive(false);
    if (UiTweenPosition* tween = BuyNowButtonTween.get()) {
        // Without a Later button beside it, the remaining button stands in the middle.
        const float x = canBuy ? BUTTON_X : 0;
        tween->from = {x, BUTTONS_Y - BUTTON_DROP, 0};
        tween->to = {x, BUTTONS_Y, 0};
        tween->Sample(0);
    }
    // The tween can finish after this object is destroyed, so its callback goes through a Ref and
    // does nothing when that is empty.
    Ref<EggUnlockGUIHelper> self(this);
    Tweens::Scale(parent, {OPEN_SCALE, OPEN_SCALE, 1}, OPEN_SECONDS).SetEase(Ease::OutCubic).OnComplete([self, canBuy] {
        EggUnlockGUIHelper* h = self.get();
        if (!h) return;
        if (UiTweenPosition* later = h->LaterButtonTween.get()) {
            // Set at each opening because Close zeroes it: Later follows the other button by 0.2
            // seconds on the way in, but leaves together with it.
            later->delay = LATER_BUTTON_DELAY;
            later->gameObject()->SetActive(canBuy);
            if (canBuy) {
                later->ResetToBeginning();
                later->PlayForward();
            }
        }
        // The same button serves as "Ok" when there is nothing to buy; ButtonClicked then closes
        // the pop-up instead of buying.
        if (UiLabel* label = h->BuyNowLabel.get()) label->SetKey(canBuy ? BUY_NOW_KEY : OK_KEY);
        if (UiTweenPosition* buy = h->BuyNowButtonTween.get()) {
            buy->ResetToBeginning();
            buy->PlayForward();
        }
    });
}

void EggUnlockGUIHelper::ButtonClicked(UiButton* button) {
    // Ignores taps once closing has begun, so a second tap during the shrink cannot start a
    // purchase.
    if (!showing_ || closing_) return;
    const bool later = button && button->gameObject() == laterButton_.get();
    if (!CanBuy() || later) {
        Close();
        return;
    }
    // The purchase may answer after this object is gone, so the answer holds a Ref rather than a
    // bare pointer.
    Ref<EggUnlockGUIHelper> self(this);
    auto answer = [self](bool success) {
        if (EggUnlockGUIHelper* h = self.get()) h->Bought(success);
    };
    if (InsideIsRace) EggTypeManager::BuyEggRace(RaceInside, false, answer);
    else EggTypeManager::BuyEggCard(EggInside, false, answer);
}

void EggUnlockGUIHelper::Bought(bool success) {
    // Short of gold the store has opened; the offer stays up behind it.
    if (!success) return;
    // The choice is made before Close, so the callback that runs after closing already finds the
    // new egg chosen. A bought egg card does not change the choice here.
    if (InsideIsRace && RaceInside && !RaceInside->GuyList.empty())
        UserManager::SetChoosenEggGuy(&RaceInside->GuyList.front());
    Close();
}

void EggUnlockGUIHelper::Close() {
    GameObject* parent = EggUnlockParent.get();
    if (!parent || closing_) return;
    closing_ = true;
    if (UiTweenPosition* buy = BuyNowButtonTween.get()) buy->PlayReverse();
    if (UiTweenPosition* later = LaterButtonTween.get()) {
        later->delay = 0;
        later->PlayReverse();
    }
    Ref<EggUnlockGUIHelper> self(this);
    // Ends a growth still under way before the shrink starts from whatever size the board has
    // reached.
    Tweens::Kill(parent);
    Tweens::Scale(parent, {0, 0, 1}, OPEN_SECONDS).SetEase(Ease::OutCubic).OnComplete([self] {
        EggUnlockGUIHelper* h = self.get();
        if (!h) return;
        // The panel is hidden and both flags are cleared before the callback runs, so the callback
        // may open the next announcement straight away.
        if (GameObject* panel = h->panel_.get()) panel->SetActive(false);
        h->showing_ = false;
        h->closing_ = false;
        Callback done = std::move(h->CallBack);
        h->CallBack = nullptr;
        if (done) done();
    });
}

// Stays true through the closing shrink and turns false just before the callback.
bool EggUnlockGUIHelper::IsShowing() const { return showing_; }

}  // namespace kav
