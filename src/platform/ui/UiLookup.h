#pragma once
// UiLookup: finds an interface widget by name — the name of the object it is
// on ("SuperButton", "PlayButton") — for input scripts (`tap @Name`) and
// tests that drive screens by name, and tells whether a finger could use it
// now.
//
// A widget can be tapped when it is
//   visible   enabled on an object active in the hierarchy; its final alpha
//             (times every widget and panel above it) above
//             UiSystem::MIN_VISIBLE_ALPHA; of some size; not cut away by its
//             panel's clip region; and not covered: the topmost enabled
//             collider at its centre is its own touch target (with no touch
//             target, there is none);
//   enabled   its touch target — the nearest UiCollider at or above its
//             object — takes touches: that collider is enabled, and so is a
//             UiButton on the collider's object (UiButton::SetIsEnabled). A
//             widget with no collider above it has nothing to switch off.
// The tap goes to the centre of the widget's rectangle.
//
// Several widgets may share a name: of those that can be tapped, the one
// drawn last (on top) is taken; with none, the closest to it says why
// (disabled before hidden before unknown).
//
// Find looks through every object of the loaded scenes: call it when a script
// or a test asks, not every frame. Positions are as the interface was last
// laid out (anchors are placed once a frame, before input). Main thread only.

#include "platform/engine/Math.h"
#include "platform/input/TapTarget.h"

#include <string>
#include <string_view>

namespace kav {

class UiWidget;

class UiLookup {
public:
    enum class Status { Found, Unknown, Hidden, Disabled };

    struct Result {
        Status status = Status::Unknown;
        /// The widget found, or the one that explains why it cannot be tapped
        /// (null when unknown). Valid until the frame's end.
        UiWidget* widget = nullptr;
        /// The centre of the widget's rectangle, window pixels (origin
        /// bottom-left, y up).
        Vector2 screenPosition;
        /// Why hidden or disabled: "inactive", "fully transparent",
        /// "covered by \"Curtain\"", …; empty when found.
        std::string why;
    };

    static Result Find(std::string_view name);
    /// For ScriptedInput::SetNameResolver: the centre of the tappable widget
    /// of that name, or the problem ("disabled (its button is switched off)").
    static TapTarget ForTap(std::string_view name);

    /// Why a player would not see the widget now (ignoring other colliders);
    /// empty when it is visible.
    static std::string HiddenReason(const UiWidget& widget);
    /// Whether its touch target takes touches (see above).
    static bool IsEnabled(const UiWidget& widget);

    static const char* StatusName(Status status);
};

}  // namespace kav
