#pragma once
// GenericFightButton: an on-screen button that stands for the fight's jump,
// left and right keys. While shouldWorkOnPress is set, a finger going down
// on it and again the click raise the hub's jump, left and right events for
// each flag that is set, in that order — so one tap raises them twice; with
// shouldWorkOnPress clear it raises nothing.
//
// Put it on an object with a UiButton. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;

class GenericFightButton : public Behaviour {
public:
    bool isButtonJump = false;
    bool isButtonLeft = false;
    bool isButtonRight = false;
    bool shouldWorkOnPress = true;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Pressed(UiButton*, bool down);
    void Clicked(UiButton*);
    void Raise(bool logIt);

    Ref<UiButton> button_;
};

}  // namespace kav
