/*
 * Keeps the chosen text size in memory, in the plain store and in the labels' shared font scale,
 * with Start and Set both going through Apply.
 */
#include "core/TextSizeSetting.h"

#include "platform/prefs/Prefs.h"
#include "platform/ui/UiLabel.h"

namespace kav {

GameEvent TextSizeSetting::TextSizeChanged;
TextSizeSetting::TextSize TextSizeSetting::current_ = TextSizeSetting::TextSize::Normal;

void TextSizeSetting::Start() {
    const std::int32_t stored = Prefs::Plain().GetInt(TEXT_SIZE_KEY, 0);
    Apply(stored == static_cast<std::int32_t>(TextSize::Large) ? TextSize::Large : TextSize::Normal);
}

TextSizeSetting::TextSize TextSizeSetting::Current() { return current_; }

void TextSizeSetting::Set(TextSize size) {
    Prefs::Plain().SetInt(TEXT_SIZE_KEY, static_cast<std::int32_t>(size));
    // Compared before Apply overwrites current_; afterwards the two would be equal and the event
    // would never be raised.
    const bool changed = size != current_;
    Apply(size);
    if (changed) TextSizeChanged.Raise();
}

float TextSizeSetting::ScaleOf(TextSize size) { return size == TextSize::Large ? LARGE_TEXT_SCALE : 1.f; }

void TextSizeSetting::Apply(TextSize size) {
    current_ = size;
    UiLabel::textScale = ScaleOf(size);
}

}  // namespace kav
