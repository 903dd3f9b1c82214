#pragma once
// PlaySoundOnInterface: plays `SoundToPlay` through the interface's sound
// player (Audio::PlayOneShot: no position, the master volume) every time its
// object becomes active — a pop-up's chime as it appears.
//
// An empty name plays nothing. Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"

namespace kav {

class PlaySoundOnInterface : public Behaviour {
public:
    /// The chime of a pop-up panel.
    static constexpr const char* POPUP_SOUND = "fx/popup";

    /// A clip name under assets/sounds ("fx/menu_click").
    std::string SoundToPlay;

protected:
    void OnEnable() override;
};

}  // namespace kav
