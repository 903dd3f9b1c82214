/*
 * Connects a tap on the store's video card to whichever AdService is current, and the outcome of
 * the video to the player's gold or energy. ShowRewardedAd sets rewardPending_, the service
 * answers through the static completed or skipped event, and GiveReward clears the flag and
 * credits what the StoreManager holds. Awake settles which manager lives on and sees that a
 * service exists before Start initialises its units. The service is looked up afresh at each use,
 * so one installed later is picked up.
 */
#include "store/AdsManager.h"

#include "core/UserManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/AdService.h"
#include "platform/sdk/Analytics.h"
#include "store/DesktopRewardedVideo.h"
#include "store/StoreManager.h"

namespace kav {

Ref<AdsManager> AdsManager::instance;

// AdService holds a plain pointer to the desktop service, so it must be cleared before desktop_
// frees the object. The comparison leaves alone a service that somebody else has installed since.
AdsManager::~AdsManager() {
    if (desktop_ && AdService::Current() == desktop_.get()) AdService::SetCurrent(nullptr);
}

AdService* AdsManager::Service() { return AdService::Current(); }

void AdsManager::Awake() {
    if (AdsManager* first = instance.get(); first && first != this) {
        // The flag keeps Start and OnEnable from doing anything should they still run on this
        // object before it is gone; otherwise the units would be initialised and the events heard
        // twice.
        duplicate_ = true;
        GameObject::Destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(gameObject());
    if (!Service()) {
        desktop_ = std::make_unique<DesktopRewardedVideo>();
        AdService::SetCurrent(desktop_.get());
    }
}

void AdsManager::Start() {
    if (duplicate_) return;
    AdService* service = Service();
    if (!service) return;
    service->ValidateIntegration();
    std::string key = "4b7e19c2";
    // The literal key is used only without a StoreManager; with one, the key from its content
    // replaces it unconditionally.
    if (StoreManager* store = Singleton<StoreManager>::TryInstance()) key = store->content().adAppKey;
    for (AdService::AdUnit unit : {AdService::AdUnit::RewardedVideo, AdService::AdUnit::Interstitial,
                                   AdService::AdUnit::Offerwall, AdService::AdUnit::Banner})
        service->Init(key, unit);
}

void AdsManager::OnEnable() {
    // Subscribing twice would deliver each outcome twice, so listening_ records the subscription,
    // and OnDisable removes only one that was made.
    if (duplicate_ || listening_) return;
    AdService::RewardedVideoCompleted.Subscribe(this, &AdsManager::RewardedVideoCompleted);
    AdService::RewardedVideoSkipped.Subscribe(this, &AdsManager::RewardedVideoSkipped);
    listening_ = true;
}

void AdsManager::OnDisable() {
    if (!listening_) return;
    AdService::RewardedVideoCompleted.Unsubscribe(this, &AdsManager::RewardedVideoCompleted);
    AdService::RewardedVideoSkipped.Unsubscribe(this, &AdsManager::RewardedVideoSkipped);
    listening_ = false;
}

void AdsManager::OnApplicationPause(bool paused) {
    if (AdService* service = Service()) service->OnApplicationPause(paused);
}

void AdsManager::ShowRewardedAd() {
    AdService* service = Service();
    if (!service) {
        Log::Warn("ShowRewardedAd: there is no ad service");
        return;
    }
    if (!service->IsRewardedVideoAvailable()) {
        Log::Info("Rewarded video not ready; loading one");
        // The tap is not remembered: once the video has loaded, the player has to tap again.
        service->LoadRewardedVideo();
        return;
    }
    // Set before the call, because a service may raise its outcome from inside ShowRewardedVideo;
    // set afterwards, the flag would miss that completion and stay raised.
    rewardPending_ = true;
    service->ShowRewardedVideo();
    Log::Info("Rewarded showed");
}

void AdsManager::RewardedVideoCompleted() {
    Log::Info("Rewarded ad has completed. The user should be rewarded now.");
    if (!rewardPending_) {
        Log::Warn("A rewarded video completed with no video shown for a card (or a second time); nothing is paid");
        return;
    }
    GiveReward();
}

void AdsManager::RewardedVideoSkipped() {
    Log::Info("Rewarded ad was skipped. The user should NOT be rewarded.");
    rewardPending_ = false;
}

bool AdsManager::GiveReward() {
    // The wait ends before any check, so a second call finds nothing pending, even when the first
    // one paid nothing or found no store.
    const bool pending = rewardPending_;
    rewardPending_ = false;
    StoreManager* store = Singleton<StoreManager>::TryInstance();
    if (!pending || !store) return false;
    // Amount and type are read now, not when the video started, so the store must leave them
    // unchanged until the outcome arrives. SaturatingAdd stops a large balance at the limit of its
    // type instead of wrapping round.
    const int amount = store->rewardAmount;
    bool paid = amount > 0;
    if (paid && store->rewardType == RewardType::Gold)
        UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), amount));
    else if (paid && store->rewardType == RewardType::Energy)
        UserManager::SetEnergyCount(SaturatingAdd(UserManager::EnergyCount(), amount));
    else
        paid = false;
    if (!paid) {
        Log::Info("GiveReward: the video's card pays nothing");
        return false;
    }
    // A failed save does not undo the payment: the new count stays in UserManager, the events are
    // still sent and the result is still true.
    if (!Prefs::Encrypted().Save()) Log::Warn("GiveReward: the reward is paid but could not be saved yet");
    Analytics::Current().Ad(Analytics::AdAction::Show, Analytics::AdType::RewardedVideo, AD_SDK_NAME, AD_PLACEMENT);
    Analytics::Current().Attribution(Analytics::AttributionType::AdView);
    return true;
}

}  // namespace kav
