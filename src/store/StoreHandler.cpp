/*
 * Builds the store screen once, hidden, and then reuses it for each opening. Awake prepares the
 * card and icon templates, builds the widgets and hooks the events; InitWithType picks the page,
 * fills the list with pooled cards and starts the slide; CardClicked sends a tap to the video or
 * the Instagram path; CloseTheShop gives the cards back. The panel's active flag is the open
 * state, page_ decides currency, title and balance, and StoreCardList holds the cards this screen
 * is subscribed to. A card must be unsubscribed before it leaves that list.
 */
#include "store/StoreHandler.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/UserManager.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/CurrencyIconArt.h"
#include "menus/PopUpWidgets.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pool.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiSpringMover.h"
#include "platform/ui/UiSprite.h"
#include "store/AdsManager.h"
#include "store/StoreArt.h"
#include "store/StoreCardHandler.h"
#include "store/StoreManager.h"

namespace kav {

namespace {

namespace W = PopUpWidgets;

// ---- layout, virtual pixels of the canvas (768 high, at least 1024 wide) ----
constexpr Vector2 BOARD_AT{0, -10}, BOARD_SIZE{980, 440};
constexpr Vector2 TITLE_AT{-40, 170}, TITLE_BOX{420, 64};
constexpr Vector2 CLOSE_AT{450, 180}, CLOSE_SIZE{88, 88};
// The list stands where two cards, slid to −390, sit in the middle of the
// board; its clip keeps sliding cards inside the board's rim.
constexpr Vector2 LIST_PLACE_AT{265, -45};
// The clip's centre cancels the place's offset, 265 - 265 = 0, so the clip is centred on the
// board. Its 930 width leaves 25 pixels of the 980 wide board free on each side.
constexpr Vector2 CLIP_CENTER{-265, 0}, CLIP_SIZE{930, 330};
// What the player has of the page's currency, in the title band.
constexpr Vector2 BALANCE_ICON_AT{225, 170}, BALANCE_ICON_SIZE{62, 62};
// Build sets this label's pivot to its left edge, so the number starts at x = 262, just right of
// the icon, which ends at 225 + 31 = 256, and longer numbers grow to the right.
constexpr Vector2 BALANCE_LABEL_AT{262, 170}, BALANCE_LABEL_BOX{130, 56};
constexpr Vector2 FLY_ICON_SIZE{56, 56};
constexpr int FLY_POOL_SIZE = 10;

GameObject* BuildFlyIcon(const char* name, const char* texture) {
    CurrencyIconArt::Register();
    GameObject* icon = GameObject::Create(name);
    auto* s = icon->AddComponent<UiSprite>();
    s->textureName = texture;
    s->size = FLY_ICON_SIZE;
    s->depth = 30;
    return icon;
}

// `wanted` only words the warning. The caller has to handle null with its own fallback.
StoreHandler* SceneStore(const char* wanted) {
    StoreHandler* store = Singleton<StoreHandler>::TryInstance();
    if (!store) Log::Warn("This scene has no store screen: {} falls back", wanted);
    return store;
}

}  // namespace

// The search covers inactive objects too, so calling this twice for one scene gives back the same
// screen. Null comes back only when there is no scene to add to.
StoreHandler* StoreHandler::AddToScene(Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    for (GameObject* root : scene->rootObjects())
        if (auto* existing = root->GetComponentInChildren<StoreHandler>(true)) return existing;
    return GameObject::Create("StoreHandler", scene)->AddComponent<StoreHandler>();
}

void StoreHandler::Awake() {
    Localization::ReportMissingTexts({StoreCardHandler::FREE_KEY, StoreCardHandler::VIDEO_TITLE_KEY,
                                      StoreCardHandler::INSTAGRAM_TITLE_KEY, GOLD_TITLE_KEY, ENERGY_TITLE_KEY},
                                     "the store");
    // A template pairs a name with a function that builds the object on demand. All four must be
    // set before Start creates the pools and before PlaceCard spawns from them.
    RewardedAdsPref = {"RewardedAdsPref", [] { return StoreCardHandler::Build("RewardedAdsPref", StoreItemType::RewardedAds); }};
    InstagramSharePref = {"InstagramSharePref",
                          [] { return StoreCardHandler::Build("InstagramSharePref", StoreItemType::FollowInstagram); }};
    EnergyFlyPref = {"EnergyFlyPref", [] { return BuildFlyIcon("EnergyFlyPref", CurrencyIconArt::ENERGY); }};
    GoldFlyPref = {"GoldFlyPref", [] { return BuildFlyIcon("GoldFlyPref", CurrencyIconArt::COIN); }};
    // The link is copied here once, so the store manager must have read its content by now for its
    // link to reach this screen.
    if (StoreManager* manager = Singleton<StoreManager>::TryInstance()) instagramLink = manager->content().instagramLink;
    Build();
    // Hooked at once: a screen may open the store in the frame it loads.
    if (UiButton* close = CloseButton.get()) close->onClick.Subscribe(this, &StoreHandler::CloseClicked);
    UserManager::GoldCountChanged.Subscribe(this, &StoreHandler::ShowBalance);
    UserManager::EnergyChanged.Subscribe(this, &StoreHandler::ShowBalance);
    hooked_ = true;
}

void StoreHandler::Start() {
    Pool::CreatePool(EnergyFlyPref, FLY_POOL_SIZE);
    Pool::CreatePool(GoldFlyPref, FLY_POOL_SIZE);
    Pool::CreatePool(RewardedAdsPref);
    Pool::CreatePool(InstagramSharePref);
}

// The two UserManager events are static and outlive this screen; a subscription left behind would
// call into a destroyed object. hooked_ skips all this when Awake never ran. The button and the
// cards are checked one by one, as they may be gone already.
void StoreHandler::OnDestroy() {
    if (!hooked_) return;
    hooked_ = false;
    UserManager::GoldCountChanged.Unsubscribe(this, &StoreHandler::ShowBalance);
    UserManager::EnergyChanged.Unsubscribe(this, &StoreHandler::ShowBalance);
    if (UiButton* close = CloseButton.get()) close->onClick.Unsubscribe(this, &StoreHandler::CloseClicked);
    for (Ref<StoreCardHandler>& card : StoreCardList)
        if (StoreCardHandler* c = card.get()) c->onCardClicked.Unsubscribe(this, &StoreHandler::CardClicked);
}

void StoreHandler::Build() {
    StoreArt::Register();
    CurrencyIconArt::Register();
    GameObject* panel = W::PopUpPanel(gameObject(), "StoreCanvas", "StoreScreen", STORE_DEPTH);
    W::ModalBackdrop(panel, "StoreBackdrop", 0.55f);
    // While shown, the menus' own buttons behind it are switched off too.
    panel->AddComponent<BlackOutColliderCloser>();
    W::Sprite(panel, "StoreBoard", StoreArt::BOARD, BOARD_AT, BOARD_SIZE, 1);
    title_ = W::Label(panel, "StoreTitle", TITLE_AT, TITLE_BOX, 46, 3, Color::White(), 3);
    CloseButton = W::Button(panel, "StoreCloseButton", StoreArt::CLOSE, CLOSE_AT, CLOSE_SIZE, 6);
    balanceIcon_ = W::Sprite(panel, "StoreBalanceIcon", CurrencyIconArt::COIN, BALANCE_ICON_AT, BALANCE_ICON_SIZE, 3);
    UiLabel* balance = W::Label(panel, "StoreBalanceLabel", BALANCE_LABEL_AT, BALANCE_LABEL_BOX, 44, 3, GoldFontColor, 3);
    balance->pivot = {0, 0.5f};
    balanceLabel_ = balance;

    // This fixed parent carries the offset, so the list's own x is exactly the slide value. At
    // -390 the list stands at 265 - 390 = -125, which puts slots 0 and 1 at -125 and 125, even on
    // both sides of the board's middle.
    GameObject* place = W::Child(panel, "StoreListPlace", LIST_PLACE_AT);
    GameObject* list = W::Child(place, "StoreScrollView", {SLIDE_TO_X, 0});
    auto* clip = list->AddComponent<UiPanel>();
    clip->depth = STORE_DEPTH + 1;
    clip->clipping = true;
    clip->clipCenter = CLIP_CENTER;
    clip->clipSize = CLIP_SIZE;
    // The clip belongs to the list and would move with it; the opposite offset, +390 for a list at
    // -390, holds it over the board.
    clip->clipOffset = {-SLIDE_TO_X, 0};
    StoreScrollView = list;
    StorePanel = panel;
    // Hidden last, once the tree is complete; IsOpen therefore answers false until the first
    // opening.
    panel->SetActive(false);
}

bool StoreHandler::IsOpen() const {
    GameObject* panel = StorePanel.get();
    return panel && panel->activeSelf();
}

// Only shows the panel. Page, title, balance and cards are set by InitWithType.
void StoreHandler::OpenShop() {
    if (GameObject* panel = StorePanel.get()) panel->SetActive(true);
}

// Works as a toggle: a request while open closes the screen and returns before the new callback is
// stored. AmonthNeeded goes only into the log line.
void StoreHandler::InitWithType(StoreItemType storeType, StoreOpener::Closed callback, int AmonthNeeded) {
    if (IsOpen()) {
        CloseTheShop();
        return;
    }
    StoreManager* manager = Singleton<StoreManager>::TryInstance();
    if (!manager) {
        Log::Error("InitWithType: there is no store manager; the store stays closed");
        return;
    }
    // Any type other than EnergyPack opens the gold page, so page_ holds just these two values. It
    // is set before ShowBalance and the title, which read it.
    page_ = storeType == StoreItemType::EnergyPack ? StoreItemType::EnergyPack : StoreItemType::GoldPack;
    const char* currency = page_ == StoreItemType::GoldPack ? "gold" : "energy";
    Log::Info("Store: the {} page opens ({} {} short)", currency, AmonthNeeded, currency);
    Callback = std::move(callback);
    StoreCardList.clear();
    OpenShop();
    if (UiLabel* t = title_.get()) t->SetKey(page_ == StoreItemType::GoldPack ? GOLD_TITLE_KEY : ENERGY_TITLE_KEY);
    ShowBalance();

    const RewardType reward = page_ == StoreItemType::GoldPack ? RewardType::Gold : RewardType::Energy;
    const std::vector<StoreItemObject>& items = manager->storeItemsArray;
    // `i` is the catalogue index and `slot` the place on screen, counted on through both loops.
    // With a catalogue of Instagram, video, video, the videos (indices 1 and 2) take slots 0 and 1
    // at x = 0 and 250, and the Instagram card (index 0) takes slot 2 at x = 500.
    int slot = 0;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].Type == StoreItemType::RewardedAds) PlaceCard(RewardedAdsPref, static_cast<int>(i), reward, slot++);
    // True means the reward has not been paid yet. This card pays energy on the gold page as well.
    if (StoreManager::GetInstagramKey())
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i].Type == StoreItemType::FollowInstagram)
                PlaceCard(InstagramSharePref, static_cast<int>(i), RewardType::Energy, slot++);

    // The slide starts anew on each opening, from wherever the list was left. Cards are placed
    // relative to the list and travel with it, and the clip offset is turned to -500 to match the
    // starting x of 500.
    if (GameObject* list = StoreScrollView.get()) {
        const Vector3 at = list->transform.localPosition();
        list->transform.SetLocalPosition({SLIDE_FROM_X, at.y, 0});
        if (auto* clip = list->GetComponent<UiPanel>()) clip->clipOffset = {-SLIDE_FROM_X, 0};
        UiSpringMover::Begin(list, {SLIDE_TO_X, at.y, 0}, SLIDE_STRENGTH);
    }
}

// storeIndex must be a valid position in the manager's storeItemsArray, since it is not checked
// here; InitWithType takes it from that same list.
void StoreHandler::PlaceCard(const Template& tmpl, int storeIndex, RewardType reward, int slot) {
    GameObject* list = StoreScrollView.get();
    StoreManager* manager = Singleton<StoreManager>::TryInstance();
    if (!list || !manager) return;
    GameObject* object = Pool::Spawn(tmpl, {}, 0, &list->transform);
    auto* card = object ? object->GetComponent<StoreCardHandler>() : nullptr;
    if (!card) {
        Log::Error("Store: the card template {} made no card", tmpl.name);
        return;
    }
    const StoreItemObject& item = manager->storeItemsArray[static_cast<std::size_t>(storeIndex)];
    object->name = item.Id;
    card->storeIndex = storeIndex;
    // Set before InitWithStoreItem, which chooses between the gold and the energy look by it; a
    // card reused from the pool may still hold the other page's reward.
    card->rewardType = reward;
    card->InitWithStoreItem(item, manager->content());
    // At 0.7 a card 300 wide takes 210 pixels, so the 250 step leaves a gap of 40.
    object->transform.SetLocalScale({CARD_SCALE, CARD_SCALE, CARD_SCALE});
    object->transform.SetLocalPosition({static_cast<float>(slot * DistanceBetweenCards), 0, 0});
    // Paired with the Unsubscribe in CloseTheShop and ForgetCard. Without it, a card coming back
    // from the pool would be subscribed again and report one tap twice.
    card->onCardClicked.Subscribe(this, &StoreHandler::CardClicked);
    StoreCardList.emplace_back(card);
}

void StoreHandler::CardClicked(StoreCardHandler* card) {
    if (!card || !IsOpen()) return;
    if (card->itemType == StoreItemType::FollowInstagram)
        HandleFollowInstagramButtonClick(card);
    else
        HandleRewardedAdsButtonClick(card);
}

void StoreHandler::ForgetCard(StoreCardHandler* card) {
    card->onCardClicked.Unsubscribe(this, &StoreHandler::CardClicked);
    // Also drops references whose card no longer exists.
    std::erase_if(StoreCardList, [card](const Ref<StoreCardHandler>& r) { return r.get() == card || !r.get(); });
}

// Does not touch Callback; only CloseClicked reports to the opener.
void StoreHandler::CloseTheShop() {
    // A close-up still waiting would otherwise fire after a quick reopening and move the new
    // cards.
    if (closeUpRoutine_ != 0) StopCoroutine(closeUpRoutine_);
    closeUpRoutine_ = 0;
    // The cards are taken out first, so anything that runs during recycling finds an empty list. A
    // moved-from vector has no promised content, hence the clear.
    std::vector<Ref<StoreCardHandler>> cards = std::move(StoreCardList);
    StoreCardList.clear();
    for (Ref<StoreCardHandler>& ref : cards) {
        StoreCardHandler* card = ref.get();
        if (!card) continue;
        card->onCardClicked.Unsubscribe(this, &StoreHandler::CardClicked);
        Pool::Recycle(card->gameObject());
    }
    if (GameObject* panel = StorePanel.get()) panel->SetActive(false);
}

void StoreHandler::CloseClicked(UiButton*) {
    CloseTheShop();
    // The callback is taken out and the member emptied before the call, because the callback may
    // open the store again: clearing afterwards would wipe the new one. The screen is closed
    // already for the same reason, as InitWithType on an open screen would just close it.
    StoreOpener::Closed callback = std::move(Callback);
    Callback = nullptr;
    if (callback) callback(false);
}

void StoreHandler::HandleRewardedAdsButtonClick(StoreCardHandler* card) {
    StoreManager* manager = Singleton<StoreManager>::TryInstance();
    AdsManager* ads = AdsManager::Instance();
    if (!manager || !ads) {
        Log::Error("Store: a video card was tapped, but there is no {}", manager ? "ads manager" : "store manager");
        return;
    }
    // The reward is stored before the video is asked for, so paying on completion does not depend
    // on the card, which may be back in its pool by then.
    manager->rewardAmount = card->amount;
    manager->rewardType = card->rewardType;
    ads->ShowRewardedAd();
}

void StoreHandler::HandleFollowInstagramButtonClick(StoreCardHandler* card) {
    // Two taps in one frame, or a card left from before the reward was paid
    // elsewhere: the reward is paid once.
    const bool available = StoreManager::GetInstagramKey();
    // Leaving the list before being destroyed keeps CloseTheShop from recycling this card and
    // CloseUpRoutine from counting a slot for it.
    ForgetCard(card);
    GameObject::Destroy(card->gameObject());
    if (available) {
        LinkOpener::Open(instagramLink);
        // The sum stops at the integer limit instead of wrapping round to a negative count.
        UserManager::SetEnergyCount(SaturatingAdd(UserManager::EnergyCount(), card->amount));
        // The energy is on disk before the reward is marked as paid: a crash
        // between the two can only offer the reward again, never lose it.
        if (!Prefs::Encrypted().Save()) Log::Warn("Store: the Instagram energy could not be saved yet");
        StoreManager::SetInstagramKey();
    } else {
        Log::Warn("Store: the Instagram reward was paid before; nothing more is paid");
    }
    // A second Instagram card tapped during the wait starts the delay over, so one close-up serves
    // both.
    if (closeUpRoutine_ != 0) StopCoroutine(closeUpRoutine_);
    closeUpRoutine_ = StartCoroutine(CloseUpRoutine());
}

Routine StoreHandler::CloseUpRoutine() {
    // Real time, so a paused or slowed game clock does not hold the cards back.
    co_await WaitRealtime(CLOSE_UP_DELAY);
    // Cleared as soon as the wait ends, so that CloseTheShop does not try to stop a routine that
    // has run out.
    closeUpRoutine_ = 0;
    std::erase_if(StoreCardList, [](const Ref<StoreCardHandler>& r) { return !r.get(); });
    Log::Info("childCount {}", StoreCardList.size());
    // Only the listed cards move: anything else under the list keeps its place.
    for (std::size_t i = 0; i < StoreCardList.size(); ++i)
        StoreCardList[i]->gameObject()->transform.SetLocalPosition(
            {static_cast<float>(static_cast<int>(i) * DistanceBetweenCards), 0, 0});
}

// Serves both currency events: whichever fires, the count of the current page is read afresh. It
// also runs while the screen is hidden, which does no harm as InitWithType calls it again after
// changing the page.
void StoreHandler::ShowBalance() {
    const bool gold = page_ == StoreItemType::GoldPack;
    if (UiSprite* icon = balanceIcon_.get()) icon->textureName = gold ? CurrencyIconArt::COIN : CurrencyIconArt::ENERGY;
    if (UiLabel* label = balanceLabel_.get()) {
        label->color = gold ? GoldFontColor : EnergyFontColor;
        label->SetText(std::to_string(gold ? UserManager::GoldCount() : UserManager::EnergyCount()));
    }
}

// Reads the screen's own colour fields, which may have been changed from the palette's defaults.
Color StoreHandler::AmountColor(bool energy) {
    if (StoreHandler* store = SceneStore("the amount colour")) return energy ? store->EnergyFontColor : store->GoldFontColor;
    return energy ? StorePalette::EnergyFontColor : StorePalette::GoldFontColor;
}

GameObject* StoreHandler::SpawnFlyIcon(bool energy, Vector3 at, Transform* parent) {
    StoreHandler* store = SceneStore("a flying icon");
    if (!store) return nullptr;
    return Pool::Spawn(energy ? store->EnergyFlyPref : store->GoldFlyPref, at, 0, parent);
}

}  // namespace kav
