// Fuzzes the catalogue content reader: any text gives a catalogue, never a
// crash, and what it gives keeps the rules the game relies on — every race
// kept has eggs, its Index is its position, stats within 0..100, a positive
// cooling time and weight, prices that survive the scaling by 10, tier
// overrides of −1 or more.

#include "core/EggCatalogueReader.h"

#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

bool Stat(int v) { return v >= 0 && v <= 100; }
bool ScalablePrice(int v) { return v >= 0 && v <= std::numeric_limits<std::int32_t>::max() / 10; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kav::EggCatalogueContent c = kav::EggCatalogueReader::ReadText(text, "fuzz.json");
    Check(c.maxEggCountPerRace > 0);
    for (std::size_t p = 0; p < c.races.size(); ++p) {
        const kav::EggRaceData& race = c.races[p];
        Check(race.Index == static_cast<int>(p));
        Check(!race.GuyList.empty());
        Check(Stat(race.Jump) && Stat(race.Damage) && Stat(race.Armor));
        Check(race.MinutesNeededForFullFill > 0);
        Check(race.Weight > 0 && std::isfinite(race.Weight));
        Check(race.EnergyNeededToClean >= 0);
        Check(ScalablePrice(race.Price));
        for (const kav::EggGuyData& egg : race.GuyList) {
            Check(ScalablePrice(egg.Price));
            Check(egg.TierOverLoad >= -1);
        }
    }
    return 0;
}
