#pragma once
// DesktopRewardedVideo: the desktop's rewarded-video package. A "video" is
// the game's own trailer played in the scene as a full-screen overlay
// (RewardedVideoPlayer): about 15 seconds of eggs fighting in an arena, the
// time left on screen, a close button from the 5th second on. Watched to the
// end it raises AdService::RewardedVideoCompleted; closed early,
// RewardedVideoSkipped.
//
// Readiness: a video is ready LOAD_SECONDS of real time after a load was
// asked for (the rewarded-video unit's initialisation asks for the first;
// showing one asks for the next), and never while one is playing.
// Main thread only.

#include <limits>

#include "platform/engine/Ref.h"
#include "platform/sdk/AdService.h"

namespace kav {

class GameObject;

class DesktopRewardedVideo : public AdService {
public:
    static constexpr float LOAD_SECONDS = 1.f;

    void ValidateIntegration() override;
    void Init(const std::string& appKey, AdUnit unit) override;
    void OnApplicationPause(bool paused) override;
    bool IsRewardedVideoAvailable() const override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;

    /// The overlay now playing, or null.
    GameObject* playing() const { return playing_.get(); }

private:
    float readyAt_ = std::numeric_limits<float>::infinity();
    Ref<GameObject> playing_;
};

}  // namespace kav
