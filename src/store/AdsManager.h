#pragma once
// AdsManager: rewarded videos. The player starts one from a free card of the
// store; when it has been watched to the end it pays the reward the card left
// in the store manager (`rewardType`, `rewardAmount`). No other advertisement
// is shown.
//
// One for the whole process: the first manager created stays and survives
// scene loads; a later one destroys its own object. It talks to the current
// AdService (platform/sdk); with none installed at start it installs the
// desktop one (DesktopRewardedVideo: the game's own footage, 15 s, a skip
// after 5 s), which it owns.
//
// Start: the mediation integration check, then the application key
// (store content "adAppKey") for each unit: rewarded video, interstitial,
// offerwall, banner. Pause and resume are forwarded to the service.
//
// Paying (on every platform): a completion pays only the video this manager
// showed for a card tap, once — a second completion, or a completion with no
// video shown, pays nothing. The payment is saved at once; only when
// something was paid are the analytics ad event (Show, rewarded video,
// "Rewarded Ad", "Ad finished and Reward was given") and the attribution
// ad-view event sent. A skipped video pays nothing and ends the wait.
//
// Main thread only.

#include <memory>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/AdService.h"

namespace kav {

class AdsManager : public Behaviour {
public:
    static constexpr const char* AD_SDK_NAME = "Rewarded Ad";
    static constexpr const char* AD_PLACEMENT = "Ad finished and Reward was given";

    /// The single manager (empty before the first one wakes).
    static Ref<AdsManager> instance;
    static AdsManager* Instance() { return instance.get(); }

    /// Shows a rewarded video if one is ready ("Rewarded showed"); otherwise
    /// asks for one to load and shows nothing.
    void ShowRewardedAd();
    /// Pays the store manager's reward for the video shown (see above);
    /// true when something was paid.
    bool GiveReward();
    /// A shown video's outcome is awaited.
    bool rewardPending() const { return rewardPending_; }

    ~AdsManager() override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;

private:
    void RewardedVideoCompleted();
    void RewardedVideoSkipped();
    static AdService* Service();

    std::unique_ptr<AdService> desktop_;
    bool rewardPending_ = false;
    bool listening_ = false;
    bool duplicate_ = false;
};

}  // namespace kav
