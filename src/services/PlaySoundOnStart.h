#pragma once
// PlaySoundOnStart: plays `SoundToPlay` as a sound at the world's origin
// (Audio::PlayClipAtPoint, panned by where the listener stands) every time
// its object becomes active. An empty name plays nothing. Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"

namespace kav {

class PlaySoundOnStart : public Behaviour {
public:
    /// A clip name under assets/sounds.
    std::string SoundToPlay;

protected:
    void OnEnable() override;
};

}  // namespace kav
