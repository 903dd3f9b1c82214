#pragma once
// SoundClip: a clip as Resources keeps it under its name (see Audio.h). The
// handle belongs to the back end that loaded it; `backendSerial` tells Audio
// when the back end has changed since, so the clip is loaded again.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <string>

namespace kav {

struct SoundClip {
    std::string name;
    std::string path;  ///< the file it was read from (empty when made in memory)
    AudioClip clip;
    uint32_t backendSerial = 0;
};

}  // namespace kav
