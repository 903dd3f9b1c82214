#pragma once
// YesNoHandle: the question dialog — one question, a Yes and a No button (or
// a single Ok), optionally a card beside the question and a price line. The
// caller's handler receives the answer one frame after the press. It also
// asks the exit-match question, which answers "leave" by itself when its
// 60-second countdown runs out.
//
// One per scene (Singleton<YesNoHandle>): the game adds one to every scene it
// loads (AddToScene). While a question is up the dialog is modal: its
// backdrop lies over every screen and takes every tap behind it.
//
// Widgets by name, for scripts and the report: "YesNoPanel" (the dialog
// root, YesNoParent), "QuestionLabel", "YesButton" with "YesButtonLabel",
// "NoButton", "PriceLabel" and "PriceSprite", "GameCardPlace".
//
// Answering: the dialog hides at once; a frame later the question's state
// is cleared (PopUpActive false, the handler dropped, the card destroyed)
// and then the handler runs — so a handler may ask the next question from
// inside its answer and that question stays up.
//
// While it lives it is the game's PurchaseQuestions (the catalogue's buying
// flows ask through it). Main thread only.

#include <functional>
#include <string>

#include "core/GameClock.h"
#include "core/PurchaseQuestions.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace kav {

class AudioSource;
class Scene;
class UiButton;
class UiLabel;
class UiSprite;
struct EggGuyData;
struct EggRaceData;

class YesNoHandle : public Behaviour, public PurchaseQuestions {
public:
    using Handler = std::function<void(bool)>;

    /// Horizontal position of the dialog root with a card beside it / without.
    static constexpr int MainXWithCard = 142;
    static constexpr int MainXWithOutCard = 0;
    /// Seconds the exit-match question waits before answering "leave".
    static constexpr int EXIT_SECONDS = 60;
    /// Game seconds between two countdown steps: the match runs at a time
    /// scale of 0.002 while the exit question is up, so about one real second.
    static constexpr float EXIT_STEP_PERIOD = 0.002f;
    /// Depth of the dialog's panel: above every screen (the fight's curtain
    /// is at 100), under the daily bonus pop-up (400), which closes by itself.
    static constexpr int DIALOG_DEPTH = 380;
    /// The card beside a purchase question is drawn at this depth.
    static constexpr int CARD_DEPTH = 50;
    static constexpr const char* PURCHASE_SOUND = "fx/purchase";

    static constexpr const char* OK_KEY = "Ok";
    static constexpr const char* YES_KEY = "Yes";
    static constexpr const char* NO_KEY = "No";
    static constexpr const char* BUY_EGG_KEY = "BuyEggString";
    static constexpr const char* UNLOCK_RACE_KEY = "UnlockRaceString";
    static constexpr const char* EXIT_MATCH_KEY = "ExitMatch";
    static constexpr const char* AFTER_TUTORIAL_EXIT_KEY = "AfterTutorialExit";
    static constexpr const char* OPPONENT_LEFT_KEY = "SigleOpponentLeft";
    static constexpr const char* COIN_ICON = "01IconCoin";
    static constexpr const char* ENERGY_ICON = "01IconEnergy";

    /// True from the moment a question is shown until it is answered or
    /// cancelled. Process-wide.
    static bool PopUpActive;
    /// Set when the exit countdown ran out: the next dialog to start shows
    /// the "SigleOpponentLeft" notice. Process-wide.
    static bool ShowDisconnectText;

    Handler CallBack;
    Ref<GameObject> YesNoParent;
    Ref<UiLabel> QuestionLabel;
    Ref<UiLabel> YesButtonLabel;
    Ref<UiButton> YesButton;
    Ref<UiButton> NoButton;
    Ref<UiLabel> PriceLabel;
    Ref<UiSprite> PriceSprite;
    Ref<AudioSource> PurchaseSound;
    Ref<GameObject> GameCardPlace;
    bool isPurchaseQuestion = false;
    GameClock::DateTime ExitTime;
    std::string ExitQuestion;
    Handler ExitGameCallback;

    /// Adds a dialog to `scene` (the active scene when null) unless it has one.
    static YesNoHandle* AddToScene(Scene* scene = nullptr);

    /// Shows `Question`; `callback` (may be none) receives the answer.
    /// `objectToPutAside` (may be null; the dialog takes it over and destroys
    /// it with the question) is shown beside the question, placed by
    /// `placementCode`: 0 as it is, 1 small at the top right, 2 slightly
    /// larger; other codes leave it as it is. `JustOk`: a single Ok button.
    /// A question already up is replaced without an answer.
    void AskQuestion(const std::string& Question, Handler callback, GameObject* objectToPutAside = nullptr,
                     int placementCode = 0, bool JustOk = false);
    void AskBuyCardQuestion(EggGuyData* egg, Answer callback) override;
    void AskBuyRaceQuestion(EggRaceData* race, Answer callback) override;
    /// The exit-match question: "AfterTutorialExit" with only Ok during the
    /// tutorial, otherwise "ExitMatch" with a countdown from 60 (outside the
    /// endless mode) on the scene's wall clock. When it runs out the question
    /// closes, ShowDisconnectText is set and `callback` receives true — once.
    void AskExitGameQuestion(Handler callback);
    /// Shows the price line: `Price` in the store's energy or gold font colour
    /// with the energy or coin icon. Call it after the question is shown.
    void SetPrice(int Price, bool isEnergy);
    /// Drops the pending handler (and the exit countdown) and hides the
    /// dialog, without an answer.
    void CancelAllQuestions();
    /// Both answer buttons: hides the dialog; the answer follows next frame.
    void ButtonClicked(UiButton* button);
    /// Both answer buttons: a pressed button sinks under the finger.
    void ButtonPressed(UiButton* button, bool down);

    /// Seconds the exit countdown shows now (0..60); for the report and tests.
    int ExitSecondsLeft() const;
    /// Whether a question is up in this dialog.
    bool IsShowing() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Build();
    void HandleExitAnswer(bool answer);
    void ExitCountdownStep();
    void HideAndClear();
    Routine AnswerNextFrame(bool yes, int question);

    Ref<GameObject> card_;
    Ref<GameObject> noButtonObject_;
    Ref<GameObject> priceLine_;
    /// Counts the questions shown, so an answer still on its way to one
    /// question never closes the next.
    int question_ = 0;
    bool answering_ = false;
    bool hooked_ = false;
};

}  // namespace kav
