/*
 * Runs the level-up card as a chain of coroutines. A finished objective is either parked in
 * Deferred or handed to Enqueue, which starts it or lines it up behind the current one;
 * LevelUpRoutine opens the card and reveals OK, and the tap on OK starts CloseRoutine, which
 * begins the next in line or hides the card. showing_ stays true through the whole chain, also
 * between two queued cards, so no second sequence starts beside the first. Deferred is shared by
 * all cards, while queue_ belongs to one.
 */
#include "menus/MissionCardFiller.h"

#include <algorithm>

#include "core/Localization.h"
#include "menus/EggUnlockGUIHelper.h"
#include "menus/EndGameGuiHandler.h"
#include "menus/ObjectivesTabHost.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/TopBarTabHost.h"
#include "objectives/ObjManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Tween.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/UiSprite.h"
#include "store/StoreHandler.h"

namespace kav {

namespace {
constexpr const char* ENERGY_ICON = "01IconEnergy";
constexpr const char* COIN_ICON = "01IconCoin";
/// Seconds an icon takes to reach its counter.
constexpr float ICON_FLIGHT = 0.8f;
constexpr float ICON_END_SCALE = 0.8f;

// A missing handler or panel counts as not up, and so does a panel whose parent is hidden.
bool EndScreenUp() {
    EndGameGuiHandler* end = Singleton<EndGameGuiHandler>::TryInstance();
    GameObject* panel = end ? end->EndGamePanel.get() : nullptr;
    return panel && panel->activeInHierarchy();
}
}  // namespace

std::deque<ObjectiveHolder> MissionCardFiller::Deferred;

void MissionCardFiller::Awake() { ObjManager::MissionDataChanged.Subscribe(this, &MissionCardFiller::PlayDeferred); }

// The event is static and can outlive this card, so the subscription made in Awake must end here.
void MissionCardFiller::OnDestroy() {
    ObjManager::MissionDataChanged.Unsubscribe(this, &MissionCardFiller::PlayDeferred);
}

int MissionCardFiller::IconCount(std::int32_t reward) {
    // Whole-number division, then the limits: 1250 gives 12 icons, 300 gives 3 and is raised to
    // 10, 5000 gives 50 and is cut to 20.
    return std::clamp(reward / REWARD_PER_ICON, MIN_ICONS, MAX_ICONS);
}

bool MissionCardFiller::okShown() const {
    UiButton* ok = OkButton.get();
    return ok && ok->gameObject()->activeSelf();
}

void MissionCardFiller::PlayLevelUpSequence(const ObjectiveHolder& finishedLevel, ObjectivesTabHost* topBar) {
    // Under the end-of-match screen the card would cover its payout: the
    // level-up waits for the menu.
    if (EndScreenUp()) {
        Log::Info("Level-up of level {} waits for the next screen", finishedLevel.LevelStarted);
        Deferred.push_back(finishedLevel);
        return;
    }
    // Older level-ups go first, so the new one lines up behind them.
    PlayDeferred();
    // The host is kept twice: the plain pointer is used for calls, and the Ref to the same object
    // as a Behaviour tells whether it still exists. Host() gives null once that Ref is empty, or
    // when topBar was null.
    Enqueue({finishedLevel, topBar, Ref<Behaviour>(dynamic_cast<Behaviour*>(topBar))});
}

void MissionCardFiller::PlayDeferred() {
    if (Deferred.empty() || EndScreenUp()) return;
    // Deferred entries carry no bar; they get the one present now, since they may have been
    // completed on an earlier screen.
    ObjectivesTabHost* bar = TopBarTabHost::Of(TopBarGuiHandler::TryInstance());
    while (!Deferred.empty()) {
        ObjectiveHolder next = std::move(Deferred.front());
        Deferred.pop_front();
        Enqueue({std::move(next), bar, Ref<Behaviour>(dynamic_cast<Behaviour*>(bar))});
    }
}

void MissionCardFiller::Enqueue(Pending next) {
    // A second level-up while one is up waits its turn: closing the first
    // must not cut the second short, and neither may pay twice.
    if (showing_) {
        queue_.push_back(std::move(next));
        return;
    }
    Begin(std::move(next));
}

// Also called by CloseRoutine while showing_ is still true, so everything that belongs to one
// level-up is reset here.
void MissionCardFiller::Begin(Pending next) {
    ObjInside = next.objective;
    host_ = next.host;
    hostLife_ = next.hostLife;
    showing_ = true;
    closing_ = false;
    iconsSent_ = 0;
    // The card's own object holds this behaviour: it must be up before a
    // routine can run on it.
    if (GameObject* card = Card.get()) card->SetActive(true);
    StartCoroutine(LevelUpRoutine());
}

ObjectivesTabHost* MissionCardFiller::Host() const { return hostLife_ ? host_ : nullptr; }

Vector2 MissionCardFiller::FlyEnd(bool energy) const {
    if (ObjectivesTabHost* bar = Host()) return bar->FlyEndPos(energy);
    // Without a bar the icons head for where its counters would stand.
    return energy ? TopBarGuiHandler::EnergyFlyEnd() : TopBarGuiHandler::GoldFlyEnd();
}

// The reward type picks the icon and the amount colour, while the objective group picks the
// background: green for daily, blue for the rest. Widgets that are not set are skipped.
void MissionCardFiller::Fill() {
    const bool energy = ObjInside.RewardType() == ObjectiveHolder::RewardTypes::Energy;
    const bool daily = ObjInside.ObjectiveType == ObjectiveHolder::ObjectiveGroupType::Daily;
    const Color amountColor = StoreHandler::AmountColor(energy);
    if (UiLabel* l = MainLabel.get()) l->SetText(ObjInside.GetFormatedDescription());
    if (UiLabel* l = AwardLabel.get()) l->color = amountColor;
    if (UiLabel* l = AwardAmonthLabel.get()) {
        l->SetText(std::to_string(ObjInside.Reward()));
        l->color = amountColor;
    }
    if (UiSprite* s = AwardTexture.get()) s->textureName = energy ? ENERGY_ICON : COIN_ICON;
    const Color background = daily ? GreenColor : BlueColor;
    if (UiSprite* s = BackGroundMain.get()) s->color = background;
    if (UiSprite* s = BackGroundTop.get()) s->color = background;
}

GameObject* MissionCardFiller::Flights() {
    if (GameObject* layer = FlightLayer.get()) return layer;
    // The bar may be built before it is placed under a root: the root is
    // looked up when the icons first fly. With none, world units are canvas
    // units already.
    GameObject* layer = GameObject::Create("LevelUpFlights");
    if (UiRoot* root = UiRoot::Of(gameObject())) layer->transform.SetParent(&root->gameObject()->transform, false);
    const UiPanel* cardPanel = UiPanel::Of(gameObject());
    // The icons get a panel of their own above the card's: a card at depth 20 puts them at 25. A
    // card without a panel counts as depth 0.
    layer->AddComponent<UiPanel>()->depth = (cardPanel ? cardPanel->depth : 0) + FLIGHT_DEPTH_ABOVE;
    FlightLayer = layer;
    return layer;
}

void MissionCardFiller::SendIcon(bool energy) {
    GameObject* layer = Flights();
    UiSprite* from = AwardTexture.get();
    if (!layer || !from) return;
    // The layer works in canvas units, while the card is moved and scaled, so the icon's place
    // must be converted rather than read from its local position.
    const Vector2 start = UiRoot::ToCanvas(from->gameObject()->transform);
    GameObject* icon = StoreHandler::SpawnFlyIcon(energy, {start.x, start.y, 0}, &layer->transform);
    if (!icon) return;
    // Counted only once an icon exists, so iconsSent() can be lower than IconCount().
    ++iconsSent_;
    icon->transform.SetLocalScale({ICON_START_SCALE, ICON_START_SCALE, 1});
    const Vector2 end = FlyEnd(energy);
    Tweens::MoveLocal(icon, {end.x, end.y, 0}, ICON_FLIGHT).SetEase(Ease::InOutCubic).OnComplete([icon] {
        Pool::Recycle(icon);
    });
    Tweens::Scale(icon, {ICON_END_SCALE, ICON_END_SCALE, 1}, ICON_FLIGHT).SetEase(Ease::InCubic);
}

Routine MissionCardFiller::LevelUpRoutine() {
    // Hidden until the sequence is over; OkClicked ignores taps as long as it is.
    if (UiButton* ok = OkButton.get()) ok->gameObject()->SetActive(false);
    if (ObjectivesTabHost* bar = Host()) bar->OpenObjectivesTab(false, Speed);
    Fill();
    GameObject* card = Card.get();
    if (!card) co_return;
    card->SetActive(true);
    // Stops tweens left from an earlier showing, such as the closing move, which would pull
    // against the opening one.
    Tweens::Kill(card);
    const Vector3 at = card->transform.localPosition();
    Tweens::MoveLocal(card, {at.x, OpenY, at.z}, Speed).SetEase(Ease::OutCubic);
    Tweens::Scale(card, {ScaleTo, ScaleTo, 1}, Speed).SetEase(Ease::InCubic);
    if (UiLabel* banner = AchievedLabel.get()) {
        GameObject* b = banner->gameObject();
        Tweens::Kill(b);
        // The banner starts at zero size and its tween waits Speed seconds, so it pops in when the
        // card has arrived.
        b->transform.SetLocalScale({0, 0, 1});
        Tweens::Scale(b, {1, 1, 1}, Speed).SetDelay(Speed).SetEase(Ease::OutElastic);
    }
    co_await Wait(Speed);

    const bool energy = ObjInside.RewardType() == ObjectiveHolder::RewardTypes::Energy;
    // With 10 icons this loop lasts about 1.2 seconds, with 20 about 2.4. The last icon flies for
    // 0.8 seconds but only 0.62 are waited after it leaves, so it can still be in the air when OK
    // appears.
    const int n = IconCount(ObjInside.Reward());
    for (int i = 0; i < n; ++i) {
        SendIcon(energy);
        co_await Wait(ICON_SPACING);
    }
    co_await Wait(Speed);

    // The callback may run after the card is destroyed, so it holds a Ref and checks it instead of
    // using `this`.
    Ref<MissionCardFiller> self(this);
    auto showOk = [self] {
        MissionCardFiller* card = self.get();
        if (!card) return;
        if (UiButton* ok = card->OkButton.get()) {
            GameObject* o = ok->gameObject();
            o->SetActive(true);
            o->transform.SetLocalScale({0, 0, 1});
            Tweens::Scale(o, {1, 1, 1}, Speed).SetEase(Ease::OutBack);
        }
    };
    // OK appears only through showOk. Without the announcement helper it must be called here, or
    // the card could not be closed.
    if (EggUnlockGUIHelper* unlocks = EggUnlockGUIHelper::Instance()) unlocks->CheckAndAwardUnlocks(&ObjInside, showOk);
    else showOk();
}

void MissionCardFiller::OkClicked(UiButton*) {
    // The button stays active while it shrinks, so okShown() alone would let a second tap start
    // another CloseRoutine; closing_ stops that.
    if (!showing_ || closing_ || !okShown()) return;
    closing_ = true;
    StartCoroutine(CloseRoutine());
}

Routine MissionCardFiller::CloseRoutine() {
    GameObject* card = Card.get();
    if (card) {
        const Vector3 at = card->transform.localPosition();
        Tweens::MoveLocal(card, {at.x, CloseY, at.z}, Speed).SetEase(Ease::InCubic);
        Tweens::Scale(card, {1, 1, 1}, Speed).SetEase(Ease::OutCubic);
    }
    if (UiLabel* banner = AchievedLabel.get())
        Tweens::Scale(banner->gameObject(), {0, 0, 1}, Speed).SetEase(Ease::OutExpo);
    if (UiButton* ok = OkButton.get()) Tweens::Scale(ok->gameObject(), {0, 0, 1}, Speed).SetEase(Ease::InCubic);
    co_await Wait(Speed);
    if (UiButton* ok = OkButton.get()) ok->gameObject()->SetActive(false);
    closing_ = false;
    // The next level-up begins without hiding the card or reopening the tab, and showing_ stays
    // true, so later arrivals still queue behind it.
    if (!queue_.empty()) {
        Pending next = std::move(queue_.front());
        queue_.pop_front();
        Begin(std::move(next));
        co_return;
    }
    showing_ = false;
    // Fetched before the card is hidden, and used after it to reopen the tab.
    ObjectivesTabHost* bar = Host();
    // Hidden first: the bar keeps its tab shut while the card shows. Hiding
    // the card ends this routine after this step.
    if (GameObject* c = Card.get()) c->SetActive(false);
    if (bar) bar->OpenObjectivesTab(true, 1);
}

}  // namespace kav
