#pragma once
// EggSkin: how an egg character's shell looks, as the catalogue describes it:
// a base colour, a pattern painted over it in a second colour, and a seed
// that places the pattern. Whoever paints the skin texture (named by the
// egg's TextureResourceName) reads it; the same description always paints
// the same picture.

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/engine/Math.h"

namespace kav {

struct EggSkin {
    enum class Pattern {
        Plain,     ///< the base colour only (with a soft shading)
        Spots,     ///< large soft spots
        Speckles,  ///< many small dots
        Stripes,   ///< vertical stripes, like a melon
        Bands,     ///< horizontal bands around the shell
    };

    Pattern pattern = Pattern::Plain;
    Color baseColor = Color::Bytes(245, 236, 215);
    Color patternColor = Color::Bytes(150, 110, 70);
    /// Places spots and speckles; any number.
    std::uint32_t seed = 0;
};

/// "Plain", "Spots", "Speckles", "Stripes", "Bands".
std::string_view EggSkinPatternName(EggSkin::Pattern pattern);
std::optional<EggSkin::Pattern> EggSkinPatternFromName(std::string_view name);

}  // namespace kav
