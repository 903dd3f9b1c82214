#pragma once
// What the interface drew in one frame, widget by widget in drawing order:
// kept by UiSystem for every back end, so a test (or a headless run) can
// read what a player would have seen: which widgets were on screen, where,
// in what colour and alpha, with what text or fill.

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <string>

namespace kav {

class UiWidget;

struct UiDrawRecord {
    enum class Kind { Sprite, Texture, Label };

    Ref<UiWidget> widget;
    std::string name;     ///< the widget's object name
    Kind kind = Kind::Sprite;
    Vector2 center;       ///< canvas units
    Vector2 size;         ///< canvas units, after scale
    float rotation = 0;   ///< degrees, counter-clockwise
    Color color;          ///< as drawn: the widget's colour with its final alpha
    float fill = 1;       ///< fill amount of a filled sprite; 1 otherwise
    std::string text;     ///< a label's text as shown
    std::string texture;  ///< the texture's name; empty for a plain colour
    int order = 0;        ///< position in the frame's drawing order
};

}  // namespace kav
