/*
 * Turns the live state of the run into one JSON object and keeps a list of the matches that have
 * ended. Build reads the managers at the moment of the call and writes null for a fight, match or
 * menu that is not there. The match list is the only state held here: Track subscribes
 * OnMatchEnded, which appends to it, and Build copies it out. Track must therefore run before the
 * first match ends, or that match is missing from the list.
 */
#include "app/FightReport.h"

#include "app/UiReport.h"

#include <string>
#include <vector>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/GameEventManager.h"
#include "core/Localization.h"
#include "menus/MainMenuHandler.h"
#include "core/PlayerLevel.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/MatchManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"

namespace kav::FightReport {

namespace {

// The texts repeat the enumerators' spelling and are part of the report's format, so renaming one
// changes what readers of a report see. A value without a case comes out as "?".
const char* StateName(GameEventManager::GameState s) {
    using S = GameEventManager::GameState;
    switch (s) {
        case S::ApplicationOpened: return "ApplicationOpened";
        case S::StartMenu: return "StartMenu";
        case S::GameLoading: return "GameLoading";
        case S::GameSceneLoaded: return "GameSceneLoaded";
        case S::GameRoundStarted: return "GameRoundStarted";
        case S::GameRoundOver: return "GameRoundOver";
        case S::GameOverUserWin: return "GameOverUserWin";
        case S::GameOverUserLoose: return "GameOverUserLoose";
        case S::GameInBackground: return "GameInBackground";
        case S::GameInPause: return "GameInPause";
    }
    return "?";
}

const char* EggStateName(EggController::EggState s) {
    using S = EggController::EggState;
    switch (s) {
        case S::OnGroundEntered: return "OnGroundEntered";
        case S::OnBorderEntered: return "OnBorderEntered";
        case S::OnAirAfterFirstJump: return "OnAirAfterFirstJump";
        case S::OnAirAfterSecondJump: return "OnAirAfterSecondJump";
        case S::CrashedWithOtherEgg: return "CrashedWithOtherEgg";
        case S::EggOnDizzy: return "EggOnDizzy";
        case S::OnAirAfterSuperJump: return "OnAirAfterSuperJump";
        case S::NaN: return "NaN";
    }
    return "?";
}

const char* FlyStateName(EggController::FlyState s) {
    using S = EggController::FlyState;
    switch (s) {
        case S::WillJump: return "WillJump";
        case S::WillDash: return "WillDash";
        case S::AfterDash: return "AfterDash";
    }
    return "?";
}

const char* ModeName(MatchManager::GameType t) {
    switch (t) {
        case MatchManager::GameType::Single: return "Single";
        case MatchManager::GameType::Multi: return "Multi";
        case MatchManager::GameType::Endless: return "Endless";
    }
    return "?";
}

// Unlike the other name functions, this one has words of its own for "decidedBy": TimeOut becomes
// "timeout" and EndlessOver becomes "endless".
const char* ReasonName(MatchManager::RoundResult::Reason r) {
    switch (r) {
        case MatchManager::RoundResult::Reason::TimeOut: return "timeout";
        case MatchManager::RoundResult::Reason::KnockOut: return "knockout";
        case MatchManager::RoundResult::Reason::EndlessOver: return "endless";
    }
    return "?";
}

// A null egg gives JSON null. An egg that exists but has no character yet still gives a full
// object, with race and skin as empty texts.
nlohmann::json Egg(const EggController* egg) {
    if (!egg) return nullptr;
    nlohmann::json j;
    j["name"] = egg->gameObject()->name;
    const EggGuyData* character = egg->SelectedEgg;
    // Both links are checked, since a character may have no race set.
    j["race"] = character && character->Race ? std::string(RaceTypeName(character->Race->RaceType)) : "";
    j["skin"] = character ? character->TextureResourceName : "";
    j["health"] = egg->Health();
    j["maxHealth"] = egg->MaxHealth;
    j["currentEggState"] = EggStateName(egg->currentEggState);
    j["CurrentFlyState"] = FlyStateName(egg->CurrentFlyState);
    j["broken"] = egg->isBroken();
    const Vector3 p = egg->transform().position();
    // Two numbers in braces become a JSON array, [x, y]; z is left out.
    j["position"] = {p.x, p.y};
    return j;
}

// Made on first use and kept until the process ends, so the list outlives scenes and match
// managers. It is returned by reference because OnMatchEnded appends to it.
std::vector<nlohmann::json>& FinishedMatches() {
    static std::vector<nlohmann::json> matches;
    return matches;
}

// Raised when a decided match closes; the manager still holds its score.
void OnMatchEnded() {
    const MatchManager* match = MatchManager::Instance.get();
    if (!match) return;
    // The scores are copied as plain values, so a later match that changes the manager's counts
    // leaves this entry alone. endedAt is game time in seconds, the same clock as "gameTime".
    FinishedMatches().push_back({{"winner", match->DidUserWin() ? "player" : "opponent"},
                                 {"playerWins", match->Player1WinCount},
                                 {"opponentWins", match->Player2WinCount},
                                 {"endedAt", Time::time}});
}

}  // namespace

void Track() {
    // Lets repeated calls through without a second subscription, which could record a match twice.
    static bool tracking = false;
    if (tracking) return;
    tracking = true;
    MatchManager::GameEnded.Subscribe(&OnMatchEnded);
}

nlohmann::json Build() {
    nlohmann::json j;
    Scene* s = SceneManager::GetActiveScene();
    // No active scene gives an empty text here, not null.
    j["scene"] = s ? s->name() : "";
    j["gameTime"] = Time::time;
    j["gameState"] = StateName(GameEventManager::GameStateCurrent());
    j["gameInProgress"] = GameManager::GameInProgress;
    j["language"] = Localization::LanguageName(Localization::CurrentLanguage());
    j["wallet"] = {{"gold", UserManager::GoldCount()}, {"energy", UserManager::EnergyCount()}};
    j["level"] = PlayerLevel::Current();

    // Null outside a fight. The round time and both eggs then become null, while the match is
    // looked up on its own below.
    GameManager* fight = Singleton<GameManager>::TryInstance();
    // Both branches are spelled out as json because a float and nullptr have no common type for
    // the conditional.
    j["roundTimeRemaining"] = fight ? nlohmann::json(fight->timeRemainig) : nlohmann::json(nullptr);

    if (MatchManager* match = MatchManager::Instance.get()) {
        nlohmann::json m;
        // The mode is a static of MatchManager, but it is reported only while a manager exists.
        m["mode"] = ModeName(MatchManager::CurrentGameMode);
        m["round"] = match->RoundCount;
        m["playerWins"] = match->Player1WinCount;
        m["opponentWins"] = match->Player2WinCount;
        m["matchOver"] = match->toReset;
        // A default json is null, so array() is needed for a match without finished rounds to
        // report [] instead.
        nlohmann::json rounds = nlohmann::json::array();
        for (const auto& r : match->roundResults)
            rounds.push_back({{"round", r.round}, {"winner", r.userWon ? "player" : "opponent"}, {"decidedBy", ReasonName(r.reason)}});
        m["rounds"] = rounds;
        j["match"] = m;
    } else {
        j["match"] = nullptr;
    }

    // The "eggs" object is there in every report; only its two members can be null.
    nlohmann::json eggs;
    eggs["player"] = Egg(fight ? fight->EggControllerUser.get() : nullptr);
    eggs["opponent"] = Egg(fight ? fight->EggControllerOpponent.get() : nullptr);
    j["eggs"] = eggs;
    // Copied from the recorded list, so it is filled even when "match" is null, and is [] before a
    // first match has ended.
    j["matchesPlayed"] = FinishedMatches();
    // The main menu's stage while the menu is up.
    if (MainMenuHandler* menu = Singleton<MainMenuHandler>::TryInstance())
        j["menu"] = {{"stage", MainMenuHandler::StageName(menu->CurrentStage)}};
    else
        j["menu"] = nullptr;
    j["ui"] = UiReport::Build();
    return j;
}

}  // namespace kav::FightReport
