#include "core/EggGuyData.h"

#include <cmath>

#include "core/EggRaceData.h"
#include "core/GameClock.h"
#include "core/PlayerLevel.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RgbaImage.h"

namespace kav {

namespace {

// A damaged stored heat (out of range, not a number) must never read as more
// than a full bar.
float ClampHeat(float heat) {
    if (!std::isfinite(heat)) return heat > 0 ? 1.f : 0.f;
    return Mathf::Clamp01(heat);
}

// Seconds from the stamp to now; a clock set back before the stamp counts as
// no time passed, so the heat never rises by itself. Worked in 64 bits because
// a damaged stamp can sit anywhere in the int32 range.
std::int64_t SecondsSinceStamp(std::int32_t stamp) {
    std::int64_t elapsed = static_cast<std::int64_t>(GameClock::GetIntFakeEpoch()) - stamp;
    return elapsed > 0 ? elapsed : 0;
}

std::string EggKeyStem(const EggGuyData& egg) {
    int r = egg.Race ? egg.Race->Index : 0;
    return std::to_string(r) + "-" + std::to_string(egg.indexInRace);
}

}  // namespace

void EggGuyData::Init() {
    const int r = Race ? Race->Index : 0;
    const int i = indexInRace;
    if (TierOverLoad != -1) Tier = TierOverLoad;
    else if (i == 0) Tier = r > 0 ? 5 * r - 1 : 0;
    else Tier = 5 * r + i + (i > 2 ? 2 : 0);

    // Single precision, truncated: 1.3 × 33 is 42.899998 and gives 42.
    const float m = static_cast<float>(Tier) * 0.1f + 1.f;
    Jump = static_cast<std::int32_t>(m * static_cast<float>(Race ? Race->Jump : 0));
    Damage = static_cast<std::int32_t>(m * static_cast<float>(Race ? Race->Damage : 0));
    Armor = static_cast<std::int32_t>(m * static_cast<float>(Race ? Race->Armor : 0));
    HeatPerEnergy = HEAT_PER_ENERGY;
    MinsPerEnergy = static_cast<float>(Race ? Race->MinutesNeededForFullFill : 0) / 3.f;
}

float EggGuyData::GetTierMultiplier() const { return 1.f + 0.1f * static_cast<float>(Tier); }

std::string EggGuyData::BoughtKey() const { return "EggBought" + EggKeyStem(*this); }
std::string EggGuyData::HeatKey() const { return "Engy" + EggKeyStem(*this) + "c"; }
std::string EggGuyData::HeatStampKey() const { return "Engy" + EggKeyStem(*this) + "t"; }

bool EggGuyData::isBought() const { return Prefs::Encrypted().GetBool(BoughtKey(), false); }

void EggGuyData::SetIsBought(bool bought) {
    Prefs::Encrypted().SetBool(BoughtKey(), bought);
    Prefs::Encrypted().Save();
}

bool EggGuyData::isUnlocked() const { return PlayerLevel::Current() >= MinLvlRequared; }

float EggGuyData::CurrentHeat() const {
    const float h = ClampHeat(Prefs::Encrypted().GetFloat(HeatKey(), 0.f));
    if (h == 0.f) return 0.f;
    const std::int32_t stamp = Prefs::Encrypted().GetInt(HeatStampKey(), 0);
    // MinsPerEnergy is above 0 for every loaded race (the catalogue reader
    // refuses 0 minutes); the guard keeps a hand-made record from dividing by 0.
    if (!(MinsPerEnergy > 0.f)) return h;
    const float steps =
        std::trunc(static_cast<float>(SecondsSinceStamp(stamp)) / 60.f / MinsPerEnergy);
    const float heat = h - HeatPerEnergy * steps;
    if (heat > 0.f) return heat;
    StoreHeat(0.f);
    return 0.f;
}

void EggGuyData::SetCurrentHeat(float heat) { StoreHeat(heat); }

// Reading the heat may write it (cooled to 0), so the write is const: it
// changes the store, never the record.
void EggGuyData::StoreHeat(float heat) const {
    Prefs::Encrypted().SetInt(HeatStampKey(), GameClock::GetIntFakeEpoch());
    Prefs::Encrypted().SetFloat(HeatKey(), ClampHeat(heat));
    EggHeatChanged.Raise();
}

bool EggGuyData::isCool() const { return CurrentHeat() < 1.f - HeatPerEnergy; }

float EggGuyData::GetRemainingMinsToCool() const {
    const float stored = Prefs::Encrypted().GetFloat(HeatKey(), 0.f);
    const std::int32_t stamp = Prefs::Encrypted().GetInt(HeatStampKey(), 0);
    const float fullMinutes = static_cast<float>(Race ? Race->MinutesNeededForFullFill : 0);
    return stored * fullMinutes - static_cast<float>(SecondsSinceStamp(stamp)) / 60.f;
}

std::shared_ptr<RgbaImage> EggGuyData::EggTexture() const {
    if (!loadedSkin_) loadedSkin_ = Resources::Load<RgbaImage>(TextureResourceName);
    return loadedSkin_;
}

}  // namespace kav
