/*
 * Keeps a race's saved state in the encrypted store under keys built from Index, and picks its
 * attack sounds and portrait from the record itself.
 */
#include "core/EggRaceData.h"

#include "core/PlayerLevel.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RgbaImage.h"

namespace kav {

std::string EggRaceData::BoughtKey() const { return "RaceBought" + std::to_string(Index); }
std::string EggRaceData::LastEggKey() const { return "RaceLastEggI" + std::to_string(Index); }

bool EggRaceData::isBought() const { return Prefs::Encrypted().GetBool(BoughtKey(), false); }

void EggRaceData::SetIsBought(bool bought) {
    Prefs::Encrypted().SetBool(BoughtKey(), bought);
    Prefs::Encrypted().Save();
}

bool EggRaceData::isUnlocked() const { return PlayerLevel::Current() >= MinLvlRequared && !isBonusRace; }

std::int32_t EggRaceData::LastChoosenGuyIndex() const { return Prefs::Encrypted().GetInt(LastEggKey(), 0); }

// Left unsaved here; HandleBuyNowRace calls this before SetIsBought, whose Save then commits both.
void EggRaceData::SetLastChoosenGuyIndex(std::int32_t index) { Prefs::Encrypted().SetInt(LastEggKey(), index); }

std::string EggRaceData::GetAttackSound() {
    if (SoundList.empty()) return {};
    std::int32_t k = lastPlayedAttackSound;
    // The wrap happens on reading: with three sounds the stored position runs 1, 2, 3, and the 3
    // becomes 0 on the next call.
    if (k < 0 || k >= static_cast<std::int32_t>(SoundList.size())) k = 0;
    lastPlayedAttackSound = k + 1;
    return SoundList[static_cast<std::size_t>(k)];
}

std::shared_ptr<RgbaImage> EggRaceData::RaceProfileImage() const {
    // A failed load leaves the pointer null, so the next call tries again.
    if (!loadedPortrait_) loadedPortrait_ = Resources::Load<RgbaImage>(RaceProfileImageName);
    return loadedPortrait_;
}

}  // namespace kav
