#pragma once
// TextMesh: a text standing in the world at its object's position (a "3D
// text", e.g. a combo count floating over a side of the arena). Drawn by
// WorldRenderer after the shapes of the same sorting order, centred on the
// object, `characterSize` world units high at scale 1 and growing with the
// object's scale (y). Headless runs draw nothing but keep all of this.
//
// The font size follows the scale, so a text that grows by a tween is set
// again at each size it passes through; keep such tweens short.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/TextStyle.h"

namespace kav {

class TextMesh : public Component {
public:
    std::string text;
    Color color = Color::White();
    /// Height of the font's em in world units at scale 1.
    float characterSize = 1;
    /// Bold and outline; the size is ignored (it follows characterSize).
    TextStyle style;
    int sortingOrder = 100;

    /// Whether a player would see it now: enabled, object active, some text,
    /// not see-through and not shrunk to nothing.
    bool isVisible() const;
};

}  // namespace kav
