/*
 * Hides its own object when the close button is clicked or the back key is pressed. All five
 * buttons share one click handler, subscribed in Start and released in OnDestroy, so the
 * subscriptions outlast hiding.
 */
#include "menus/InfoPanelHandler.h"

#include "menus/BlackOutColliderCloser.h"
#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"

namespace kav {

void InfoPanelHandler::Start() {
    if (UiButton* b = CloseButton.get()) b->onClick.Subscribe(this, &InfoPanelHandler::Clicked);
    for (auto& credit : CreditButtons)
        if (UiButton* b = credit.get()) b->onClick.Subscribe(this, &InfoPanelHandler::Clicked);
}

void InfoPanelHandler::OnDestroy() {
    if (UiButton* b = CloseButton.get()) b->onClick.Unsubscribe(this, &InfoPanelHandler::Clicked);
    for (auto& credit : CreditButtons)
        if (UiButton* b = credit.get()) b->onClick.Unsubscribe(this, &InfoPanelHandler::Clicked);
}

void InfoPanelHandler::Update() {
    if (!Input::backKeyPressed()) return;
    BlackOutColliderCloser::TakeBackKey();
    Close();
}

void InfoPanelHandler::Clicked(UiButton* button) {
    // Clicks from the credit buttons arrive here too and fall through.
    if (button == CloseButton.get()) Close();
}

void InfoPanelHandler::Close() { gameObject()->SetActive(false); }

}  // namespace kav
