#pragma once
// CurrencyIconArt: the game's gold and energy icons, painted once and found
// by name (see TextureLookup) wherever an amount is shown — the daily bonus,
// the question dialog's price line, the store.
//
//   "01IconCoin"    a gold coin
//   "01IconEnergy"  an energy bolt on a round blue badge
//
// Register() is idempotent and cheap (nothing is painted until first drawn).

#include "platform/render/RgbaImage.h"

#include <string>
#include <vector>

namespace kav {

class CurrencyIconArt {
public:
    static constexpr const char* COIN = "01IconCoin";
    static constexpr const char* ENERGY = "01IconEnergy";

    static void Register();
    static std::vector<std::string> Names();
    /// Paints one icon; empty for an unknown name.
    static RgbaImage Paint(const std::string& name);
};

}  // namespace kav
