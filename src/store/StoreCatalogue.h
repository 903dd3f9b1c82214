#pragma once
// StoreCatalogue: the store's authored content (assets/store.json) — which
// free cards the store shows and in which order, what each kind of card pays,
// the currency icons on the cards, and the settings the free rewards need:
//
//   { "instagramLink": "https://…",     the game's Instagram page
//     "adAppKey": "4b7e19c2",           the ad mediation key (8 hex digits)
//     "goldPackCurrencyIcon": "01IconCoin", "energyPackCurrencyIcon": "01IconEnergy",
//     "RewardedGoldAmount": 1000,       the gold page's video card
//     "RewardedEnergyAmount": 1,        the energy page's video card
//     "InstagramEnergyAmount": 5,       the one-time Instagram card
//     "storeItemsArray": [ { "Id": "RewardedVideoCard", "Type": "RewardedAds" }, … ] }
//
// An entry's Id names its card on screen (scripts tap it); Type is one of
// "RewardedAds" or "FollowInstagram" (the page kinds are not cards).
//
// Content that breaks a rule never stops the game: each fault is reported
// (a log line and an entry of `problems`) with the file and the entry, and a
// safe value is used — an entry of an unknown kind or without an Id, or with
// an Id used before, is left out; an amount that is not a positive whole
// number, a link that is not a web address or a key that is not 8 hex digits
// takes the default.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/StoreItemType.h"

namespace kav {

/// What a free card pays.
enum class RewardType : std::int32_t { None = 0, Gold = 1, Energy = 2 };

/// One store catalogue entry. A card refers to it by its position in the
/// catalogue (its store index).
struct StoreItemObject {
    StoreItemType Type = StoreItemType::RewardedAds;
    /// The card's widget name.
    std::string Id;
};

struct StoreCatalogueData {
    std::vector<StoreItemObject> storeItemsArray;
    std::string instagramLink = "https://www.instagram.com/kavronagame/";
    std::string adAppKey = "4b7e19c2";
    std::string goldPackCurrencyIcon = "01IconCoin";
    std::string energyPackCurrencyIcon = "01IconEnergy";
    int RewardedGoldAmount = 1000;
    int RewardedEnergyAmount = 1;
    int InstagramEnergyAmount = 5;
    /// One line per fault, in file order; empty for clean content.
    std::vector<std::string> problems;
};

class StoreCatalogue {
public:
    static constexpr const char* FILE_NAME = "store.json";
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    static StoreCatalogueData ReadFile(const std::string& path);
    /// `source` names the text in problem lines.
    static StoreCatalogueData ReadText(std::string_view json, const std::string& source);
    /// assets/store.json.
    static std::string DefaultPath();
};

}  // namespace kav
