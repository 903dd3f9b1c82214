#pragma once
// RewardedVideoPlayer: the desktop rewarded video on screen — a full-screen
// overlay above every screen and dialog that plays VIDEO_SECONDS of the
// game's trailer: an arena with two eggs hopping and clashing, a super-power
// burst at every clash, the game's name and its tag line. The time left
// counts down at the top; from SKIP_AFTER_SECONDS on a close button skips
// the video. It runs on real time (a slowed or paused fight does not slow
// it) and takes every tap behind it.
//
// The end: watched to the end, the overlay goes and AdService::
// RewardedVideoCompleted is raised; closed, it goes and RewardedVideoSkipped
// is raised. Destroyed by a scene load, it raises neither.
//
// Widgets by name: "RewardedVideoScreen" (the panel), "RewardedVideoFootage",
// "RewardedVideoTimeLabel", "RewardedVideoSkipButton", "RewardedVideoProgress".
// Main thread only.

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class GameObject;
class UiButton;
class UiLabel;
class UiSprite;

class RewardedVideoPlayer : public Behaviour {
public:
    static constexpr float VIDEO_SECONDS = 15;
    static constexpr float SKIP_AFTER_SECONDS = 5;
    /// Above the store (360), the question dialog (380) and the daily bonus (400).
    static constexpr int VIDEO_DEPTH = 450;
    static constexpr const char* TIME_LEFT_KEY = "VideoRewardIn";
    static constexpr const char* TAG_LINE_KEY = "VideoTagLine";

    /// Starts a video in the active scene; returns its object.
    static GameObject* Play();

    float elapsed() const { return elapsed_; }
    bool canSkip() const { return elapsed_ >= SKIP_AFTER_SECONDS; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Animate();
    void SkipClicked(UiButton* button);
    void Finish(bool completed);

    float elapsed_ = 0;
    bool finished_ = false;
    int shownSeconds_ = -1;
    Ref<UiSprite> footage_;
    Ref<UiSprite> eggLeft_, eggRight_, shadowLeft_, shadowRight_, burst_;
    Ref<UiLabel> timeLabel_, tagLine_;
    Ref<UiSprite> progress_;
    Ref<GameObject> skip_;
    Ref<UiButton> skipButton_;
};

}  // namespace kav
