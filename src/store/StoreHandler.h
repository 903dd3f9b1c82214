#pragma once
// StoreHandler: the store's screen — a board with a horizontal list of free
// cards, opened by other screens on the energy page or the gold page. Each
// card (StoreCardHandler) is a rewarded-video card (the gold page's pays
// 1000 gold, the energy page's 1 energy, as the store content says) or the
// one-time Instagram card (5 energy). The screen also owns the pools of
// flying gold and energy icons other screens use.
//
// One per scene (Singleton<StoreHandler>): the game adds one to every scene
// it loads (AddToScene). The store manager hands it every open request. While
// open it is modal: its backdrop lies over every screen and takes every tap
// behind it; the question dialog and the rewarded video lie above it.
//
// Opening (InitWithType): a second request while open closes it instead.
// Otherwise the handler is remembered, the panel shows, and the cards are
// taken from their pools in catalogue order — every RewardedAds entry, then,
// while the Instagram reward is still available, every FollowInstagram entry
// — each at scale 0.7 at (slot × 250, 0) in the list; then the list slides in
// from x = 500 to −390 on its spring (strength 5).
//
// Paying: a video card copies its reward into the store manager and asks the
// ads manager for a video (the ads manager pays on completion). The Instagram
// card pays only while its reward is still available: it opens the game's
// Instagram page, adds its energy and saves it, leaves the card list, is
// destroyed, marks the reward as paid, and half a second later the listed
// cards close the gap.
//
// Widgets by name: "StoreScreen" (the panel), "StoreBoard", "StoreTitle",
// "StoreCloseButton", "StoreScrollView" (the list), "StoreBalanceIcon" and
// "StoreBalanceLabel" (what the player has of the page's currency), and the
// cards by their catalogue Ids ("RewardedVideoCard", "InstagramCard").
//
// Other screens: AmountColor and SpawnFlyIcon work in any scene; without a
// store screen they log one line and fall back (the default colours, no
// flying icon). Main thread only.

#include <vector>

#include "core/StoreOpener.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"
#include "store/StoreCatalogue.h"
#include "store/StorePalette.h"

namespace kav {

class GameObject;
class Scene;
class StoreCardHandler;
class Transform;
class UiButton;
class UiLabel;
class UiSprite;

class StoreHandler : public Behaviour {
public:
    static constexpr int DistanceBetweenCards = 250;
    static constexpr float CARD_SCALE = 0.7f;
    static constexpr float SLIDE_FROM_X = 500;
    static constexpr float SLIDE_TO_X = -390;
    static constexpr float SLIDE_STRENGTH = 5;
    /// Seconds after the Instagram card goes before the others close up.
    static constexpr float CLOSE_UP_DELAY = 0.5f;
    /// Above every screen and the fight's curtain (100), under the question
    /// dialog (380) and the rewarded video.
    static constexpr int STORE_DEPTH = 360;
    static constexpr const char* GOLD_TITLE_KEY = "StoreGoldTitle";
    static constexpr const char* ENERGY_TITLE_KEY = "StoreEnergyTitle";

    Ref<GameObject> StorePanel;
    Ref<GameObject> StoreScrollView;
    Ref<UiButton> CloseButton;
    Template RewardedAdsPref;
    Template InstagramSharePref;
    Template EnergyFlyPref;
    Template GoldFlyPref;
    Color EnergyFontColor = StorePalette::EnergyFontColor;
    Color GoldFontColor = StorePalette::GoldFontColor;
    /// Told false when the player closes the store; dropped then.
    StoreOpener::Closed Callback;
    /// The cards shown now, in slot order.
    std::vector<Ref<StoreCardHandler>> StoreCardList;
    std::string instagramLink;

    /// Adds a store screen to `scene` (the active scene when null) unless it has one.
    static StoreHandler* AddToScene(Scene* scene = nullptr);

    void InitWithType(StoreItemType storeType, StoreOpener::Closed callback, int AmonthNeeded);
    /// Returns every shown card to its pool and hides the panel.
    void CloseTheShop();
    /// The close button: CloseTheShop, then tells the handler false and drops it.
    void CloseClicked(UiButton* button);
    void OpenShop();
    bool IsOpen() const;
    /// The page shown (or last shown).
    StoreItemType page() const { return page_; }

    void HandleRewardedAdsButtonClick(StoreCardHandler* card);
    void HandleFollowInstagramButtonClick(StoreCardHandler* card);

    /// The amount colour of the scene's store screen, or the default one.
    static Color AmountColor(bool energy);
    /// A flying energy or coin icon from the scene's store pools, placed under
    /// `parent` at `at`; null when the scene has no store screen.
    static GameObject* SpawnFlyIcon(bool energy, Vector3 at, Transform* parent);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void PlaceCard(const Template& tmpl, int storeIndex, RewardType reward, int slot);
    void CardClicked(StoreCardHandler* card);
    void ForgetCard(StoreCardHandler* card);
    void ShowBalance();
    Routine CloseUpRoutine();

    StoreItemType page_ = StoreItemType::GoldPack;
    Ref<UiLabel> title_;
    Ref<UiSprite> balanceIcon_;
    Ref<UiLabel> balanceLabel_;
    int closeUpRoutine_ = 0;
    bool hooked_ = false;
};

}  // namespace kav
