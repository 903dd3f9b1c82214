#pragma once
// TextSizeSetting: the player's text size, normal or large, for every screen.
//
// Large text scales the font of every label by LARGE_TEXT_SCALE (through
// UiLabel::textScale); a label still never leaves its box (labels that keep
// their box shrink what does not fit), so layouts hold at either size.
//
// Stored in the plain store under "TextSize" (0 normal, 1 large). Start reads
// it once Prefs are open; Set stores the choice, applies it at once and
// raises TextSizeChanged. Process-wide; main thread only.

#include "core/GameEventManager.h"

#include <cstdint>

namespace kav {

class TextSizeSetting {
public:
    enum class TextSize : std::int32_t { Normal = 0, Large = 1 };

    static constexpr const char* TEXT_SIZE_KEY = "TextSize";
    /// Font scale of large text.
    static constexpr float LARGE_TEXT_SCALE = 1.25f;

    /// Reads the stored size (normal when absent or out of range) and applies it.
    static void Start();
    static TextSize Current();
    /// Stores and applies `size`; raises TextSizeChanged when it changed.
    static void Set(TextSize size);
    /// The label font scale of `size`.
    static float ScaleOf(TextSize size);

    static GameEvent TextSizeChanged;

private:
    static void Apply(TextSize size);
    static TextSize current_;
};

}  // namespace kav
