/*
 * Plays one unpositioned clip per activation, skipping the lookup for an empty name.
 */
#include "services/PlaySoundOnInterface.h"

#include "platform/audio/Audio.h"

namespace kav {

void PlaySoundOnInterface::OnEnable() {
    if (!SoundToPlay.empty()) Audio::PlayOneShot(Audio::Clip(SoundToPlay));
}

}  // namespace kav
