#pragma once
// AdService: the rewarded-video package and the ad mediation service behind
// it, as one seam. The game asks whether a video is ready, asks for one to be
// loaded or shown, and hears the outcome through the two process-wide
// events below — whichever implementation is in use raises them.
//
//   the desktop   the game's own full-screen video (the store's
//                 DesktopRewardedVideo; platform knows no game footage);
//   ScriptedAds   tests: a script decides readiness and the outcome.
// AdService::SetCurrent chooses (not owned; null: none, and the game's
// calls are logged and dropped).
//
// Outcomes: a shown video ends with exactly one of RewardedVideoCompleted
// (watched to the end) or RewardedVideoSkipped (closed early) — unless the
// implementation is broken or scripted to misbehave, which the game must
// survive (a completion twice, a completion with nothing shown).
// Main thread only.

#include <string>

#include "platform/engine/Event.h"
#include "platform/sdk/AnalyticsEvent.h"

namespace kav {

class AdService {
public:
    enum class AdUnit { RewardedVideo, Interstitial, Offerwall, Banner };

    /// A rewarded video was watched to the end. Process-wide.
    static Event<> RewardedVideoCompleted;
    /// A rewarded video was closed before its end. Process-wide.
    static Event<> RewardedVideoSkipped;
    /// The mediation service's data of an ad shown (unit, network, placement,
    /// revenue …), as it gives them. Process-wide.
    static Event<const AnalyticsEvent::Parameters&> ImpressionDataReady;

    virtual ~AdService() = default;

    /// The mediation service's integration check; its result is only logged.
    virtual void ValidateIntegration() = 0;
    /// Initialises one ad unit with the application's key.
    virtual void Init(const std::string& appKey, AdUnit unit) = 0;
    /// The application was paused (true) or resumed (false).
    virtual void OnApplicationPause(bool paused) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    /// Starts loading a video; a later IsRewardedVideoAvailable tells.
    virtual void LoadRewardedVideo() = 0;
    /// Shows the ready video (call only when one is available).
    virtual void ShowRewardedVideo() = 0;

    static AdService* Current();
    static void SetCurrent(AdService* service);
    static const char* UnitName(AdUnit unit);
};

/// The test double: `ready` says whether a video is available; Show counts
/// and marks a video as showing; Complete / Skip raise the outcome (also
/// when nothing is showing, to script a misbehaving package).
class ScriptedAds : public AdService {
public:
    bool ready = true;
    bool showing = false;
    int shows = 0;
    int loads = 0;
    int inits = 0;
    int validations = 0;
    bool paused = false;

    void ValidateIntegration() override { ++validations; }
    void Init(const std::string&, AdUnit) override { ++inits; }
    void OnApplicationPause(bool p) override { paused = p; }
    bool IsRewardedVideoAvailable() const override { return ready; }
    void LoadRewardedVideo() override { ++loads; }
    void ShowRewardedVideo() override {
        ++shows;
        showing = true;
    }
    void Complete() {
        showing = false;
        RewardedVideoCompleted.Raise();
    }
    void Skip() {
        showing = false;
        RewardedVideoSkipped.Raise();
    }
};

}  // namespace kav
