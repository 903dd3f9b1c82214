#pragma once
// MissionCardFiller: the level-up card. When an objective is completed the
// top bar hands it here (PlayLevelUpSequence): the card closes the bar's
// objectives tab, rises and grows, the "achieved" banner pops in, 10 to 20
// reward icons (one per 100 of the reward) fly from the card's reward icon
// to the bar's gold or energy counter, the unlock announcement offers the
// egg or race the new level reached, and the OK button appears. OK sends the
// card back down and opens the bar's objectives tab again.
//
// The reward itself was paid by the tracker when the objective completed:
// the card only shows it (the icons pay nothing).
//
// Level-ups that arrive while the card is showing wait in a queue and play
// one after another, in the order they came. A level-up completed while the
// end-of-match screen is up waits for the next screen with a level-up card
// (the main menu after the fight): it is kept process-wide and played when
// that card hears the objectives change (ObjManager::MissionDataChanged,
// raised by the menu's completion check) or takes its next level-up.
//
// Build one with ObjectiveCardLayout::BuildLevelUpCard. Widgets by name:
// "LevelUpCard", "LevelUpMainLabel", "LevelUpAwardLabel",
// "LevelUpAwardAmount", "LevelUpAchieved", "LevelUpAwardIcon",
// "LevelUpOkButton".
//
// Main thread only.

#include <deque>

#include "objectives/ObjectiveHolder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace kav {

class ObjectivesTabHost;
class UiButton;
class UiLabel;
class UiSprite;

class MissionCardFiller : public Behaviour {
public:
    static constexpr float Speed = 0.5f;
    static constexpr float OpenY = -32.2f;
    static constexpr float CloseY = 468;
    static constexpr float ScaleTo = 1.4f;
    /// Seconds between two flying reward icons; their scale as they leave.
    static constexpr float ICON_SPACING = 0.12f;
    static constexpr float ICON_START_SCALE = 1.3f;
    static constexpr int MIN_ICONS = 10;
    static constexpr int MAX_ICONS = 20;
    static constexpr int REWARD_PER_ICON = 100;
    /// Panel depths the flying icons lie above the card.
    static constexpr int FLIGHT_DEPTH_ABOVE = 5;
    static constexpr const char* ACHIEVED_KEY = "LevelUpAchieved";
    static constexpr const char* AWARD_KEY = "LevelUpAward";
    static constexpr const char* OK_KEY = "Ok";

    /// The completed objective shown (a copy: the pool record moves on).
    ObjectiveHolder ObjInside;
    Color BlueColor = Color::Bytes(62, 118, 214);
    Color GreenColor = Color::Bytes(70, 170, 92);

    // ---- widgets (set by ObjectiveCardLayout) ----
    Ref<GameObject> Card;
    Ref<UiLabel> MainLabel, AwardLabel, AwardAmonthLabel, AchievedLabel;
    Ref<UiSprite> AwardTexture;
    Ref<UiSprite> BackGroundMain, BackGroundTop;
    Ref<UiButton> OkButton;
    /// Where the flying icons are placed: a layer in canvas units above the
    /// card, made under the card's interface root when the first icon flies.
    Ref<GameObject> FlightLayer;

    /// Shows the card for `finishedLevel`, or queues it behind the one up.
    /// `topBar` (may be null) is told to close and reopen its tab and gives
    /// the counters' points.
    void PlayLevelUpSequence(const ObjectiveHolder& finishedLevel, ObjectivesTabHost* topBar);
    void OkClicked(UiButton* button);

    /// Flying icons for a reward: clamp(reward / 100, 10, 20).
    static int IconCount(std::int32_t reward);
    /// Whether a level-up is on screen (from its start until it is hidden).
    bool IsShowing() const { return showing_; }
    /// Level-ups waiting behind the one shown.
    int queued() const { return static_cast<int>(queue_.size()); }
    /// Level-ups completed under the end-of-match screen, not yet shown. Process-wide.
    static std::deque<ObjectiveHolder> Deferred;
    /// Icons sent by the level-up shown now.
    int iconsSent() const { return iconsSent_; }
    /// Whether the OK button is up (the sequence waits for it).
    bool okShown() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Pending {
        ObjectiveHolder objective;
        ObjectivesTabHost* host = nullptr;
        Ref<Behaviour> hostLife;
    };
    void Begin(Pending next);
    void Enqueue(Pending next);
    /// Plays what waited for this screen, unless the end screen is still up.
    void PlayDeferred();
    void SendIcon(bool energy);
    GameObject* Flights();
    Routine LevelUpRoutine();
    Routine CloseRoutine();
    ObjectivesTabHost* Host() const;
    Vector2 FlyEnd(bool energy) const;
    void Fill();

    std::deque<Pending> queue_;
    ObjectivesTabHost* host_ = nullptr;
    Ref<Behaviour> hostLife_;
    bool showing_ = false;
    bool closing_ = false;
    int iconsSent_ = 0;
};

}  // namespace kav
