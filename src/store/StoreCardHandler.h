#pragma once
// StoreCardHandler: one free card of the store — a rewarded-video card that
// pays gold (gold page) or energy (energy page) once a video is watched, or
// the one-time Instagram card that pays energy. The store screen takes cards
// from its pools, sets `storeIndex` and `rewardType`, fills them
// (InitWithStoreItem) and listens to `onCardClicked`.
//
// Widgets: the card's object itself (its face and button; named by its
// catalogue entry's Id while it is shown), and under it "CardTitle", "CardPicture", "SmallIcon",
// "AmonthLabel" (the amount), "PriceLabel" (the localised "Free").
// Main thread only.

#include <cstdint>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Event.h"
#include "platform/engine/Ref.h"
#include "store/StoreCatalogue.h"

namespace kav {

class GameObject;
class UiButton;
class UiLabel;
class UiSprite;

/// The base of the store's cards: the catalogue entry shown.
class StoreCardInterface : public Behaviour {
public:
    StoreItemObject StoreItemInside;
};

class StoreCardHandler : public StoreCardInterface {
public:
    static constexpr const char* FREE_KEY = "Free";
    static constexpr const char* VIDEO_TITLE_KEY = "StoreVideoCardTitle";
    static constexpr const char* INSTAGRAM_TITLE_KEY = "StoreInstagramCardTitle";
    /// The card's size before the store's 0.7 scale, virtual pixels.
    static constexpr float WIDTH = 300, HEIGHT = 420;

    /// Position of the card's entry in the store catalogue.
    std::int32_t storeIndex = -1;
    StoreItemType itemType = StoreItemType::RewardedAds;
    /// What a rewarded-video card pays (Gold on the gold page, Energy on the energy page).
    RewardType rewardType = RewardType::None;
    std::int32_t amount = 0;
    Ref<UiSprite> Background;
    Ref<UiSprite> SmallIcon;
    Ref<UiSprite> CardPicture;
    Ref<UiLabel> CardTitle;
    Ref<UiLabel> AmonthLabel;
    Ref<UiLabel> PriceLabel;
    Ref<UiButton> CardButton;

    /// The player tapped the card.
    Event<StoreCardHandler*> onCardClicked;

    /// Fills the card from its entry: the price text "Free"; a video card pays
    /// the content's gold amount with the gold icon and colour when its
    /// `rewardType` is Gold, else the energy amount with the energy look; the
    /// Instagram card pays the content's Instagram energy.
    void InitWithStoreItem(const StoreItemObject& item, const StoreCatalogueData& content);

    /// Builds a card's widget tree (the store's card templates).
    static GameObject* Build(const char* name, StoreItemType kind);

protected:
    void OnDestroy() override;

private:
    void Clicked(UiButton* button);
    bool hooked_ = false;
};

}  // namespace kav
