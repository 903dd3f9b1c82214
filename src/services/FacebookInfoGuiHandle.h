#pragma once
// FacebookInfoGuiHandle: put on a sprite that shows the player's picture.
// When it starts it shows the player's picture if there is one (else the
// sprite keeps its default), and again on every picture that arrives until
// it is destroyed.
//
// Main thread only.

#include "platform/engine/Behaviour.h"

namespace kav {

class FacebookInfoGuiHandle : public Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    void ShowPicture();
};

}  // namespace kav
