#pragma once
// AppleSignPanel: the small Sign in with Apple panel of the title screen and
// the AppleSign behaviour that runs it. The panel is a dark plate under the
// login buttons holding either the panel's own Apple button
// (`AppleSignInButton`) or a loading message (`AppleLoadingMessage`: a
// spinning icon `AppleLoadingIcon` and the label `AppleLoadingLabel`); the
// whole panel is `AppleSignPanel`.
//
// Main thread only.

#include "platform/engine/Math.h"

namespace kav {

class AppleSign;
class GameObject;

namespace AppleSignPanel {

/// Builds the panel under `panelParent` at `at` (canvas units) and an
/// "AppleSign" object under `owner` (which must stay active: it pumps the
/// plug-in every frame) holding the behaviour, wired to the panel.
AppleSign* Build(GameObject* owner, GameObject* panelParent, Vector2 at);

/// The picture of the spinning icon (found by name once Build ran).
inline constexpr const char* SPINNER = "apple/spinner";
/// The plate behind the message.
inline constexpr const char* PLATE = "apple/plate";

}  // namespace AppleSignPanel
}  // namespace kav
