#pragma once
// LoginPanelLayout: the widget tree of the login panel — a board with the
// title, the player's picture and a line about dropping one, the name and
// password fields with their captions, the message line, the sign-in and
// new-account buttons and the close button. Names: LoginPanel, LoginBoard,
// LoginTitle, LoginPicture, LoginNameField, LoginNameText, LoginPasswordField,
// LoginPasswordText, LoginMessage, LoginSignInButton, LoginCreateButton,
// LoginCloseButton.
//
// Main thread only.

namespace kav {

class LoginPanelHandler;

namespace LoginPanelLayout {

/// Builds the panel in the active scene and returns its handler.
LoginPanelHandler* Build();

}  // namespace LoginPanelLayout
}  // namespace kav
