#pragma once
// StoreItemType: the kinds of store entry, and the two pages the store screen
// opens on. Kept in core because the buying flows below the store send the
// player to a page (StoreOpener).

#include <cstdint>

namespace kav {

enum class StoreItemType : std::int32_t {
    /// The store's energy page: its rewarded-ad card pays energy.
    EnergyPack = 0,
    /// The store's gold page: its rewarded-ad card pays gold.
    GoldPack = 1,
    /// A free card that plays a rewarded advertisement.
    RewardedAds = 7,
    /// A free card that pays the Instagram follow reward once.
    FollowInstagram = 8,
};

}  // namespace kav
