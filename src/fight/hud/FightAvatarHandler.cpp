#include "fight/hud/FightAvatarHandler.h"

#include "core/OpponentFacts.h"
#include "core/SocialIdentity.h"
#include "fight/MatchManager.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

#include <string_view>

namespace kav {

namespace {
bool IsEndless() { return MatchManager::CurrentGameMode == MatchManager::GameType::Endless; }

// Compared before written: the widgets are checked every frame, and the
// steady frame allocates nothing.
void ShowPicture(const Ref<UiSprite>& avatar, const std::string& picture) {
    if (UiSprite* s = avatar.get()) {
        const std::string_view name = picture.empty() ? std::string_view(SocialIdentity::DEFAULT_PICTURE) : picture;
        if (s->textureName != name) s->textureName = name;
    }
}
}  // namespace

void FightAvatarHandler::Start() { Show(); }

void FightAvatarHandler::Update() { Show(); }

void FightAvatarHandler::Show() {
    ShowPicture(AvatarUs, SocialIdentity::ProfilePicture);
    if (UiLabel* us = LabelUs.get(); us && shownFullName_ != SocialIdentity::FullName) {
        shownFullName_ = SocialIdentity::FullName;
        us->SetText(SocialIdentity::FirstName());
    }
    if (IsEndless()) {
        ShowPicture(AvatarOpponent, OpponentFacts::EndlessProfilePic);
        if (UiLabel* them = LabelOpponent.get(); them && them->key() != ENDLESS_NAME_KEY) them->SetKey(ENDLESS_NAME_KEY);
        return;
    }
    ShowPicture(AvatarOpponent, OpponentFacts::ProfilePic);
    if (UiLabel* them = LabelOpponent.get(); them && (!them->key().empty() || them->text() != OpponentFacts::FirstName))
        them->SetText(OpponentFacts::FirstName);
}

}  // namespace kav
