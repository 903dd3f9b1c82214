/*
 * Plays the arena's egg-rise sound after a delay and rotates through its ground-hit clips.
 */
#include "fight/MapMainHandler.h"

#include "platform/audio/Audio.h"
#include "platform/engine/Random.h"

namespace kav {

void MapMainHandler::Start() { Invoke("PlayEggRiseEffect", EGG_RISE_DELAY, [this] { PlayEggRiseEffect(); }); }

void MapMainHandler::PlayEggRiseEffect() {
    if (!EggRiseEffect.empty()) Audio::PlayOneShot(Audio::Clip(EggRiseEffect));
}

void MapMainHandler::PlayGroundHitEffect(Vector3 position) {
    if (GroundHitEffect.empty()) return;
    // Despite its name, lastPlayed holds the clip to play next. It is public, so an index outside
    // the list restarts at 0; three clips run 0, 1, 2, 0.
    if (lastPlayed < 0 || lastPlayed >= static_cast<int>(GroundHitEffect.size())) lastPlayed = 0;
    const float pitch = Random::Range(GROUND_HIT_PITCH_MIN, GROUND_HIT_PITCH_MAX);
    Audio::PlayClipAtPoint(Audio::Clip(GroundHitEffect[static_cast<size_t>(lastPlayed)]), position, GROUND_HIT_VOLUME,
                           pitch);
    lastPlayed = (lastPlayed + 1) % static_cast<int>(GroundHitEffect.size());
}

}  // namespace kav
