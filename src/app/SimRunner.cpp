/*
 * Plays whole matches without drawing them, by stepping the real engine frame by frame with an
 * automatic player at the controls. Start builds a Session with its save folder, clock and input,
 * brings the engine up and subscribes to the fight's events. PlayMatch loads the arena and calls
 * Frame until the match ends, its time limit passes or a stop is requested; meanwhile the event
 * handlers append rounds to the caller's record. Much of the setup sits in process-wide statics,
 * so two runners must not be alive at once, and the destructor resets several of them.
 */
#include "app/SimRunner.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "app/GameContent.h"
#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/GameEventManager.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "fight/AutoPlayer.h"
#include "fight/EggAIDiveKick.h"
#include "fight/EggController.h"
#include "fight/GameManager.h"
#include "fight/InGameComboManager.h"
#include "fight/MatchManager.h"
#include "objectives/ObjManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/base/Log.h"
#include "platform/base/StopSignal.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/base/TimeZone.h"
#include "platform/prefs/Prefs.h"
#include "store/StoreManager.h"
#include "platform/base/WallClock.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "powers/EggSuperPowerController.h"

namespace kav {

namespace {

// The screen a simulated player looks at: a phone held sideways.
constexpr int SCREEN_WIDTH = 1280;
constexpr int SCREEN_HEIGHT = 720;

std::string Lower(std::string s) {
    // The cast matters because tolower is undefined for a negative char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// mkdtemp overwrites the trailing X's in place, hence the writable copy with its own terminating
// zero. An empty result means the folder could not be made.
std::string MakeSaveFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-sim-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) return {};
    return buffer.data();
}

// Passes a missing egg on as null, so OnRoundEnded needs just one check per side.
EggSuperPowerController* PowersOf(EggController* egg) {
    return egg ? egg->gameObject()->GetComponent<EggSuperPowerController>() : nullptr;
}

}  // namespace

// Everything one run owns, made by Start and taken down with the runner.
struct SimRunner::Session {
    // Set only for a temporary folder. The destructor deletes what this names, so a kept dataDir
    // must not be stored here.
    std::string saveFolder;
    // A clock of its own, moved with the frames, in a zone without summer time.
    WallClock::Fake clock{WallClock::FromUtc(2026, 6, 15, 12, 0, 0)};
    // Declared after the clock it refers to: members are destroyed in reverse order, so the scope
    // goes first. The zone and its scope follow the same rule.
    std::unique_ptr<WallClock::TestScope> clockScope;
    TimeZone zone = TimeZone::Utc();
    std::unique_ptr<TimeZone::TestScope> zoneScope;
    ScriptedInput input;
    Ref<AutoPlayer> player;
    /// Player two's automatic player in two-player matches.
    Ref<AutoPlayer> secondPlayer;
    EggGuyData* playerEgg = nullptr;
    EggGuyData* opponentEgg = nullptr;
    float frameTime = 1.f / 60.f;
    // Set once Init has run. Frame and PlayMatch do nothing without it, and the destructor uses it
    // to decide whether there is an engine to shut down.
    bool engineUp = false;

    // The match being recorded.
    SimMatchRecord* record = nullptr;
    // In game time, so a round's length is the difference between two readings of Time::time.
    float roundStart = 0;
    SimSides hits;
    SimSides longestCombo;
    // Decided means a side has the wins it needs; ended means GameEnded has fired. PlayMatch loops
    // until the second but reports the match as finished on the first.
    bool matchDecided = false;
    bool matchEnded = false;

    // The events hold this Session's address, so each line here needs its twin in Unsubscribe,
    // which has to run before the Session is freed.
    void Subscribe() {
        GameEventManager::MatchStarted.Subscribe(this, &Session::OnRoundStarted);
        GameEventManager::HitToOpponent.Subscribe(this, &Session::OnPlayerHit);
        GameEventManager::HitToUser.Subscribe(this, &Session::OnOpponentHit);
        MatchManager::RoundEnded.Subscribe(this, &Session::OnRoundEnded);
        MatchManager::GameEnded.Subscribe(this, &Session::OnMatchEnded);
    }
    void Unsubscribe() {
        GameEventManager::MatchStarted.Unsubscribe(this, &Session::OnRoundStarted);
        GameEventManager::HitToOpponent.Unsubscribe(this, &Session::OnPlayerHit);
        GameEventManager::HitToUser.Unsubscribe(this, &Session::OnOpponentHit);
        MatchManager::RoundEnded.Unsubscribe(this, &Session::OnRoundEnded);
        MatchManager::GameEnded.Unsubscribe(this, &Session::OnMatchEnded);
    }

    // Clears the per-round tallies; without this a round's hits and longest combo would include
    // those of the rounds before it.
    void OnRoundStarted() {
        roundStart = Time::time;
        hits = {};
        longestCombo = {};
    }
    /// The combo counter's runs as they stand (read after every frame of a
    /// round and at the round's end, whose last blow may have made the longest).
    void TrackCombos() {
        const InGameComboManager* combos = InGameComboManager::instance();
        if (!combos) return;
        // The counter holds the current run, so the maximum is kept here: readings of 2, 5, 0 and
        // 3 leave 5.
        longestCombo.player = std::max(longestCombo.player, static_cast<float>(combos->numberOfHit[0]));
        longestCombo.opponent = std::max(longestCombo.opponent, static_cast<float>(combos->numberOfHit[1]));
    }
    // The event's argument is ignored: a blow counts as one whatever its size.
    void OnPlayerHit(float) { hits.player += 1; }
    void OnOpponentHit(float) { hits.opponent += 1; }

    // Copies the newest round result and the fighters' state into the record. Without a record,
    // which is the case outside PlayMatch, the round is dropped.
    void OnRoundEnded() {
        MatchManager* match = MatchManager::Instance.get();
        GameManager* fight = Singleton<GameManager>::TryInstance();
        if (!record || !match || match->roundResults.empty()) return;
        TrackCombos();
        const MatchManager::RoundResult& result = match->roundResults.back();
        SimRoundRecord r;
        r.round = result.round;
        // The match may credit the end of an endless run to the player, so the reason overrides
        // userWon.
        r.playerWon = result.userWon && result.reason != MatchManager::RoundResult::Reason::EndlessOver;
        switch (result.reason) {
            case MatchManager::RoundResult::Reason::TimeOut: r.end = SimRoundRecord::End::TimeOut; break;
            case MatchManager::RoundResult::Reason::KnockOut: r.end = SimRoundRecord::End::KnockOut; break;
            case MatchManager::RoundResult::Reason::EndlessOver: r.end = SimRoundRecord::End::Endless; break;
        }
        r.seconds = Time::time - roundStart;
        EggController* mine = fight ? fight->EggControllerUser.get() : nullptr;
        EggController* theirs = fight ? fight->EggControllerOpponent.get() : nullptr;
        // A fighter that is not there leaves its side's figures at zero.
        if (mine) r.health.player = mine->Health(), r.maxHealth.player = mine->MaxHealth;
        if (theirs) r.health.opponent = theirs->Health(), r.maxHealth.opponent = theirs->MaxHealth;
        if (auto* p = PowersOf(mine)) r.powers.player = static_cast<float>(p->SuperPowerUseCount);
        if (auto* p = PowersOf(theirs)) r.powers.opponent = static_cast<float>(p->SuperPowerUseCount);
        r.longestCombo = longestCombo;
        r.hits = hits;
        r.opponentsBroken = MatchManager::EndlessTotalEggCount;
        record->rounds.push_back(r);
        // The totals are copied after each round, so a match that is cut short still reports the
        // score it had reached.
        record->playerRounds = match->Player1WinCount;
        record->opponentRounds = match->Player2WinCount;
        // The deciding round: one side has the wins it needs.
        if (match->Player1WinCount >= MatchManager::RoundCountToWin ||
            match->Player2WinCount >= MatchManager::RoundCountToWin)
            matchDecided = true;
    }
    // The runner plays the end-of-match screen's part: the objectives are
    // checked as the match ends.
    void OnMatchEnded() {
        matchEnded = true;
        if (ObjManager* objectives = ObjManager::TryInstance()) objectives->CheckAndRewardObjectiveCompletion();
    }
};

SimRunner::SimRunner(Setup setup) : setup_(std::move(setup)) {}

// Order matters: handlers are detached before the engine shuts down, so no event reaches a
// half-dismantled Session, and Prefs is closed before its folder is deleted. Also runs after a
// failed Start, when only part of the setup may exist.
SimRunner::~SimRunner() {
    if (!session_) return;
    Session& s = *session_;
    s.Unsubscribe();
    if (s.engineUp) {
        Engine& engine = Engine::Get();
        engine.Shutdown();
        // These hooks capture a raw Session pointer, which would dangle once the runner is gone.
        engine.onPollInput = nullptr;
        engine.onEndOfFrame = nullptr;
    }
    // Statics outlive the runner, so the staged opponent and difficulty would otherwise carry over
    // to whatever fights next in this process.
    GameManager::StagedOpponentEgg = nullptr;
    EggAIDiveKick::StagedDifficulty = -1;
    Application::headless = false;
    Prefs::Close();
    Input::Reset();
    if (!s.saveFolder.empty()) {
        // The error_code form keeps a failed delete from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(s.saveFolder, ec);
    }
}

// Builds the form FindEgg accepts, such as "Duck:2"; an egg with no race gives "?:2", which is for
// display only.
std::string SimRunner::EggNameOf(const EggGuyData& egg) {
    const std::string race = egg.Race ? std::string(RaceTypeName(egg.Race->RaceType)) : "?";
    return race + ":" + std::to_string(egg.indexInRace);
}

// Looks up "race:position", ignoring the case of the race. "duck:2" splits into "duck" and 2, and
// "duck" alone means position 0. Returns the catalogue's own entry, not a copy, or null with error
// filled in.
EggGuyData* SimRunner::FindEgg(const std::string& eggName, std::string& error) {
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue) {
        error = "the catalogue is not loaded";
        return nullptr;
    }
    const size_t colon = eggName.find(':');
    // With no colon, substr(0, npos) takes the whole name.
    const std::string raceName = Lower(eggName.substr(0, colon));
    int position = 0;
    if (colon != std::string::npos) {
        const std::string digits = eggName.substr(colon + 1);
        // The digit test refuses signs and blanks, and the limit of three digits (999 at most)
        // keeps stoi from overflowing.
        if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }) ||
            digits.size() > 3) {
            error = "\"" + eggName + "\": the egg position must be a whole number from 0";
            return nullptr;
        }
        position = std::stoi(digits);
    }
    for (EggRaceData& race : catalogue->EggRace) {
        if (Lower(std::string(RaceTypeName(race.RaceType))) != raceName) continue;
        if (position >= static_cast<int>(race.GuyList.size())) {
            error = "\"" + eggName + "\": the race has " + std::to_string(race.GuyList.size()) + " eggs (positions 0 to " +
                    std::to_string(race.GuyList.size() - 1) + ")";
            return nullptr;
        }
        return &race.GuyList[static_cast<size_t>(position)];
    }
    error = "\"" + eggName + "\": no such race in the catalogue";
    return nullptr;
}

// On false, error says why and the session stays partly built for the destructor to clear.
// PlayMatch may be called only after true: engineUp is set before the eggs are looked up, so it
// does not prove there is a player egg.
bool SimRunner::Start(std::string& error) {
    session_ = std::make_unique<Session>();
    Session& s = *session_;
    // A frame rate of 0 or less is treated as 1, which avoids a division by zero; 60 gives steps
    // of about 0.0167 s.
    s.frameTime = 1.f / static_cast<float>(std::max(1, setup_.fps));

    if (setup_.dataDir.empty()) {
        s.saveFolder = MakeSaveFolder();
        if (s.saveFolder.empty()) {
            error = "cannot make a temporary save folder";
            return false;
        }
        Prefs::Open(s.saveFolder);
    } else {
        // The player's kind of folder: kept, so the next run goes on from it.
        std::error_code ec;
        std::filesystem::create_directories(setup_.dataDir, ec);
        if (ec) {
            error = "cannot make the save folder " + setup_.dataDir + ": " + ec.message();
            return false;
        }
        Prefs::Open(setup_.dataDir);
    }
    s.clockScope = std::make_unique<WallClock::TestScope>(s.clock);
    s.zoneScope = std::make_unique<TimeZone::TestScope>(s.zone);
    // A run in a fresh folder plays fights, not the daily reward: today's is
    // counted as paid, so no pop-up stands between the automatic player and
    // the fight. A kept folder pays it as a player's would.
    if (setup_.dataDir.empty())
        Prefs::Encrypted().SetLong(StoreManager::LAST_BONUS_TIME_KEY, StoreManager::GetEpochTime());

    EngineConfig config;
    config.seed = setup_.seed;
    Engine& engine = Engine::Get();
    engine.Init(config);
    // Set straight after Init, so that the later failures in this method still lead to a Shutdown.
    s.engineUp = true;
    Input::Reset();
    Input::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
    Camera::screenWidth = SCREEN_WIDTH;
    Camera::screenHeight = SCREEN_HEIGHT;
    Session* session = &s;
    // Input is handed over with the frame's own time, and the content's BeforeUpdate follows it.
    engine.onPollInput = [session] {
        Input::SetScreenSize(SCREEN_WIDTH, SCREEN_HEIGHT);
        Input::BeginFrame(&session->input, Time::time);
        GameContent::BeforeUpdate();
    };
    // Moves the fake clock by the frame's unscaled time, so dates in the simulation follow the
    // frames played and not the machine's speed.
    engine.onEndOfFrame = [session] { session->clock.Advance(Time::unscaledDeltaTime); };
    // Nothing is drawn: a drawing hook left by whoever used the engine before
    // in this process (a benchmark, a test) must not draw every frame here.
    engine.onRender = nullptr;
    Application::headless = true;

    // Must come before the arena check, which looks among the registered scenes.
    GameContent::RegisterScenes();
    if (!SceneManager::Exists(setup_.arena)) {
        error = "\"" + setup_.arena + "\": no such arena";
        return false;
    }
    // No opponent pool: the matches draw their opponents as they always have,
    // so a seed keeps playing the same matches.
    GameContent::CreateLongLivedManagers(false);
    if (!setup_.keepStoredLevel) ObjManager::SetCurrentLevel(setup_.level);
    // Endless is tested first, so it wins when both flags are set.
    MatchManager::CurrentGameMode = setup_.endless ? MatchManager::GameType::Endless
                                    : setup_.multi ? MatchManager::GameType::Multi
                                                   : MatchManager::GameType::Single;
    // The runner plays the end-of-match screen's part: it picks the rematch.
    MatchManager::autoRematch = false;
    MatchManager::ShowScreensAfterMatch = false;

    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue || catalogue->ListOfAllEggsTotal.empty()) {
        error = "the catalogue has no eggs";
        return false;
    }
    // A negative tier leaves the eggs at their own tiers.
    if (setup_.tier >= 0) {
        // Every egg at one tier: the races meet on their own stats alone.
        for (EggRaceData& race : catalogue->EggRace)
            for (EggGuyData& egg : race.GuyList) {
                egg.TierOverLoad = setup_.tier;
                egg.Init();
            }
    }
    // An empty name means the first egg in the catalogue; the check above guarantees there is one.
    s.playerEgg = setup_.playerEgg.empty() ? catalogue->ListOfAllEggsTotal.front() : FindEgg(setup_.playerEgg, error);
    if (!s.playerEgg) return false;
    // With no name given opponentEgg stays null, and PlayMatch stages no particular opponent.
    if (!setup_.opponentEgg.empty()) {
        s.opponentEgg = FindEgg(setup_.opponentEgg, error);
        if (!s.opponentEgg) return false;
    }
    UserManager::SetChoosenEggGuy(s.playerEgg);

    GameObject* holder = GameObject::Create("AutoPlayer");
    // PlayMatch loads a scene for each match, and the automatic player has to survive those loads.
    GameObject::DontDestroyOnLoad(holder);
    AutoPlayer* player = holder->AddComponent<AutoPlayer>();
    player->input = &s.input;
    player->skill = AutoPlayer::Skill::ForLevel(setup_.skill);
    // The product wraps as unsigned arithmetic, and the added 1 or 2 keeps the two players apart:
    // seed 0 gives them 1 and 2.
    player->seed = setup_.seed * 0x9e3779b97f4a7c15ull + 1;
    s.player = Ref<AutoPlayer>(player);
    if (setup_.multi) {
        player->twoPlayerSide = 0;
        // Player two thinks with a randomness of its own, so the sides do not mirror each other.
        AutoPlayer* second = holder->AddComponent<AutoPlayer>();
        second->input = &s.input;
        second->skill = player->skill;
        second->seed = setup_.seed * 0x9e3779b97f4a7c15ull + 2;
        second->twoPlayerSide = 1;
        s.secondPlayer = Ref<AutoPlayer>(second);
    }
    // Comes last, so the handlers are attached only once the whole setup has succeeded.
    s.Subscribe();
    return true;
}

// A step of 0 or less means the fixed 1/fps step, which keeps a run independent of how fast the
// machine is.
void SimRunner::Frame(float realSeconds) {
    if (session_ && session_->engineUp) Engine::Get().Frame(realSeconds > 0 ? realSeconds : session_->frameTime);
}

// The engine's running total, not the length of one match.
double SimRunner::simulatedSeconds() const { return Time::unscaledTime; }

// Null before Start, or when Start failed before making the player. The caller does not own it.
AutoPlayer* SimRunner::autoPlayer() const { return session_ ? session_->player.get() : nullptr; }

void SimRunner::PlayMatch(int number, SimMatchRecord& out) {
    // Clears whatever the caller's record held. If the engine is not up, the record goes back with
    // just its number and finished false.
    out = {};
    out.match = number;
    if (!session_ || !session_->engineUp) return;
    Session& s = *session_;
    out.player.eggName = EggNameOf(*s.playerEgg);
    out.player.race = s.playerEgg->Race ? std::string(RaceTypeName(s.playerEgg->Race->RaceType)) : "";
    out.player.position = s.playerEgg->indexInRace;
    out.player.tier = s.playerEgg->Tier;

    UserManager::SetChoosenEggGuy(s.playerEgg);
    // The staged values are set before LoadScene, so they are in place when the arena loads.
    GameManager::StagedOpponentEgg = s.opponentEgg;
    EggAIDiveKick::StagedDifficulty = setup_.difficulty;
    // From here the event handlers write into the caller's record, so it has to stay alive until
    // the pointer is cleared below.
    s.record = &out;
    // Left over from an earlier match, matchEnded would stop the loop before its first frame.
    s.matchDecided = false;
    s.matchEnded = false;
    SceneManager::LoadScene(setup_.arena);

    // The limit is measured in unscaled time and the reported length in game time, so game speed
    // affects only the second.
    const float start = Time::unscaledTime;
    const float startGame = Time::time;
    bool recordedOpponent = false;
    float decidedAt = 0;
    while (!s.matchEnded && Time::unscaledTime - start < setup_.matchLimitSeconds && !StopSignal::Requested()) {
        Frame();
        if (GameManager::GameInProgress) s.TrackCombos();
        if (!recordedOpponent && GameManager::GameInProgress) {
            // The opponent is known once its egg is in the ring.
            GameManager* fight = Singleton<GameManager>::TryInstance();
            EggController* theirs = fight ? fight->EggControllerOpponent.get() : nullptr;
            if (theirs && theirs->SelectedEgg) {
                const EggGuyData& egg = *theirs->SelectedEgg;
                out.opponent.eggName = EggNameOf(egg);
                out.opponent.race = egg.Race ? std::string(RaceTypeName(egg.Race->RaceType)) : "";
                out.opponent.position = egg.indexInRace;
                out.opponent.tier = egg.Tier;
                const auto* fighter = theirs->gameObject()->GetComponentInChildren<EggAIDiveKick>();
                out.difficulty = fighter ? fighter->Difficulty : 0;
                // Recorded once, so an endless run keeps its first opponent in the record, not the
                // ones that follow.
                recordedOpponent = true;
            }
        }
        // Zero stands for not yet decided. Keeping the first decided frame leaves whatever plays
        // between the last blow and GameEnded out of the reported time.
        if (s.matchDecided && decidedAt == 0) decidedAt = Time::time;
    }
    // A match that was decided but stopped before GameEnded still counts as finished.
    out.finished = s.matchDecided;
    // The match counts an endless run as the player's two rounds; what
    // happened is that the player's egg broke, so the record names no winner.
    out.endless = std::any_of(out.rounds.begin(), out.rounds.end(),
                              [](const SimRoundRecord& r) { return r.end == SimRoundRecord::End::Endless; });
    // A match cut off at 1-0 sets this too, so readers have to check finished first, as
    // SimSummary::Of does.
    out.playerWon = !out.endless && out.playerRounds > out.opponentRounds;
    // Started at 12 s and decided at 95 s gives 83 s; an undecided match is measured up to now.
    out.seconds = (decidedAt > 0 ? decidedAt : Time::time) - startGame;
    // A round that ends later, during frames the caller steps itself, must not write into a record
    // that may be gone.
    s.record = nullptr;
    // A requested stop is not an error, so only a match that ran into the limit is logged.
    if (!out.finished && !StopSignal::Requested())
        Log::Error("Simulated match {} did not end within {} s", number, setup_.matchLimitSeconds);
}

}  // namespace kav
