#pragma once
// TopBarLayout: the top bar's widget tree. Its root goes under an object at
// the top centre of the canvas (the main menu's top anchor, the fight
// screen's TopAnchor): the profile plate and the gold and energy counters
// run along the top edge right of the corner button, the objectives tab
// hangs below them, and the start countdown drops from the top centre.
//
// Register makes the template "TopBar" (TopBarGuiHandler::TEMPLATE_NAME)
// that the fight screen brings after a match. Main thread only.

namespace kav {

class GameObject;
class TopBarGuiHandler;

namespace TopBarLayout {

/// The bar's panel draws above the menu's widgets and below its flying coins.
inline constexpr int BAR_DEPTH = 40;

/// Builds the bar under `parent` (none: a root object of its own).
TopBarGuiHandler* Build(GameObject* parent);
/// Registers the "TopBar" template (again after the resources were cleared).
void Register();

}  // namespace TopBarLayout

}  // namespace kav
