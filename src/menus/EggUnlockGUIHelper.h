#pragma once
// EggUnlockGUIHelper: the pop-up of the level-up sequence that announces a
// race or an egg the player's level has newly reached and offers to buy it.
//
// Entry: CheckAndAwardUnlocks(objective, callback) — after a level-up, with
// the objective that raised the level (null: not a daily one). It finds at
// most one thing to announce:
//   - the lowest level looked at is L − 2 for a daily objective and L (the
//     player's level) otherwise;
//   - races in catalogue order: a race not bought whose minimum level lies
//     in [lowest, L] is announced (and its unlock achievement reported), and
//     nothing else; otherwise the first not-bought egg of that race in the
//     same range is announced;
//   - with nothing to announce `callback` runs at once; otherwise it runs
//     when the pop-up has closed.
//
// The pop-up is modal (a backdrop takes every tap behind it). "Buy Now"
// buys the race or the egg with gold, without a question; a bought race
// makes its first egg the player's chosen egg. Short of gold the store
// opens on its gold page and the pop-up stays. An egg whose race is not
// bought can only be acknowledged ("Ok").
//
// One per scene: AddToScene adds it (hidden) and Instance finds it.
// Widgets by name: "EggUnlockParent", "EggUnlockText", "EggUnlockCard"
// (an egg card), "RaceCard" with "RaceTexture" and "RacePriceLabel",
// "BuyNowButton" with "BuyNowLabel", "LaterButton".
//
// Main thread only.

#include <functional>
#include <string>

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class EggCardHandler;
class Scene;
class UiButton;
class UiLabel;
class UiSprite;
class UiTweenPosition;
struct EggGuyData;
struct EggRaceData;
struct ObjectiveHolder;

class EggUnlockGUIHelper : public Behaviour {
public:
    using Callback = std::function<void()>;

    static constexpr const char* RACE_UNLOCK_KEY = "You've Unlocked {0} Race";
    static constexpr const char* EGG_UNLOCK_KEY = "You've Unlocked a {0} Egg";
    static constexpr const char* WANT_TO_BUY_KEY = "Do You want to buy?";
    static constexpr const char* BUY_RACE_FIRST_KEY = "Buy {0} race to buy this egg!";
    static constexpr const char* BUY_NOW_KEY = "Buy Now";
    static constexpr const char* OK_KEY = "Ok";
    static constexpr const char* LATER_KEY = "UnlockLater";
    static constexpr const char* EGG_UNLOCK_EVENT = "EggUnlocked";
    /// Levels below the player's a daily objective's level-up still announces.
    static constexpr int DAILY_LEVEL_REACH = 2;
    /// Panel depth: above the menus, under the store it opens when gold is
    /// short and under the question dialog.
    static constexpr int POPUP_DEPTH = 340;
    static constexpr float OPEN_SECONDS = 0.5f;
    static constexpr float OPEN_SCALE = 1.3f;
    static constexpr float LATER_BUTTON_DELAY = 0.2f;

    Ref<GameObject> EggUnlockParent;
    Ref<UiLabel> Text;
    Ref<EggCardHandler> EggCard;
    Ref<GameObject> RaceCard;
    Ref<UiSprite> RaceTexture;
    Ref<UiLabel> RacePriceLabel;
    Ref<UiTweenPosition> BuyNowButtonTween;
    Ref<UiTweenPosition> LaterButtonTween;
    Ref<UiLabel> BuyNowLabel;

    bool InsideIsRace = false;
    EggRaceData* RaceInside = nullptr;
    EggGuyData* EggInside = nullptr;
    /// The announced egg's race is bought.
    bool CanBuyEgg = false;
    Callback CallBack;

    /// Adds a hidden pop-up to `scene` (the active scene when null) unless it
    /// has one; returns it.
    static EggUnlockGUIHelper* AddToScene(Scene* scene = nullptr);
    /// The pop-up of the active scene, or null.
    static EggUnlockGUIHelper* Instance();

    /// See the header. `objective` may be null.
    void CheckAndAwardUnlocks(const ObjectiveHolder* objective, Callback callback);
    void ShowRaceUnlock(EggRaceData* race);
    void ShowEggUnlock(EggGuyData* egg);
    /// Both buttons.
    void ButtonClicked(UiButton* button);

    /// Whether the pop-up is up (opening, open or closing).
    bool IsShowing() const;
    /// Something can be bought from the pop-up now.
    bool CanBuy() const { return InsideIsRace || CanBuyEgg; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static EggUnlockGUIHelper* FindIn(Scene& scene);
    void Build();
    void Open();
    void Close();
    void Bought(bool success);

    Ref<GameObject> buyNowButton_;
    Ref<GameObject> laterButton_;
    Ref<GameObject> panel_;
    bool showing_ = false;
    bool closing_ = false;
};

}  // namespace kav
