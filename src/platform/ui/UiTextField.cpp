/*
 * Edits a line of UTF-8 text from the frame's keyboard input and shows it through a label, a
 * placeholder and a blinking caret. A click or Focus makes a field the focused one, and its Update
 * then applies the edits, refreshes the label and raises onChange. Text enters through
 * Utf8::Clean, so the stored string keeps to whole, printable characters within the limit.
 * PlaceCaret runs every update, focused or not, because the label's width can change after a draw.
 */
#include "platform/ui/UiTextField.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

#include <algorithm>
#include <cmath>

namespace kav {

// One pointer for all fields, so two can never have the focus at once.
UiTextField* UiTextField::focused_ = nullptr;

namespace {
constexpr float CARET_GAP = 3.f;  // virtual pixels between the last character and the caret
}

namespace Utf8 {

namespace {
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Bytes of the well-formed character that starts at `i`, 0 when it is not one.
std::size_t CharacterAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    // Lead bytes C0 and C1 could only start overlong forms, and those above F4 lie beyond Unicode.
    // A character cut off by the end of the text is refused too.
    if (length == 0 || (length == 2 && lead < 0xC2) || (length == 4 && lead > 0xF4) || i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(text[i + k]))) return 0;
    return length;
}
}  // namespace

int Count(std::string_view text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = CharacterAt(text, i);
        // A malformed byte counts as one character, matching LastCharacterBytes, which removes it
        // alone.
        i += n == 0 ? 1 : n;
        ++count;
    }
    return count;
}

std::size_t LastCharacterBytes(std::string_view text) {
    if (text.empty()) return 0;
    std::size_t start = text.size() - 1;
    // Back over at most three continuation bytes to the character's lead byte.
    while (start > 0 && text.size() - start < 4 && IsContinuation(static_cast<unsigned char>(text[start]))) --start;
    // In the bytes 61 C3 A9 the start steps back from 2 to 1, where a two-byte character fits
    // exactly, so 2 is returned.
    if (CharacterAt(text, start) == text.size() - start) return text.size() - start;
    return 1;  // a stray byte goes alone
}

std::string Clean(std::string_view text, int maxCharacters) {
    std::string out;
    int count = 0;
    for (std::size_t i = 0; i < text.size() && count < maxCharacters;) {
        const std::size_t n = CharacterAt(text, i);
        if (n == 0) {
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        // Drops line breaks, tabs, DEL and the controls U+0080 to U+009F, which UTF-8 writes as C2
        // 80 to C2 9F. They do not use up the limit.
        const bool control = lead < 0x20 || lead == 0x7F || (n == 2 && lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0);
        if (!control) {
            out.append(text.substr(i, n));
            ++count;
        }
        i += n;
    }
    return out;
}

}  // namespace Utf8

void UiTextField::SetText(std::string_view utf8) {
    text_ = Utf8::Clean(utf8, maxCharacters);
    ShowText();
}

int UiTextField::characterCount() const { return Utf8::Count(text_); }

void UiTextField::Focus() {
    if (focused_ == this) return;
    // The field that had the focus is not told; its own next Update hides its caret.
    focused_ = this;
    focusedAt_ = Time::unscaledTime;
    PlaceCaret();
}

void UiTextField::Blur() {
    if (focused_ != this) return;
    focused_ = nullptr;
    PlaceCaret();
}

void UiTextField::OnUiClick() { Focus(); }

void UiTextField::Start() { ShowText(); }

void UiTextField::RememberLabelX() {
    // Taken before the field first moves the label (a screen may give the
    // focus before this field's Start).
    if (labelXKnown_) return;
    if (UiLabel* l = label.get()) {
        labelX_ = l->transform().localPosition().x;
        labelXKnown_ = true;
    }
}

void UiTextField::OnDisable() { Blur(); }

void UiTextField::OnDestroy() {
    if (focused_ == this) focused_ = nullptr;
}

void UiTextField::Update() {
    if (isFocused()) {
        // Compared as a whole, so a letter typed and erased within one frame raises nothing.
        const std::string before = text_;
        for (const TextEdit& edit : Input::textEdits()) {
            if (edit.kind == TextEdit::Kind::Backspace) EraseLastCharacter();
            else Type(edit.text);
        }
        if (text_ != before) {
            // Typing shows the caret at once, as a player expects.
            focusedAt_ = Time::unscaledTime;
            ShowText();
            onChange.Raise(this);
        }
        // Read after the edits, so a submit handler sees the text typed in this same frame.
        if (Input::GetKeyDown(Key::Return)) {
            onSubmit.Raise(this);
        } else if (Input::GetKeyDown(Key::Tab)) {
            if (UiTextField* other = next.get(); other && other != this) other->Focus();
        }
    }
    PlaceCaret();
}

void UiTextField::Type(std::string_view utf8) {
    // With a limit of 10 and 8 characters present, pasting 5 adds the first 2.
    const int room = maxCharacters - characterCount();
    if (room > 0) text_ += Utf8::Clean(utf8, room);
}

// On empty text the byte count is 0 and nothing changes.
void UiTextField::EraseLastCharacter() { text_.resize(text_.size() - Utf8::LastCharacterBytes(text_)); }

void UiTextField::ShowText() {
    if (UiLabel* l = label.get()) {
        std::string shown;
        if (masked) {
            for (int i = characterCount(); i > 0; --i) shown += MASK_CHARACTER;
        } else {
            shown = text_;
        }
        l->SetText(std::move(shown));
    }
    if (UiLabel* p = placeholder.get()) p->gameObject()->SetActive(text_.empty());
}

void UiTextField::PlaceCaret() {
    RememberLabelX();
    UiLabel* l = label.get();
    UiSprite* c = caret.get();
    // The label's width is its text's, measured when it was last drawn.
    const float textWidth = l && !l->text().empty() ? l->size.x : 0.f;
    if (l) {
        Vector3 at = l->transform().localPosition();
        // Text 260 wide in a field of 200 shifts the label 60 to the left, keeping its end in
        // view; the caret then stays at 200 plus the gap.
        const float x = labelX_ - std::max(0.f, textWidth - width);
        if (at.x != x) l->transform().SetLocalPosition({x, at.y, at.z});
    }
    if (!c) return;
    // Lit for the first half of each period counted from focusedAt_, so resetting that time shows
    // the caret at once.
    const bool on = isFocused() && std::fmod(Time::unscaledTime - focusedAt_, 2 * CARET_BLINK_SECONDS) < CARET_BLINK_SECONDS;
    c->gameObject()->SetActive(on);
    if (on) {
        Vector3 at = c->transform().localPosition();
        const float x = labelX_ + std::min(textWidth, width) + CARET_GAP;
        if (at.x != x) c->transform().SetLocalPosition({x, at.y, at.z});
    }
}

}  // namespace kav
