#pragma once
// InfoPanelHandler: the main menu's information panel — who made the game,
// and the privacy and terms links (HyperlinkHandler on the same panel).
// While it is shown, its close button and the device back key hide it; the
// back key it uses is taken for the frame, so the menu behind does not also
// act on it. The four credit buttons take taps and do nothing.
//
// Put it on the panel's object (shown and hidden with SetActive). Main
// thread only.

#include <array>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;

class InfoPanelHandler : public Behaviour {
public:
    Ref<UiButton> CloseButton;
    /// The studio, a partner and two people.
    std::array<Ref<UiButton>, 4> CreditButtons{};

    void Close();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Clicked(UiButton* button);
};

}  // namespace kav
