#pragma once
// HyperlinkHandler: the privacy and terms buttons of the information panel;
// each opens its page in the browser (LinkOpener). The links are settings.
//
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiButton;

class HyperlinkHandler : public Behaviour {
public:
    static constexpr const char* PRIVACY_LINK = "https://kavrona.example/privacy";
    static constexpr const char* TERMS_LINK = "https://kavrona.example/terms";

    Ref<UiButton> PrivacyButton;
    Ref<UiButton> TermsButton;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Clicked(UiButton* button);
};

}  // namespace kav
