/*
 * Pays out a finished match and then offers the ways onward. Awake builds the hidden widgets and
 * subscribes to the game-ended event; ShowEndGameScreen, which takes effect once, notes the gold
 * held before the payout, sets title and picture and starts one of two payout coroutines by game
 * mode. Each works out its figures, credits the whole total through CreditSilently, then plays the
 * rows through CountRow, with running_ carrying the total from row to row. Both end in
 * FinishPayout, which starts the coins, shows the buttons and sets countingDone_. Clicks go to
 * ButtonClicked, where leaving_ blocks a second exit.
 */
#include "menus/EndGameGuiHandler.h"

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "fight/EggController.h"
#include "fight/EggSuperPowerState.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "menus/CoinFlight.h"
#include "menus/TopBarGuiHandler.h"
#include "menus/TwoPlayerEndScreen.h"
#include "objectives/ObjManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Template.h"
#include "platform/engine/Tween.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Analytics.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiLabel.h"
#include "platform/ui/UiSprite.h"

#include <algorithm>
#include <string>

namespace kav {

namespace {

constexpr const char* WON_TITLE_KEY = "EndGameVictory";
constexpr const char* LOST_TITLE_KEY = "EndGameDefeat";
constexpr const char* ENDLESS_TITLE_KEY = "EndGameEndless";
constexpr const char* ENDLESS_BONUS_KEY = "EndlessBonus";
constexpr float BUTTON_SLIDE_FROM = 220;

void SetNumber(const Ref<UiLabel>& label, std::int32_t value) {
    if (UiLabel* l = label.get()) l->SetText(std::to_string(value));
}

void SetShown(GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

/// The coins land on the top bar's gold counter when a bar is up, else on
/// the screen's own counter.
Vector2 GoldLanding(const UiSprite& ownCounter) {
    return TopBarGuiHandler::FlyEndsPublished ? TopBarGuiHandler::GoldFlyEndPos : ownCounter.Geometry().center;
}

GameObject* MakeScreen() {
    // A two-player match pays nothing: its own screen ends it.
    if (MatchManager::CurrentGameMode == MatchManager::GameType::Multi) {
        GameObject* o = GameObject::Create("TwoPlayerEndScreen");
        o->AddComponent<TwoPlayerEndScreen>();
        return o;
    }
    GameObject* o = GameObject::Create("EndGameGuiHandler");
    o->AddComponent<EndGameGuiHandler>();
    return o;
}

EggController* PlayerEgg() {
    GameManager* fight = Singleton<GameManager>::TryInstance();
    return fight ? fight->EggControllerUser.get() : nullptr;
}

}  // namespace

void EndGameGuiHandler::Register() {
    Resources::Register<Template>(TEMPLATE_NAME, [] {
        return std::make_shared<Template>(Template{TEMPLATE_NAME, MakeScreen});
    });
}

// The stored count starts at 1 and rises before the rating check, so the fourth finished match
// brings it to 5 and is the first to ask.
int EndGameGuiHandler::GetGameOverCount() {
    PlainStore& store = Prefs::Plain();
    if (!store.HasKey(GAME_OVER_COUNT_KEY)) store.SetInt(GAME_OVER_COUNT_KEY, 1);
    return store.GetInt(GAME_OVER_COUNT_KEY, 1);
}

void EndGameGuiHandler::Awake() {
    Localization::ReportMissingTexts({WON_TITLE_KEY, LOST_TITLE_KEY, ENDLESS_TITLE_KEY, ENDLESS_BONUS_KEY, "EndGameWin",
                                      "EndGameFirstHit", "EndGameCombo", "EndGamePerfect", "EndGameCollected",
                                      "EndGameTotal", "EndGameTired", "EndGameNextRun", "EndGameNextFight",
                                      "EndGameMainMenu"},
                                     "the end-of-match screen");
    // The widgets must exist before the loop below, which skips any button it cannot find and
    // would otherwise leave them all without a handler.
    Build();
    MatchManager::GameEnded.Subscribe(this, &EndGameGuiHandler::ShowEndGameScreen);
    for (const Ref<UiButton>* b : {&EveryplayButton, &FacebookButton, &TwitterButton, &MainMenuButton, &NextFightButton})
        if (UiButton* button = b->get()) button->onClick.Subscribe(this, &EndGameGuiHandler::ButtonClicked);
    subscribed_ = true;
    // This screen decides what follows the match.
    MatchManager::autoRematch = false;
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    if (egg && egg->Race) SetNumber(EnergyNeededToCoolLabel, egg->Race->EnergyNeededToClean);
    gameOverCount = GetGameOverCount();
}

// Undoes Awake. subscribed_ makes it do nothing if Awake did not get that far or if this already
// ran, and automatic rematches are switched back on for whatever follows without this screen.
void EndGameGuiHandler::OnDestroy() {
    if (!subscribed_) return;
    MatchManager::GameEnded.Unsubscribe(this, &EndGameGuiHandler::ShowEndGameScreen);
    for (const Ref<UiButton>* b : {&EveryplayButton, &FacebookButton, &TwitterButton, &MainMenuButton, &NextFightButton})
        if (UiButton* button = b->get()) button->onClick.Unsubscribe(this, &EndGameGuiHandler::ButtonClicked);
    subscribed_ = false;
    MatchManager::autoRematch = true;
}

void EndGameGuiHandler::ShowEndGameScreen() {
    if (shown_) return;
    shown_ = true;
    if (AudioSource* music = Music.get()) music->Play();
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    // Only a heat of exactly 1 counts as tired; 0.99 adds no cooling cost. The answer is kept for
    // the screen's life, since the cost, the caption and the heat reset all depend on it.
    EnergyNeeded = egg && egg->CurrentHeat() == 1.0f;
    SetShown(EndGamePanel.get(), true);
    if (EggController* player = PlayerEgg())
        if (auto* powers = player->gameObject()->GetComponent<EggSuperPowerState>()) powers->FrozenFromPower = true;

    // Stored at once, and raised before AskForRatingIfDue, which tests the new value.
    gameOverCount = SaturatingIncrement(gameOverCount);
    Prefs::Plain().SetInt(GAME_OVER_COUNT_KEY, gameOverCount);
    Analytics::Current().Progression(Analytics::ProgressionStatus::Complete, "Fight Completed");
    Analytics::Current().Attribution(Analytics::AttributionType::LevelComplete);
    AskForRatingIfDue();

    MatchManager* match = MatchManager::Instance.get();
    const bool won = match && match->DidUserWin();
    const bool endless = MatchManager::CurrentGameMode == MatchManager::GameType::Endless;
    if (UiLabel* title = TitleLabel.get()) title->SetKey(endless ? ENDLESS_TITLE_KEY : won ? WON_TITLE_KEY : LOST_TITLE_KEY);
    ShowPicture(won);
    // Read before the payout coroutine is started, because that credits the wallet. Both counters
    // climb from this older figure, so reading it later would show the gold as already paid.
    shownGold_ = UserManager::GoldCount();
    SetNumber(GoldCounterLabel, shownGold_);
    if (TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance()) {
        // The bar's counter takes the payout; it shows the gold before it.
        bar->DrawAbove(SCREEN_DEPTH);
        bar->HoldGold(shownGold_);
        bar->ShowObjectivesTab(false);
        SetShown(GoldCounter.get(), false);
    }
    StartCoroutine(endless ? GiveGoldForEndlessMode() : GiveGoldWithShinyEffects());
    if (EnergyNeeded) SetShown(EnergyNeededGroup.get(), true);
}

void EndGameGuiHandler::AskForRatingIfDue() {
    if (gameOverCount % RATING_EVERY != 0) return;
    // The desktop has no rating dialog: the store page's link is the prompt.
    Log::Info("Store RATING popped for REVIEW");
    Log::Info("Rate Kavrona: {}", STORE_PAGE_LINK);
}

// The portrait stands for a win and the cracked egg for a loss, so exactly one is shown when both
// exist. Without an egg or race the portrait keeps the texture it had.
void EndGameGuiHandler::ShowPicture(bool won) {
    EggGuyData* egg = UserManager::ChoosenEggGuy();
    UiSprite* portrait = RacePicture.get();
    if (portrait && egg && egg->Race) portrait->textureName = egg->Race->RaceProfileImageName;
    SetShown(portrait ? portrait->gameObject() : nullptr, won);
    SetShown(EggPicture.get() ? EggPicture.get()->gameObject() : nullptr, !won);
}

// credited_ is recorded even for a zero total, but the wallet, the objective and the save are
// touched for a positive one only. The save comes last so that it covers the new gold.
void EndGameGuiHandler::CreditSilently(std::int32_t total, bool towardObjective) {
    credited_ = total;
    if (total <= 0) return;
    UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), total));
    if (towardObjective) ObjManager::CountFightGold(total);
    // Quitting while the rows count loses none of it.
    Prefs::Encrypted().Save();
}

// ---------------------------------------------------------------- counting

Routine EndGameGuiHandler::IncreaseLabelWithEffect(Ref<UiLabel> label, std::int32_t ToAmonth, float MaxDuration,
                                                   std::int32_t startingValue) {
    const EndGamePayout::CountSteps steps = EndGamePayout::CountUp(startingValue, ToAmonth, MaxDuration);
    // The value is kept as a float so that fractional steps add up, and is cut to a whole number
    // just for display. Going from 0 to 10 in steps of 3 shows 3, 6, 9 and 10, the last capped
    // from 12.
    float value = static_cast<float>(startingValue);
    while (value < static_cast<float>(ToAmonth)) {
        value += steps.step;
        SetNumber(label, std::min(ToAmonth, static_cast<std::int32_t>(value)));
        co_await WaitRealtime(steps.interval);
    }
    // Also covers a start at or above the target, where the loop does not run at all.
    SetNumber(label, ToAmonth);
}

Routine EndGameGuiHandler::CountRow(Ref<UiLabel> row, std::int32_t amount) {
    // running_ moves to its new value before anything is awaited, so the next row starts where
    // this one ends. With 50 so far and a row of 20, the total counts 50 to 70 while the row
    // counts 0 to 20.
    const std::int32_t from = running_;
    running_ = SaturatingAdd(running_, amount);
    StartCoroutine(IncreaseLabelWithEffect(TotalLabel, running_, GoldCountDuration, from));
    co_await IncreaseLabelWithEffect(row, amount, GoldCountDuration, 0);
}

Routine EndGameGuiHandler::GiveGoldWithShinyEffects() {
    MatchManager* match = MatchManager::Instance.get();
    EndGamePayout::MatchFigures figures;
    figures.won = match && match->DidUserWin();
    figures.firstHitRounds = MatchManager::FirstHitCount;
    figures.longestCombo = MatchManager::MaxCombo;
    figures.perfectKicks = MatchManager::PerfectHitCount;
    figures.coinsCollected = MatchManager::CollectedGold;
    const EndGamePayout::Normal payout = EndGamePayout::ForMatch(figures);
    // Credited before the first wait below, so the animation has no say in what is paid.
    CreditSilently(payout.total, true);

    running_ = 0;
    SetNumber(TotalLabel, 0);
    SetShown(TotalRow.get(), true);
    SetShown(GoldPieceSprite.get() ? GoldPieceSprite.get()->gameObject() : nullptr, false);
    for (int i = 0; i < EndGamePayout::ROW_COUNT; ++i) {
        SetShown(Rows[static_cast<std::size_t>(i)].get(), true);
        const Ref<UiLabel>& price = PriceLabels[static_cast<std::size_t>(i)];
        SetNumber(price, 0);
        // A row that pays nothing still appears with its 0 and holds for 0.3 seconds.
        if (payout.rows[i] != 0) co_await CountRow(price, payout.rows[i]);
        else co_await WaitRealtime(DelayBetween);
    }
    co_await FinishPayout(payout.total);
}

Routine EndGameGuiHandler::GiveGoldForEndlessMode() {
    EndGamePayout::EndlessFigures figures;
    figures.crackedByRace = MatchManager::EndlessCrackCounts;
    figures.crackedInAll = MatchManager::EndlessTotalEggCount;
    const EndGamePayout::Endless payout = EndGamePayout::ForEndlessRun(figures);
    // An endless run's gold does not count toward the collect-coins objective.
    CreditSilently(payout.total, false);

    UiLabel* names = EndlessModeLabel.get();
    UiLabel* amounts = EndlessModeAmonthLabel.get();
    for (UiLabel* l : {names, amounts})
        if (l) {
            l->gameObject()->SetActive(true);
            l->SetText("");
        }
    running_ = 0;
    SetNumber(TotalLabel, 0);
    SetShown(TotalRow.get(), true);
    SetShown(GoldPieceSprite.get() ? GoldPieceSprite.get()->gameObject() : nullptr, false);
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    const std::size_t raceCount = catalogue ? catalogue->EggRace.size() : 0;
    for (std::size_t i = 0; i < raceCount; ++i) {
        // The catalogue decides how many lines there are; a race beyond the end of either figure
        // list shows 0 instead of reading past it.
        const int cracked = i < figures.crackedByRace.size() ? figures.crackedByRace[i] : 0;
        const std::int32_t amount = i < payout.rows.size() ? payout.rows[i] : 0;
        // Both labels get the same line breaks, so each amount stays level with its race.
        const std::string lineBreak = i > 0 ? "\n" : "";
        if (names)
            names->SetText(names->text() + lineBreak + Localization::Get(RaceTypeName(catalogue->EggRace[i].RaceType)) +
                           " x " + std::to_string(cracked));
        if (amounts) amounts->SetText(amounts->text() + lineBreak + std::to_string(amount));
        // The empty label makes CountRow move the total alone; the line's own amount is already
        // written in full.
        if (amount != 0) co_await CountRow({}, amount);
        else co_await WaitRealtime(DelayBetween);
    }
    if (payout.sum == 0) {
        SetNumber(TotalLabel, 0);
    } else {
        if (names) names->SetText(names->text() + "\n" + Localization::Get(ENDLESS_BONUS_KEY));
        // This column shows the egg count behind a percent sign, so 7 eggs read as %7; the gold
        // added to the total is payout.bonus.
        if (amounts) amounts->SetText(amounts->text() + "\n%" + std::to_string(figures.crackedInAll));
        if (payout.bonus != 0) co_await CountRow({}, payout.bonus);
        else co_await WaitRealtime(DelayBetween);
    }
    if (UiLabel* caption = EnergyNeededText.get()) caption->SetKey(EnergyNeeded ? "EndGameTired" : "EndGameNextRun");
    SetNumber(EnergyNeededToCoolLabel, NextFightEnergyCost());
    SetShown(EnergyNeededGroup.get(), true);
    co_await FinishPayout(payout.total);
}

Routine EndGameGuiHandler::FinishPayout(std::int32_t total) {
    SetNumber(TotalLabel, total);
    if (UiSprite* coin = GoldPieceSprite.get()) {
        coin->gameObject()->SetActive(true);
        Tweens::PunchScale(coin->gameObject(), {0.4f, 0.4f, 0}, 0.4f).SetIgnoreTimeScale();
    }
    // The 16 coins leave 0.12 seconds apart, so the last starts after 15 * 0.12 = 1.8 seconds and
    // lands 1.9 later: the counter climbs for 3.7 seconds.
    if (total > 0) {
        // The counter climbs from this moment until the last coin lands.
        const float flight = COIN_SPACING * (FLYING_COIN_COUNT - 1) + COIN_FLIGHT_SECONDS;
        if (TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance(); bar && bar->GoldHeld())
            bar->ReleaseGold(flight);
        else
            StartCoroutine(IncreaseLabelWithEffect(GoldCounterLabel, SaturatingAdd(shownGold_, total), flight, shownGold_));
        CoinFlight* coins = Coins.get();
        UiSprite* from = GoldPieceSprite.get();
        UiSprite* to = GoldCounterCoin.get();
        if (coins && from && to)
            coins->Fly(FLYING_COIN_COUNT, COIN_SPACING, COIN_FLIGHT_SECONDS, from->Geometry().center, GoldLanding(*to));
    }
    // With a total of 0 the block above is skipped while the bar still holds its figure, so it is
    // released here; otherwise it would stay held.
    if (TopBarGuiHandler* bar = TopBarGuiHandler::TryInstance(); bar && bar->GoldHeld())
        bar->ReleaseGold(GoldCountDuration);
    ShowButtons();
    countingDone_ = true;
    co_await NextFrame();
    if (ObjManager* objectives = ObjManager::TryInstance()) objectives->CheckAndRewardObjectiveCompletion();
}

void EndGameGuiHandler::ShowButtons() {
    const bool endless = MatchManager::CurrentGameMode == MatchManager::GameType::Endless;
    // At level 1 a normal match offers the main menu alone; an endless run keeps both buttons at
    // any level.
    const bool nextFight = endless || PlayerLevel::Current() > 1;
    UiButton* next = NextFightButton.get();
    UiButton* menu = MainMenuButton.get();
    for (UiButton* b : {menu, next}) {
        if (!b || (b == next && !nextFight)) continue;
        GameObject* o = b->gameObject();
        // The position given by Build is the slide's end. The button is moved 220 lower before it
        // is activated, so it does not flash at its final place: one meant for y -300 starts at
        // -520.
        Vector3 at = o->transform.localPosition();
        // Alone, the main menu's button stands in the middle.
        if (b == menu && !nextFight) at.x = 0;
        o->transform.SetLocalPosition({at.x, at.y - BUTTON_SLIDE_FROM, at.z});
        o->SetActive(true);
        Tweens::MoveLocal(o, at, BUTTON_SLIDE_SECONDS).SetEase(Ease::OutBack).SetIgnoreTimeScale();
    }
}

}  // namespace kav
