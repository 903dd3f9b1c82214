#pragma once
// UiLabel: a line (or lines) of text in the game's font, tinted by the
// widget's colour, with an optional outline. Sizes are virtual pixels:
// `fontSize` 40 is 40 of the canvas's 768 rows at any window size.
//
// The widget's pivot places the text box (pivot (0, 0.5): the text starts
// at the object and runs right) and sets how lines of several lines align
// (left, centre, right by pivot x).
//
// Overflow: `ResizeFreely` makes the widget's size the text's box (measured
// when drawn); `ShrinkContent` keeps `size` and draws a text that does not
// fit smaller, never larger.
//
// Localised text: SetKey(key) shows the translation of `key` through the
// translator the game installs (SetTranslator; the platform knows nothing of
// the game's table) and follows language changes (RefreshTranslations).
// Without a translator the key itself is shown.
//
// The object's scale scales the drawn text (one cached texture per text, so
// a label may grow and shrink by tweens freely).
//
// Text size: every label's font (and outline) is multiplied by the
// process-wide `textScale` (1 normal; the game's large-text switch sets it).
// A ShrinkContent label still never draws wider than its `size`; a text of
// one line (no `maxWidth`, no '\n') may grow taller by `textScale` (the
// margin around a line takes it), wrapped lines keep to the box.

#include "platform/ui/UiWidget.h"

#include <functional>
#include <string>
#include <string_view>

namespace kav {

class UiLabel : public UiWidget {
public:
    enum class Overflow { ResizeFreely, ShrinkContent };
    using Translator = std::function<std::string(std::string_view key)>;

    float fontSize = 32;
    bool bold = true;
    /// Outline width in virtual pixels; 0 for none.
    float outline = 0;
    Color outlineColor = Color::Black();
    Overflow overflow = Overflow::ResizeFreely;
    /// Lines longer than this many virtual pixels break between words; 0: only at '\n'.
    float maxWidth = 0;

    const std::string& text() const { return text_; }
    /// Shows `text` as it is (and forgets any key).
    void SetText(std::string text);
    /// Shows the translation of `key`, now and after every language change.
    void SetKey(std::string key);
    const std::string& key() const { return key_; }

    void Draw(UiDrawContext& context, const UiGeometry& geometry, Color finalColor, UiDrawRecord& record) override;
    bool SizesItself() const override { return overflow == Overflow::ResizeFreely; }

    /// Font scale of every label (1 normal). Main thread only.
    static float textScale;

    /// How keys become texts (the game's localisation table).
    static void SetTranslator(Translator translator);
    /// The translation of `key` (the key itself without a translator).
    static std::string Translate(std::string_view key);
    /// Looks every live keyed label up again (call after the language changed).
    static void RefreshTranslations();

protected:
    void OnEnable() override;

private:
    std::string text_;
    std::string key_;
};

}  // namespace kav
