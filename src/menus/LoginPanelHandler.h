#pragma once
// LoginPanelHandler: the in-game login panel of the player's Kavrona
// account, over whatever screen is up. The player types a name and a
// password and signs in or makes the account (FacebookManager::SignIn); the
// outcome shows in the panel in the language in use (a wrong password, a
// taken name, too many tries, a server that cannot be reached). A picture
// file (PNG or JPEG) dropped on the window while the panel is open becomes
// the player's picture once signed in.
//
// The name field has the focus when the panel opens; Return in it moves to
// the password, Return in the password signs in. Escape (the back key) and
// the close button close the panel; the back key is taken for the frame, so
// the screen behind does not act on it.
//
// Open() builds the panel in the active scene (once: a second call while
// one is open does nothing). Main thread only.

#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/SocialNetwork.h"

namespace kav {

class GameObject;
class UiButton;
class UiLabel;
class UiTextField;

class LoginPanelHandler : public Behaviour {
public:
    /// Sent to the server only when they could be a name and a password.
    static constexpr int MIN_NAME_CHARACTERS = 3;
    static constexpr int MAX_NAME_CHARACTERS = 32;
    static constexpr int MIN_PASSWORD_BYTES = 8;
    static constexpr int MAX_PASSWORD_CHARACTERS = 128;

    Ref<UiTextField> NameField;
    Ref<UiTextField> PasswordField;
    Ref<UiButton> SignInButton;
    Ref<UiButton> CreateButton;
    Ref<UiButton> CloseButton;
    Ref<UiLabel> Message;
    /// The object the panel was built under (destroyed on close).
    Ref<GameObject> Owner;

    /// Builds and shows the panel in the active scene (see above).
    static void Open();
    /// The open panel, or null.
    static LoginPanelHandler* Current();

    void Close();
    /// Signs in (or makes the account) with what the fields hold.
    void Submit(bool createAccount);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Clicked(UiButton* button);
    void Submitted(UiTextField* field);
    void Finished(SocialNetwork::LoginResult result);
    void TakeDroppedPicture(const std::string& path);
    void UploadWaitingPicture();
    void ShowMessage(const std::string& key, const std::string& argument = {});
    void SetBusy(bool busy);

    bool busy_ = false;
    std::string waitingPicture_;
};

}  // namespace kav
