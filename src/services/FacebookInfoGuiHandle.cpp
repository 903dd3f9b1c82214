/*
 * Copies the name of the shared profile picture to its own sprite, at start and on each picture
 * event. Showing first covers a picture that came before the subscription; an empty name or a
 * missing sprite changes nothing.
 */
#include "services/FacebookInfoGuiHandle.h"

#include "core/SocialIdentity.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UiSprite.h"
#include "services/FacebookManager.h"

namespace kav {

void FacebookInfoGuiHandle::Start() {
    ShowPicture();
    FacebookManager::FacebookPictureReceived.Subscribe(this, &FacebookInfoGuiHandle::ShowPicture);
}

void FacebookInfoGuiHandle::OnDestroy() {
    FacebookManager::FacebookPictureReceived.Unsubscribe(this, &FacebookInfoGuiHandle::ShowPicture);
}

void FacebookInfoGuiHandle::ShowPicture() {
    if (SocialIdentity::ProfilePicture.empty()) return;
    if (auto* sprite = gameObject()->GetComponent<UiSprite>()) sprite->textureName = SocialIdentity::ProfilePicture;
}

}  // namespace kav
