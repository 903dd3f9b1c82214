/*
 * Runs a modal question dialog that is built once in Awake and reused for each question.
 * AskQuestion fills the widgets and stores the handler; a click hides the root, and
 * AnswerNextFrame clears the state one frame later before it calls that handler. The purchase and
 * exit questions are built on AskQuestion, which resets the price line and the purchase flag, so
 * SetPrice and that flag must come after it. The counter question_ ties a delayed answer to its
 * own question, and HideAndClear is the shared end of an answer, a timeout and a cancellation.
 */
#include "menus/YesNoHandle.h"

#include <algorithm>
#include <cmath>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/Localization.h"
#include "core/RaceTypes.h"
#include "fight/MatchManager.h"
#include "menus/CurrencyIconArt.h"
#include "menus/PopUpWidgets.h"
#include "menus/QuestionCards.h"
#include "menus/TutorialManager.h"
#include "menus/YesNoArt.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"
#include "store/StorePalette.h"
#include "services/PlaySoundOnInterface.h"

namespace kav {

bool YesNoHandle::PopUpActive = false;
bool YesNoHandle::ShowDisconnectText = false;

namespace {

namespace W = PopUpWidgets;

constexpr const char* EXIT_COUNTDOWN = "ExitCountdown";

// ---- layout, virtual pixels of the canvas (768 high, at least 1024 wide) ----
// The board's bottom edge runs through the middle of the answer buttons.
constexpr float BOARD_WIDTH = 620, BOARD_HEIGHT = 380, BOARD_Y = -15;
constexpr Vector2 QUESTION_AT{0, 40};
constexpr Vector2 QUESTION_BOX{540, 210};
constexpr float QUESTION_FONT = 36;
constexpr float PRICE_Y = -112;
// The price line: the icon at its origin, the amount from AMOUNT_X on; one
// digit of the amount is about DIGIT_WIDTH wide.
constexpr float ICON_SIZE = 58, AMOUNT_X = 41, DIGIT_WIDTH = 27;
// Equals the board's bottom edge: BOARD_Y - BOARD_HEIGHT / 2 = -15 - 190 = -205. If the board
// moves or changes height, this value has to follow.
constexpr float BUTTON_Y = -205;
constexpr Vector2 BUTTON_SIZE{140, 78};
// With both buttons shown, each 140 wide, No covers -145 to -5 and Yes covers 5 to 145, which
// leaves a gap of 10. A lone Ok button is centred at 0 by AskQuestion instead.
constexpr float YES_X_WITH_NO = 75, NO_X = -75;
constexpr float PRESSED_SCALE = 0.93f;
// Left of the board when the root stands at MainXWithCard.
constexpr Vector2 CARD_PLACE_AT{-475, 0};

const Color QUESTION_COLOR = Color::White();
const Color YES_COLOR = Color::Bytes(86, 190, 72);
const Color NO_COLOR = Color::Bytes(214, 70, 58);

struct Placement {
    float scale;
    Vector2 at;
};

// How a card sits in its place, by the caller's placement code.
const Placement* PlacementOf(int code) {
    static const Placement PLACEMENTS[] = {{1.f, {0, 0}}, {0.57f, {107, 126}}, {1.07f, {0, -8.85f}}};
    // A code outside the table gives null, and AskQuestion then keeps the card's own scale and
    // position. Code 0 is different: it sets them to 1 and the origin.
    if (code < 0 || code >= static_cast<int>(std::size(PLACEMENTS))) return nullptr;
    return &PLACEMENTS[code];
}

std::string RaceName(const EggRaceData& race) { return Localization::Get(RaceTypeName(race.RaceType)); }

}  // namespace

YesNoHandle* YesNoHandle::AddToScene(Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    // Inactive objects are searched too, so a second call for the same scene returns the dialog
    // already there instead of adding another.
    for (GameObject* root : scene->rootObjects())
        if (auto* existing = root->GetComponentInChildren<YesNoHandle>(true)) return existing;
    return GameObject::Create("YesNoHandle", scene)->AddComponent<YesNoHandle>();
}

void YesNoHandle::Awake() {
    Localization::ReportMissingTexts({OK_KEY, YES_KEY, NO_KEY, BUY_EGG_KEY, UNLOCK_RACE_KEY, EXIT_MATCH_KEY,
                                      AFTER_TUTORIAL_EXIT_KEY, OPPONENT_LEFT_KEY},
                                     "the question dialog");
    // Build fills the YesButton and NoButton references, so it has to run before the loop that
    // subscribes to them.
    Build();
    for (UiButton* b : {YesButton.get(), NoButton.get()}) {
        if (!b) continue;
        b->onClick.Subscribe(this, &YesNoHandle::ButtonClicked);
        b->onPress.Subscribe(this, &YesNoHandle::ButtonPressed);
    }
    hooked_ = true;
    PurchaseQuestions::Install(this);
}

void YesNoHandle::Start() {
    // The flag is static, so it outlives the scene in which the countdown ran out. It is cleared
    // before asking, which makes the notice appear once; with no handler, its Ok button just
    // closes it.
    if (!ShowDisconnectText) return;
    ShowDisconnectText = false;
    AskQuestion(Localization::Get(OPPONENT_LEFT_KEY), nullptr, nullptr, 0, true);
}

void YesNoHandle::OnDestroy() {
    PurchaseQuestions::Uninstall(this);
    // A question left up when its scene goes is answered by nobody.
    if (IsShowing()) PopUpActive = false;
    if (!hooked_) return;
    for (UiButton* b : {YesButton.get(), NoButton.get()}) {
        if (!b) continue;
        b->onClick.Unsubscribe(this, &YesNoHandle::ButtonClicked);
        b->onPress.Unsubscribe(this, &YesNoHandle::ButtonPressed);
    }
    hooked_ = false;
}

void YesNoHandle::Build() {
    YesNoArt::Register();
    CurrencyIconArt::Register();
    GameObject* parent = W::PopUpPanel(gameObject(), "YesNoCanvas", "YesNoPanel", DIALOG_DEPTH);
    W::ModalBackdrop(parent, "YesNoBackdrop");
    W::Sprite(parent, "YesNoBoard", YesNoArt::BOARD, {0, BOARD_Y}, {BOARD_WIDTH, BOARD_HEIGHT}, 1);

    UiLabel* question = W::Label(parent, "QuestionLabel", QUESTION_AT, QUESTION_BOX, QUESTION_FONT, 3, QUESTION_COLOR, 2);
    question->maxWidth = QUESTION_BOX.x;

    GameObject* price = W::Child(parent, "PriceLine", {0, PRICE_Y});
    PriceSprite = W::Sprite(price, "PriceSprite", CurrencyIconArt::COIN, {}, {ICON_SIZE, ICON_SIZE}, 3);
    UiLabel* priceLabel = W::Label(price, "PriceLabel", {AMOUNT_X, 0}, {180, 56}, 46, 3, StorePalette::GoldFontColor, 2);
    // Anchored at its left edge, the amount grows to the right from AMOUNT_X. The centring in
    // SetPrice relies on this.
    priceLabel->pivot = {0, 0.5f};
    PriceLabel = priceLabel;
    priceLine_ = price;

    UiButton* no = W::Button(parent, "NoButton", YesNoArt::BUTTON, {NO_X, BUTTON_Y}, BUTTON_SIZE, 4, NO_COLOR);
    W::Label(no->gameObject(), "NoButtonLabel", {0, 3}, {BUTTON_SIZE.x - 20, 50}, 34, 5, Color::White(), 2)->SetKey(NO_KEY);
    UiButton* yes = W::Button(parent, "YesButton", YesNoArt::BUTTON, {YES_X_WITH_NO, BUTTON_Y}, BUTTON_SIZE, 4, YES_COLOR);
    YesButtonLabel = W::Label(yes->gameObject(), "YesButtonLabel", {0, 3}, {BUTTON_SIZE.x - 20, 50}, 34, 5, Color::White(), 2);

    GameCardPlace = W::Child(parent, "GameCardPlace", CARD_PLACE_AT);
    PurchaseSound = gameObject()->AddComponent<AudioSource>();
    PurchaseSound->SetClip(PURCHASE_SOUND);

    QuestionLabel = question;
    YesButton = yes;
    NoButton = no;
    noButtonObject_ = no->gameObject();
    YesNoParent = parent;
    parent->SetActive(false);
    // The panel chimes each time it comes up.
    parent->AddComponent<PlaySoundOnInterface>()->SoundToPlay = PlaySoundOnInterface::POPUP_SOUND;
}

// Reads the root's own active flag. After a click this is already false while PopUpActive stays
// true until AnswerNextFrame clears the state a frame later.
bool YesNoHandle::IsShowing() const {
    GameObject* parent = YesNoParent.get();
    return parent && parent->activeSelf();
}

void YesNoHandle::AskQuestion(const std::string& Question, Handler callback, GameObject* objectToPutAside,
                              int placementCode, bool JustOk) {
    GameObject* parent = YesNoParent.get();
    if (!parent) {
        Log::Error("AskQuestion: the dialog has no root");
        return;
    }
    // An answer still waiting for its frame now carries an older number, so AnswerNextFrame drops
    // it instead of closing the new question.
    ++question_;
    // A card left from the question this one replaces goes with it.
    if (GameObject* old = card_.get(); old && old != objectToPutAside) GameObject::Destroy(old);
    card_ = nullptr;

    if (GameObject* price = priceLine_.get()) price->SetActive(false);
    isPurchaseQuestion = false;
    PopUpActive = true;
    CallBack = std::move(callback);
    parent->SetActive(true);
    if (UiLabel* q = QuestionLabel.get()) q->SetText(Question);

    // The same widgets serve both forms, so visibility, label and position are set on each call;
    // otherwise an Ok question would leave its layout to the next Yes/No question. Ok is the Yes
    // button relabelled, so it answers true.
    if (GameObject* no = noButtonObject_.get()) no->SetActive(!JustOk);
    if (UiLabel* yesLabel = YesButtonLabel.get()) yesLabel->SetKey(JustOk ? OK_KEY : YES_KEY);
    if (UiButton* yes = YesButton.get())
        yes->gameObject()->transform.SetLocalPosition({JustOk ? 0.f : YES_X_WITH_NO, BUTTON_Y, 0});

    Vector3 at = parent->transform.localPosition();
    if (!objectToPutAside) {
        parent->transform.SetLocalPosition({static_cast<float>(MainXWithOutCard), at.y, at.z});
        return;
    }
    parent->transform.SetLocalPosition({static_cast<float>(MainXWithCard), at.y, at.z});
    card_ = objectToPutAside;
    if (GameObject* place = GameCardPlace.get()) objectToPutAside->transform.SetParent(&place->transform, false);
    objectToPutAside->transform.SetLocalEulerAngles({0, 0, 0});
    if (const Placement* p = PlacementOf(placementCode)) {
        objectToPutAside->transform.SetLocalScale({p->scale, p->scale, p->scale});
        objectToPutAside->transform.SetLocalPosition({p->at.x, p->at.y, 0});
    }
}

void YesNoHandle::AskBuyCardQuestion(EggGuyData* egg, Answer callback) {
    if (!egg || !egg->Race) {
        Log::Error("AskBuyCardQuestion: no egg given");
        return;
    }
    GameObject* card = QuestionCards::MakeEggCard(*egg, CARD_DEPTH);
    const std::string text = Localization::Format(Localization::Get(BUY_EGG_KEY),
                                                  {RaceName(*egg->Race), std::to_string(egg->Price)});
    AskQuestion(text, std::move(callback), card, 0, false);
    // Has to follow AskQuestion, which resets the flag. When the answer is yes, the flag makes
    // AnswerNextFrame play the purchase sound.
    isPurchaseQuestion = true;
}

void YesNoHandle::AskBuyRaceQuestion(EggRaceData* race, Answer callback) {
    if (!race) {
        Log::Error("AskBuyRaceQuestion: no race given");
        return;
    }
    GameObject* card = QuestionCards::MakeRaceCard(*race, CARD_DEPTH);
    const std::string text =
        Localization::Format(Localization::Get(UNLOCK_RACE_KEY), {RaceName(*race), std::to_string(race->Price)});
    AskQuestion(text, std::move(callback), card, 2, false);
    isPurchaseQuestion = true;
}

void YesNoHandle::SetPrice(int Price, bool isEnergy) {
    const std::string amount = std::to_string(Price);
    if (UiLabel* label = PriceLabel.get()) {
        label->SetText(amount);
        label->color = isEnergy ? StorePalette::EnergyFontColor : StorePalette::GoldFontColor;
    }
    if (UiSprite* icon = PriceSprite.get()) icon->textureName = isEnergy ? CurrencyIconArt::ENERGY : CurrencyIconArt::COIN;
    if (GameObject* price = priceLine_.get()) {
        // The icon and the amount together stand in the middle of the board.
        const float right = AMOUNT_X + DIGIT_WIDTH * static_cast<float>(amount.size());
        // Centres the span from the icon's left edge, -29, to the estimated right end of the
        // amount. For three digits the right end is 41 + 81 = 122, the middle is (122 - 29) / 2 =
        // 46.5, and the line moves to -46.5, so it covers -75.5 to 75.5.
        price->transform.SetLocalPosition({-(right - ICON_SIZE / 2) / 2, PRICE_Y, 0});
        price->SetActive(true);
    }
}

void YesNoHandle::ButtonPressed(UiButton* button, bool down) {
    // A pressed button sinks a little under the finger as well as darkening.
    const float scale = down ? PRESSED_SCALE : 1.f;
    button->gameObject()->transform.SetLocalScale({scale, scale, 1});
}

void YesNoHandle::ButtonClicked(UiButton* button) {
    // The first click hides the root at once, so a second click before the answer is delivered
    // stops here and cannot start another coroutine.
    if (!IsShowing()) return;
    const bool yes = button == YesButton.get();
    if (GameObject* parent = YesNoParent.get()) parent->SetActive(false);
    StartCoroutine(AnswerNextFrame(yes, question_));
}

Routine YesNoHandle::AnswerNextFrame(bool yes, int question) {
    co_await NextFrame();
    // A question asked meanwhile replaced this one: its handler is not answered.
    if (question != question_) co_return;
    // Handler and purchase flag are taken out first because HideAndClear wipes both. The handler
    // runs last, so a question it asks finds clean state and is not cleared afterwards.
    Handler handler = std::move(CallBack);
    const bool purchase = isPurchaseQuestion;
    HideAndClear();
    if (yes && purchase)
        if (AudioSource* sound = PurchaseSound.get()) sound->Play();
    if (handler) handler(yes);
}

void YesNoHandle::HideAndClear() {
    // Also invalidates an answer in flight: if the countdown expires or the question is cancelled
    // in the frame after a click, the waiting coroutine finds another number and ends.
    ++question_;
    if (GameObject* parent = YesNoParent.get()) parent->SetActive(false);
    CallBack = nullptr;
    isPurchaseQuestion = false;
    PopUpActive = false;
    if (GameObject* card = card_.get()) GameObject::Destroy(card);
    card_ = nullptr;
}

void YesNoHandle::CancelAllQuestions() {
    // The exit question keeps its timer and its caller's handler apart from CallBack, so both are
    // dropped here before the common clearing.
    CancelInvoke(EXIT_COUNTDOWN);
    ExitGameCallback = nullptr;
    HideAndClear();
}

// ---- the exit-match question ----

void YesNoHandle::AskExitGameQuestion(Handler callback) {
    // Stops the countdown of an earlier exit question, so that two timers never step the same
    // ExitTime.
    CancelInvoke(EXIT_COUNTDOWN);
    ExitGameCallback = std::move(callback);
    ExitTime = GameClock::LocalNow().AddSeconds(EXIT_SECONDS);
    const bool tutorial = TutorialManager::TutorialInAction;
    ExitQuestion = Localization::Get(tutorial ? AFTER_TUTORIAL_EXIT_KEY : EXIT_MATCH_KEY);
    // The dialog gets a wrapper while the caller's handler stays in ExitGameCallback. A click and
    // the countdown both take it from there, and whichever comes first empties it.
    AskQuestion(ExitQuestion, [this](bool answer) { HandleExitAnswer(answer); }, nullptr, 0, tutorial);
    if (tutorial || MatchManager::CurrentGameMode == MatchManager::GameType::Endless) return;
    // The first step runs directly so that the number is on screen at once and not only after the
    // first period.
    ExitCountdownStep();
    if (!ExitGameCallback) return;  // ran out at once (a clock far off)
    InvokeRepeating(EXIT_COUNTDOWN, EXIT_STEP_PERIOD, EXIT_STEP_PERIOD, [this] { ExitCountdownStep(); });
}

void YesNoHandle::HandleExitAnswer(bool answer) {
    CancelInvoke(EXIT_COUNTDOWN);
    Handler callback = std::move(ExitGameCallback);
    // A moved-from std::function is valid but its content is unspecified, so it is emptied
    // explicitly before the handler runs.
    ExitGameCallback = nullptr;
    if (callback) callback(answer);
}

int YesNoHandle::ExitSecondsLeft() const {
    // Positive time is rounded up: 59.2 seconds left gives 60 and 0.1 gives 1, so 0 is reached
    // only when the time is used up. The division truncates toward zero, so half a second past the
    // end is still 0.
    const std::int64_t ticks = ExitTime.TicksSince(GameClock::LocalNow());
    const std::int64_t seconds = ticks > 0 ? (ticks + GameClock::TICKS_PER_SECOND - 1) / GameClock::TICKS_PER_SECOND
                                           : ticks / GameClock::TICKS_PER_SECOND;
    // Clamped while still 64 bits wide, so a large clock jump cannot overflow the int. The upper
    // limit of 62 stays above the 61 that ExitCountdownStep accepts, which keeps a clock set far
    // back recognisable.
    return static_cast<int>(std::clamp<std::int64_t>(seconds, -1, EXIT_SECONDS + 2));
}

void YesNoHandle::ExitCountdownStep() {
    const int s = ExitSecondsLeft();
    // The shown number is held to 0..60 while the test below uses the unclamped one: 61 displays
    // as 60 and goes on counting, 62 ends the question.
    if (UiLabel* q = QuestionLabel.get()) q->SetText(ExitQuestion + "\n\n" + std::to_string(std::clamp(s, 0, EXIT_SECONDS)));
    // Run out, or a clock set back past the start of the question.
    if (s > 0 && s <= EXIT_SECONDS + 1) return;
    // The player leaves the match: the question is answered once, and the
    // countdown stops with it.
    CancelInvoke(EXIT_COUNTDOWN);
    // Read by the Start of the next dialog, which is how the notice reaches the scene loaded after
    // the match.
    ShowDisconnectText = true;
    Handler callback = std::move(ExitGameCallback);
    ExitGameCallback = nullptr;
    // Clearing also drops the wrapper held in CallBack, so HandleExitAnswer cannot follow. It
    // comes before the callback so that a question asked from inside it stays up.
    HideAndClear();
    if (callback) callback(true);
}

}  // namespace kav
