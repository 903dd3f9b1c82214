#pragma once
// ControlsPanelLayout: the widget tree of the controls panel (see
// ControlsPanel for its names): a board over a dark backdrop with a row per
// action, a key and a controller column per player, the message line and
// the text-size, defaults and done buttons. 940 × 610 canvas units, so it
// fits the narrowest canvas (1024 wide, 4:3). Built hidden.

namespace kav {

class ControlsPanel;
class GameObject;

namespace ControlsPanelLayout {

/// Builds the panel under `owner` (its own interface root, above the
/// menu) and returns its behaviour.
ControlsPanel* Build(GameObject* owner);

}  // namespace ControlsPanelLayout
}  // namespace kav
