#pragma once
// FightAvatarHandler: the two small avatars of the fight HUD — each side's
// profile picture and first name. The player's side shows the player's
// picture and first name (SocialIdentity). The opponent's side shows the
// opponent the pool chose (OpponentFacts: its picture and first name); in
// the endless mode it shows the endless picture and the text of
// "EndlessProfileName". With no opponent chosen (no pool runs) the opponent
// shows the default picture and no name. In a two-player match each side
// shows its player's name (PlayerControls::DisplayName) and the portrait of
// the race its egg fights as.
//
// The widgets are set by the HUD's builder. They follow the facts every
// frame (a picture that arrives during the fight replaces the one shown).

#include <array>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

class UiLabel;
class UiSprite;

class FightAvatarHandler : public Behaviour {
public:
    /// The endless opponent's name, a localisation key.
    static constexpr const char* ENDLESS_NAME_KEY = "EndlessProfileName";

    Ref<UiSprite> AvatarUs, AvatarOpponent;
    Ref<UiLabel> LabelUs, LabelOpponent;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
    void ShowPlayers();

    /// The full name the player's label was last made from (an unlikely
    /// text, so the first frame writes it).
    std::string shownFullName_ = "\n";
    std::array<std::string, 2> shownPlayerNames_ = {"\n", "\n"};
};

}  // namespace kav
