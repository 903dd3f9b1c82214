/*
 * Plays one clip at the origin per activation, unless the name is empty.
 */
#include "services/PlaySoundOnStart.h"

#include "platform/audio/Audio.h"

namespace kav {

void PlaySoundOnStart::OnEnable() {
    if (!SoundToPlay.empty()) Audio::PlayClipAtPoint(Audio::Clip(SoundToPlay), Vector3{0, 0, 0});
}

}  // namespace kav
