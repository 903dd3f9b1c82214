/*
 * Runs the login panel: checks what was typed, passes it to FacebookManager and shows the outcome.
 * A button or Return leads to Submit, which marks the panel busy; the answer comes back through
 * the LoginFinished event to Finished, which frees it again. A dropped picture waits in
 * waitingPicture_ until the player is signed in, then is uploaded once. The file-level openPanel
 * keeps the panel single.
 */
#include "menus/LoginPanelHandler.h"

#include "core/Localization.h"
#include "menus/BlackOutColliderCloser.h"
#include "menus/LoginPanelLayout.h"
#include "platform/base/Log.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiTextField.h"
#include "services/FacebookManager.h"

namespace kav {

namespace {

// Set by Open and cleared by Close or OnDestroy, whichever comes first.
LoginPanelHandler* openPanel = nullptr;

const char* MessageKeyOf(SocialNetwork::LoginResult result) {
    using R = SocialNetwork::LoginResult;
    switch (result) {
    case R::LoggedIn: return "LoginSignedIn";
    case R::WrongNameOrPassword: return "LoginErrorWrong";
    case R::NameTaken: return "LoginErrorTaken";
    case R::TooManyTries: return "LoginErrorTooMany";
    case R::BadName: return "LoginErrorBadName";
    case R::BadPassword: return "LoginErrorBadPassword";
    case R::Unreachable: return "LoginErrorUnreachable";
    case R::Failed: return "LoginErrorFailed";
    }
    // Reached only by a value outside the enumerators above; it gets the general failure text.
    return "LoginErrorFailed";
}

}  // namespace

LoginPanelHandler* LoginPanelHandler::Current() { return openPanel; }

void LoginPanelHandler::Open() {
    if (openPanel) return;
    openPanel = LoginPanelLayout::Build();
}

void LoginPanelHandler::Start() {
    // Widgets the layout left unset are skipped, here and in OnDestroy.
    for (UiButton* b : {SignInButton.get(), CreateButton.get(), CloseButton.get()})
        if (b) b->onClick.Subscribe(this, &LoginPanelHandler::Clicked);
    for (UiTextField* f : {NameField.get(), PasswordField.get()})
        if (f) f->onSubmit.Subscribe(this, &LoginPanelHandler::Submitted);
    FacebookManager::LoginFinished.Subscribe(this, &LoginPanelHandler::Finished);
    if (UiTextField* name = NameField.get()) name->Focus();
    ShowMessage(FacebookManager::IsLoggedIn() ? "LoginPictureHint" : "LoginIntro");
}

void LoginPanelHandler::OnDestroy() {
    for (UiButton* b : {SignInButton.get(), CreateButton.get(), CloseButton.get()})
        if (b) b->onClick.Unsubscribe(this, &LoginPanelHandler::Clicked);
    for (UiTextField* f : {NameField.get(), PasswordField.get()})
        if (f) f->onSubmit.Unsubscribe(this, &LoginPanelHandler::Submitted);
    // The event is static and outlives the panel, so a subscription left behind would call a
    // destroyed object.
    FacebookManager::LoginFinished.Unsubscribe(this, &LoginPanelHandler::Finished);
    // Close has already cleared the pointer, and another panel may have opened since; the
    // comparison keeps a late destroy from wiping out that newer one.
    if (openPanel == this) openPanel = nullptr;
}

void LoginPanelHandler::Update() {
    // With several files in one frame, a signed-in player uploads each in turn; otherwise each
    // replaces the one before and the last is kept.
    for (const std::string& path : Input::droppedFiles()) TakeDroppedPicture(path);
    if (Input::backKeyPressed()) {
        BlackOutColliderCloser::TakeBackKey();
        Close();
    }
}

void LoginPanelHandler::Close() {
    if (openPanel == this) openPanel = nullptr;
    // Destroying the owner takes the whole tree with it; without one, only the panel's own object
    // goes.
    GameObject* owner = Owner.get();
    GameObject::Destroy(owner ? owner : gameObject());
}

void LoginPanelHandler::Clicked(UiButton* button) {
    if (button == CloseButton.get()) Close();
    else if (button == SignInButton.get()) Submit(false);
    else if (button == CreateButton.get()) Submit(true);
}

void LoginPanelHandler::Submitted(UiTextField* field) {
    UiTextField* password = PasswordField.get();
    // Return in the name moves on only while the password is empty; with both filled in it signs
    // in directly. Return never creates an account.
    if (field == NameField.get() && password && password->text().empty()) password->Focus();
    else Submit(false);
}

void LoginPanelHandler::Submit(bool createAccount) {
    // Return in a field gets here without a button, so disabling the buttons alone would not stop
    // a second request.
    if (busy_) return;
    UiTextField* name = NameField.get();
    UiTextField* password = PasswordField.get();
    if (!name || !password) return;
    // What the server would refuse is told at once, without asking it.
    if (name->characterCount() < MIN_NAME_CHARACTERS) {
        ShowMessage("LoginErrorBadName");
        name->Focus();
        return;
    }
    // The password is measured in bytes, the name in characters: four letters of two bytes each
    // make 8 and pass.
    if (password->text().size() < static_cast<std::size_t>(MIN_PASSWORD_BYTES)) {
        ShowMessage("LoginErrorBadPassword");
        password->Focus();
        return;
    }
    // Busy is set before the request goes out, so an answer that arrived during the call would
    // still find it set and clear it.
    SetBusy(true);
    ShowMessage("LoginWorking");
    FacebookManager::SignIn(name->text(), password->text(), createAccount);
}

void LoginPanelHandler::Finished(SocialNetwork::LoginResult result) {
    SetBusy(false);
    if (result == SocialNetwork::LoginResult::LoggedIn) {
        const UiTextField* name = NameField.get();
        ShowMessage("LoginSignedIn", name ? name->text() : std::string());
        // The password does not stay in the field once it has served; after a failure it is kept
        // for another try.
        if (UiTextField* password = PasswordField.get()) password->SetText("");
        // With a picture waiting, its sending message replaces the signed-in one at once.
        UploadWaitingPicture();
        return;
    }
    ShowMessage(MessageKeyOf(result));
}

void LoginPanelHandler::TakeDroppedPicture(const std::string& path) {
    Log::Info("Login panel: a picture was dropped: {}", Log::Quoted(path));
    waitingPicture_ = path;
    if (FacebookManager::IsLoggedIn()) UploadWaitingPicture();
    else ShowMessage("LoginPictureAfterSignIn");
}

void LoginPanelHandler::UploadWaitingPicture() {
    if (waitingPicture_.empty()) return;
    // Taken out before the upload starts, so one drop is sent once; a moved-from string has no
    // guaranteed content, hence the clear.
    const std::string path = std::move(waitingPicture_);
    waitingPicture_.clear();
    ShowMessage("LoginPictureSending");
    // The answer may come after the panel has closed; the Ref is then expected to yield null and
    // the result is dropped.
    Ref<LoginPanelHandler> self(this);
    FacebookManager::UploadPicture(path, [self](bool ok) {
        if (LoginPanelHandler* panel = self.get()) panel->ShowMessage(ok ? "LoginPictureSent" : "LoginPictureFailed");
    });
}

void LoginPanelHandler::ShowMessage(const std::string& key, const std::string& argument) {
    UiLabel* label = Message.get();
    if (!label) return;
    // Without an argument the label gets the key itself; with one, the text is looked up and
    // filled in here.
    if (argument.empty()) label->SetKey(key);
    else label->SetText(Localization::Format(Localization::Get(key), {argument}));
}

void LoginPanelHandler::SetBusy(bool busy) {
    busy_ = busy;
    // The close button stays enabled, so the player can leave while a request is under way.
    for (UiButton* b : {SignInButton.get(), CreateButton.get()})
        if (b) b->SetIsEnabled(!busy);
}

}  // namespace kav
