#pragma once
// TopBarTabHost: the top bar as the cards see it (ObjectivesTabHost). It
// lives on the bar's object and forwards to the bar's objectives tab and
// its published counter points; with the bar gone the tab calls do nothing
// and the icons fly to the bar's default points.
//
// Main thread only.

#include "menus/ObjectivesTabHost.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class TopBarGuiHandler;

class TopBarTabHost : public Behaviour, public ObjectivesTabHost {
public:
    /// The host of `bar`, added to its object on first use; null for no bar.
    static TopBarTabHost* Of(TopBarGuiHandler* bar);

    void OpenObjectivesTab(bool open, float time) override;
    void ShakeObjectiveTap() override;
    Vector2 FlyEndPos(bool energy) const override;

private:
    Ref<TopBarGuiHandler> bar_;
};

}  // namespace kav
