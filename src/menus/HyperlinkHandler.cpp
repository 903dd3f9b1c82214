/*
 * Subscribes one click handler to two optional buttons and tells them apart by the sender.
 */
#include "menus/HyperlinkHandler.h"

#include "platform/sdk/LinkOpener.h"
#include "platform/ui/UiButton.h"

namespace kav {

void HyperlinkHandler::Start() {
    for (UiButton* b : {PrivacyButton.get(), TermsButton.get()})
        if (b) b->onClick.Subscribe(this, &HyperlinkHandler::Clicked);
}

void HyperlinkHandler::OnDestroy() {
    // Mirrors Start, skipping a button that was not set or is already gone.
    for (UiButton* b : {PrivacyButton.get(), TermsButton.get()})
        if (b) b->onClick.Unsubscribe(this, &HyperlinkHandler::Clicked);
}

void HyperlinkHandler::Clicked(UiButton* button) {
    if (button == PrivacyButton.get()) LinkOpener::Open(PRIVACY_LINK);
    else if (button == TermsButton.get()) LinkOpener::Open(TERMS_LINK);
}

}  // namespace kav
