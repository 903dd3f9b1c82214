#pragma once
// UiTextField: a line of text the player types — a name, a password. Put it
// on an object with a UiCollider (a tap on it gives it the focus) and give it
// the label that shows the text and the caret sprite; UiTextField places
// both.
//
// While focused, every frame it replays Input::textEdits(): typed UTF-8 is
// added (up to `maxCharacters` characters, control characters dropped) and a
// Backspace removes the whole last character, however many bytes it takes
// ("ş" is two). Return raises onSubmit; Tab gives the focus to `next`. The
// caret blinks (CARET_BLINK_SECONDS on, as long off, on real time) after the
// last character; a text wider than `width` scrolls so its end stays in view
// (put the label under a clipping UiPanel to cut the rest).
//
// `masked` shows one MASK_CHARACTER per character instead of the text (the
// text itself stays readable through text()). With no text, `placeholder`
// (a label, may be none) is shown instead.
//
// One field at most has the focus in the process; tapping another field
// moves it, Blur() or destroying the field drops it. Escape is not the
// field's: the screen that holds it decides what the back key does.
//
// Main thread only.

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiTouchHandler.h"

#include <string>
#include <string_view>

namespace kav {

class UiLabel;
class UiSprite;

class UiTextField : public Behaviour, public UiTouchHandler {
public:
    static constexpr float CARET_BLINK_SECONDS = 0.5f;
    /// What a masked field shows for each character (U+2022, a bullet).
    static constexpr const char* MASK_CHARACTER = "\u2022";

    /// The label that shows the text (pivot (0, 0.5), placed at the field's
    /// left inner edge by the layout; ResizeFreely so its width is known).
    Ref<UiLabel> label;
    /// Shown while the text is empty (may be none).
    Ref<UiLabel> placeholder;
    /// The caret: a thin sprite, kept after the last character (a sibling
    /// of the label).
    Ref<UiSprite> caret;
    /// The field that Tab gives the focus to (may be none).
    Ref<UiTextField> next;
    bool masked = false;
    int maxCharacters = 32;
    /// Virtual pixels of text shown before the text scrolls.
    float width = 400;

    /// Raised when Return is pressed while the field has the focus.
    Event<UiTextField*> onSubmit;
    /// Raised after every change of text() by typing.
    Event<UiTextField*> onChange;

    const std::string& text() const { return text_; }
    /// Replaces the text (cut to maxCharacters; no onChange).
    void SetText(std::string_view utf8);
    /// Characters (not bytes) of the text.
    int characterCount() const;

    void Focus();
    void Blur();
    bool isFocused() const { return focused_ == this; }
    /// The field that has the focus, or null.
    static UiTextField* Focused() { return focused_; }

    void OnUiClick() override;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Type(std::string_view utf8);
    void EraseLastCharacter();
    void ShowText();
    void PlaceCaret();
    void RememberLabelX();

    std::string text_;
    float focusedAt_ = 0;
    float labelX_ = 0;  // where the label rests when its text fits
    bool labelXKnown_ = false;
    static UiTextField* focused_;
};

/// UTF-8 helpers the field is made of (exposed for tests).
namespace Utf8 {
/// Characters in `text` (a malformed byte counts as one).
int Count(std::string_view text);
/// Bytes of the last character of `text` (0 for an empty text).
std::size_t LastCharacterBytes(std::string_view text);
/// `text` without control characters, malformed bytes and anything after
/// `maxCharacters` characters.
std::string Clean(std::string_view text, int maxCharacters);
}  // namespace Utf8

}  // namespace kav
