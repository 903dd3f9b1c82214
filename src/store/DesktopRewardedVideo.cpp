/*
 * Acts as an ad service with nothing but a clock and a local overlay: a load only sets readyAt_,
 * and showing creates a RewardedVideoPlayer, which raises the outcome events itself.
 */
#include "store/DesktopRewardedVideo.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "store/RewardedVideoPlayer.h"

namespace kav {

void DesktopRewardedVideo::ValidateIntegration() {
    Log::Info("Ads: the desktop rewarded video (the game's own trailer) is in use");
}

void DesktopRewardedVideo::Init(const std::string& appKey, AdUnit unit) {
    Log::Info("Ads: {} unit initialised (key {})", UnitName(unit), appKey);
    if (unit == AdUnit::RewardedVideo) LoadRewardedVideo();
}

void DesktopRewardedVideo::OnApplicationPause(bool paused) {
    Log::Info("Ads: application {}", paused ? "paused" : "resumed");
}

bool DesktopRewardedVideo::IsRewardedVideoAvailable() const {
    // Before the first load readyAt_ is infinity, so the comparison fails and nothing counts as
    // ready.
    return !playing_.get() && Time::unscaledTime >= readyAt_;
}

void DesktopRewardedVideo::LoadRewardedVideo() {
    // A load still under way keeps its time: asked at 10.0 it is due at 11.0, and asking again at
    // 10.4 changes nothing. Once that time has passed, a new request starts another wait.
    if (std::isinf(readyAt_) || readyAt_ < Time::unscaledTime) readyAt_ = Time::unscaledTime + LOAD_SECONDS;
}

void DesktopRewardedVideo::ShowRewardedVideo() {
    if (!IsRewardedVideoAvailable()) {
        Log::Warn("Ads: no rewarded video is ready to show");
        return;
    }
    playing_ = RewardedVideoPlayer::Play();
    // The next load runs while the overlay plays; until the overlay is gone, playing_ alone holds
    // back the next video.
    readyAt_ = Time::unscaledTime + LOAD_SECONDS;
    // What a mediation service tells of the ad it showed: here, our own footage, earning nothing.
    ImpressionDataReady.Raise({{"adUnit", std::string(UnitName(AdUnit::RewardedVideo))},
                               {"adNetwork", std::string("Kavrona")},
                               {"instanceName", std::string("DesktopRewardedVideo")},
                               {"revenue", 0.0}});
}

}  // namespace kav
