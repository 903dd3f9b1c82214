#include "platform/sdk/Haptics.h"

#include <SDL.h>

#include <algorithm>

namespace kav {

namespace {

// Both motors at the same strength: a phone's single motor has no low or
// high side to choose.
void RumbleAll(Uint16 strength, Uint32 milliseconds) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    const int n = SDL_NumJoysticks();
    for (int i = 0; i < n; ++i) {
        if (!SDL_IsGameController(i)) continue;
        // Opening an open controller only adds a reference; closing it again
        // leaves the input's own reference in place.
        if (SDL_GameController* pad = SDL_GameControllerOpen(i)) {
            SDL_GameControllerRumble(pad, strength, strength, milliseconds);
            SDL_GameControllerClose(pad);
        }
    }
}

}  // namespace

void ControllerRumble::Vibrate(int milliseconds, int amplitude) {
    if (milliseconds <= 0) return;
    const int a = std::clamp(amplitude, 1, MAX_AMPLITUDE);
    RumbleAll(static_cast<Uint16>(a * 257), static_cast<Uint32>(milliseconds));
}

void ControllerRumble::StopVibration() { RumbleAll(0, 0); }

}  // namespace kav
