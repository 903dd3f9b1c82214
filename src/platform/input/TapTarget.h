#pragma once
// TapTarget: what a name in an input script's `tap @Name` stands for at the
// moment of the tap, as the interface answers it (see
// ScriptedInput::SetNameResolver): either the window pixel to touch (origin
// bottom-left, y up) or why the name cannot be tapped now.

#include "platform/engine/Math.h"

#include <optional>
#include <string>

namespace kav {

struct TapTarget {
    /// Where to touch; none when the name cannot be tapped now.
    std::optional<Vector2> screenPosition;
    /// Why not, for the log: "unknown", "hidden (inactive)", "disabled", …
    std::string problem;
};

}  // namespace kav
