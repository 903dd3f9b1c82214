#pragma once
// RaceCard: one race of the carousel. It shows the race's portraits and
// name and, by the race's status, its lock and level, its gold price, an
// invitation to choose an egg, or the race's remembered egg as an egg card.
// Under it hangs the cool-down tab (card1Energy) with the race's cleaning
// price, which slides out while the chosen egg needs cooling.
//
// Made from the race card template (RaceCardLayout) and kept by the
// carousel (CharacterSelectionPanel), which gives it a race and a position
// and calls Init. While active it follows level changes (ResetCard),
// MainMenuHandler::SetCoolDownActive (OpenCoolDownCard) and language changes
// (the name label). A tap plays the race's sound and asks the carousel to
// select the race.
//
// Main thread only.

#include "menus/EggItemStatus.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Template.h"

namespace kav {

class AudioSource;
class CharacterSelectionPanel;
class DragPanelScaler;
class GameObject;
class SnapPanel;
class UiButton;
class UiCollider;
class UiLabel;
class UiSprite;
struct EggRaceData;

class RaceCard : public Behaviour {
public:
    /// Local heights of the cool-down tab, open and closed.
    static constexpr float BackButtonOpenY = -90;
    static constexpr float BackButtonCloseY = -34;
    /// Seconds the cool-down tab takes to slide.
    static constexpr float COOL_DOWN_TAB_TIME = 1;
    /// Local x of the price label when the race is on sale.
    static constexpr float PRICE_LABEL_X = 123;
    static constexpr const char* BACKGROUND_CLEAR = "01CardClear";
    static constexpr const char* BACKGROUND_BUY = "01CardBuy";

    EggRaceData* EggRace = nullptr;
    int raceIndex = 0;
    EggItemStatus status = EggItemStatus::Locked;
    /// Opened into the egg panel: ResetCard leaves it alone.
    bool OnEggGuySelectMode = false;
    bool BackButtonIsOpen = false;

    // ---- the card's widgets (set by RaceCardLayout) ----
    Ref<GameObject> card1Energy;        ///< the cool-down tab
    Ref<UiSprite> Portrait;             ///< the large portrait
    Ref<UiSprite> MiniPortrait;         ///< the round photo by the name
    Ref<UiLabel> NameLabel;
    Ref<UiLabel> PriceLabel;
    Ref<UiSprite> PriceGoldIcon;
    Ref<UiLabel> LevelNeededLabel;
    Ref<UiLabel> CleanUpPriceLabel;
    Ref<UiLabel> unlockNowText;
    Ref<GameObject> EggSelectPart;
    Ref<GameObject> LockedBar;
    Ref<GameObject> BuyBar;
    Ref<GameObject> LockedPortrait;
    Ref<UiSprite> CardBackground;
    /// What the opening animation moves: the card body, the photo, the name.
    Ref<GameObject> CardBody;
    Ref<GameObject> Photo;
    Ref<GameObject> NameObject;
    Ref<GameObject> EggGuyCardLoadingPlace;
    Ref<UiCollider> CardCollider;
    Ref<UiButton> CoolDownButton;
    Ref<DragPanelScaler> dragPanelScaler;
    Ref<SnapPanel> snapPanel;
    Ref<AudioSource> sound;
    /// The egg card shown for a race with a remembered egg.
    Template EggGuyCardTemplate;
    /// The carousel that owns the card.
    Ref<CharacterSelectionPanel> carousel;

    /// Forgets the last race's look and shows this race (the carousel's
    /// rebuild): cool-down tab closed, portrait on, old egg card returned to
    /// its pool, then ResetCard.
    void Init();
    /// Reads the race's status again and shows it; nothing while opened.
    void ResetCard();
    /// Slides the cool-down tab out or in (1 s); ignored when inactive or
    /// already so. The tab's button takes taps only while open.
    void OpenCoolDownCard(bool open);
    /// Shows the localised race name.
    void UpdateLabel();
    /// The card was tapped.
    void OnClick();
    /// The egg card under EggGuyCardLoadingPlace, or null.
    GameObject* ShownEggCard() const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleLevelChanged();
    void HandleLanguageChanged();
    void HandleClick(UiButton*);
    void ShowStatus();
    void ShowEggCard();
    void ReturnEggCards();
    bool listening_ = false;
};

}  // namespace kav
