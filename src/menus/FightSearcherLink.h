#pragma once
// FightSearcherLink: how the main menu finds its versus screen. The screen's
// object carries one; when it is created VersusHandle becomes that screen,
// and when the screen is destroyed a link that still names it is cleared.
//
// The main menu's fight button calls OpenVersusScreen. Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class VersusMainHandler;

class FightSearcherLink : public Behaviour {
public:
    /// The screen the main menu opens; empty when there is none. Process-wide.
    static Ref<VersusMainHandler> VersusHandle;
    /// The screen this link belongs to (set when the screen is built).
    Ref<VersusMainHandler> VersusHandleL;

    /// Opens (activates) the linked versus screen; false (logged) when there
    /// is none.
    static bool OpenVersusScreen();

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace kav
