/*
 * Turns game time into four fill amounts and plays a clip at each arrow's delay. Restart stamps
 * StartTime and launches PlaySounds; Update then recomputes the fills from the elapsed time, so
 * they keep no progress of their own. JustFillIt sets filled_, which holds Update off until the
 * next Restart.
 */
#include "menus/LoadingArrowMover.h"

#include <algorithm>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioBackend.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSprite.h"

namespace kav {

float LoadingArrowMover::DelayOf(int k) const {
    const float delays[4] = {Delay1, Delay2, Delay3, Delay4};
    return delays[std::clamp(k, 0, 3)];
}

float LoadingArrowMover::FillAt(int k, float secondsSinceStart) const {
    // With no duration there is nothing to divide by, so the arrow jumps from 0 to 1 at its delay.
    if (DurationOfOne <= 0) return secondsSinceStart >= DelayOf(k) ? 1.f : 0.f;
    return std::clamp((secondsSinceStart - DelayOf(k)) / DurationOfOne, 0.f, 1.f);
}

void LoadingArrowMover::Start() {
    if (UiSprite* background = Background.get()) {
        const int height = std::max(1, Input::screenHeight());
        background->size.x = static_cast<float>(768 * Input::screenWidth() / height);
    }
    Restart();
}

void LoadingArrowMover::Restart() {
    StartTime = Time::time;
    filled_ = false;
    // A run still waiting would play its remaining clips on top of the new one's.
    if (soundRoutine_ >= 0) StopCoroutine(soundRoutine_);
    soundRoutine_ = StartCoroutine(PlaySounds());
}

Routine LoadingArrowMover::PlaySounds() {
    float waited = 0;
    for (int k = 0; k < 4; ++k) {
        // Delays count from the start but Wait counts from now: with 0, 0.25 and 0.5 it waits 0.25
        // twice.
        const float delay = DelayOf(k) - waited;
        if (delay > 0) co_await Wait(delay);
        waited = std::max(waited, DelayOf(k));
        if (!Sounds[k].empty()) Audio::Backend().PlayOneShot(Audio::Clip(Sounds[k]));
    }
}

void LoadingArrowMover::JustFillIt() {
    filled_ = true;
    for (auto& arrow : Arrows)
        if (UiSprite* a = arrow.get()) a->fillAmount = 1;
}

void LoadingArrowMover::Update() {
    if (Reset) {
        Reset = false;
        Restart();
    }
    if (filled_) return;
    const float since = Time::time - StartTime;
    for (int k = 0; k < 4; ++k)
        if (UiSprite* a = Arrows[k].get()) a->fillAmount = FillAt(k, since);
}

}  // namespace kav
