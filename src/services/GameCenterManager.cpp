/*
 * Connects the game's events to the game service. No score or achievement is sent until the
 * sign-in requested in Start succeeds and sets authenticated_. The event handlers turn gold,
 * level, wins and endless results into ReportScore calls, and each accepted report queues a fresh
 * rank load for its board. Loads pass through loads_ with ScoreLoading as the gate; FinishLoad
 * stores the rank through the table's member pointer, then starts the next one.
 */
#include "services/GameCenterManager.h"

#include <algorithm>

#include "core/Localization.h"
#include "core/PlayerLevel.h"
#include "core/UserManager.h"
#include "fight/MatchManager.h"
#include "menus/LeaderboardScreen.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/engine/Singleton.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Prefs.h"

namespace kav {

using Scope = GameService::TimeScope;

// The ...Score fields named here hold ranks, so a smaller value is better. Row order matters:
// HandleAuthentication loads in this order and gives its callback to the last row.
const GameCenterManager::Board GameCenterManager::BOARDS[5] = {
    {LocalPlayerLeaderboard, &GameCenterManager::LocalPlayerScore, Scope::AllTime, "LocalPlayerRank"},
    {WealtiestLeaderboard, &GameCenterManager::WealthScore, Scope::AllTime, "WealthRank"},
    {LevelLeaderboard, &GameCenterManager::LevelScore, Scope::AllTime, "LevelRank"},
    {MostWinLeaderboard, &GameCenterManager::MostWinScore, Scope::AllTime, "MostWinRank"},
    {EndlessLeaderboard, &GameCenterManager::EndlessScore, Scope::Week, "EndlessRank"},
};

bool GameCenterManager::RankingReady = false;
GameEvent& GameCenterManager::RankingChanged = LeaderboardRanks::RankingChanged;

// Compares text, not pointers, so an id copied into a RankLoad still finds its row.
const GameCenterManager::Board* GameCenterManager::FindBoard(const std::string& id) {
    for (const Board& board : BOARDS)
        if (id == board.id) return &board;
    return nullptr;
}

GameCenterManager* GameCenterManager::TryInstance() { return Singleton<GameCenterManager>::TryInstance(); }

void GameCenterManager::ResetStaticsForTests() { RankingReady = false; }

const char* GameCenterManager::RaceAchievement(RaceTypes race) {
    switch (race) {
        case RaceTypes::Duck: return DuckAchievement;
        case RaceTypes::Chameleon: return ChameleonAchievement;
        case RaceTypes::Parrot: return ParrotAchievement;
        case RaceTypes::Penguin: return PenguinAchievement;
        default: return nullptr;
    }
}

// 37 cracks give 0.37 and so 37 percent; 250 cracks give 250, cut to 100; a negative count gives
// 0.
double GameCenterManager::CrackCountPercent(int killCount) {
    // In floating point: whole-number division would read 37 / 100 as 0.
    const double completion = static_cast<double>(killCount) / CRACKS_FOR_ACHIEVEMENT;
    return std::clamp(completion * 100.0, 0.0, 100.0);
}

// ---------------------------------------------------------------- start-up

void GameCenterManager::Start() {
    // Registered before the sign-in, so the badge can read it whatever the outcome. It is a
    // pointer into this object, so OnDestroy has to take it back.
    LeaderboardRanks::SetCurrent(&ranks_);
    std::weak_ptr<bool> alive = alive_;
    GameService::Current().Authenticate([this, alive](bool success) {
        if (alive.lock()) HandleAuthentication(success);
    });
}

void GameCenterManager::OnDestroy() {
    *alive_ = false;
    // Cleared only while it is still this manager's own view, so one registered by another object
    // in the meantime stays in place.
    if (&LeaderboardRanks::Current() == &ranks_) LeaderboardRanks::SetCurrent(nullptr);
    if (!subscribed_) return;
    subscribed_ = false;
    UserManager::GoldCountChanged.Unsubscribe(this, &GameCenterManager::ReportGold);
    PlayerLevel::LevelChanged.Unsubscribe(this, &GameCenterManager::ReportLevel);
    MatchManager::GameEnded.Unsubscribe(this, &GameCenterManager::HandleGameEnd);
    MatchManager::RoundEnded.Unsubscribe(this, &GameCenterManager::HandleRoundEnded);
}

void GameCenterManager::LogAuthentication(bool success) {
    // The manager and the top bar ask together and hear the same sign-in in
    // the same frame: that one outcome is one line.
    static std::int64_t loggedFrame = -1;
    static bool loggedSuccess = false;
    const auto frame = static_cast<std::int64_t>(Time::frameCount);
    if (frame == loggedFrame && success == loggedSuccess) return;
    loggedFrame = frame;
    loggedSuccess = success;
    if (!success) {
        Log::Info("Authentication failed");
        return;
    }
    const GameService::User user = GameService::Current().LocalUser();
    Log::Info("Authentication successful\nUsername: {}\nUser ID: {}\nIsUnderage: {}", user.userName, user.id,
              user.isUnderage);
}

void GameCenterManager::HandleAuthentication(bool success) {
    LogAuthentication(success);
    if (!success) return;
    authenticated_ = true;
    Subscribe();
    // One after another, the endless board last; then the badge hears of them.
    for (const Board& board : BOARDS) {
        const bool last = &board == &BOARDS[std::size(BOARDS) - 1];
        // The callback on the endless load runs even when that load fails, so RankingReady is set
        // and the event raised even if no rank could be read.
        LoadScoreFromLeaderboard(board.id, false, last ? std::function<void()>([this] { UpdateRanking(); }) : nullptr);
    }
}

void GameCenterManager::Subscribe() {
    subscribed_ = true;
    UserManager::GoldCountChanged.Subscribe(this, &GameCenterManager::ReportGold);
    PlayerLevel::LevelChanged.Subscribe(this, &GameCenterManager::ReportLevel);
    MatchManager::GameEnded.Subscribe(this, &GameCenterManager::HandleGameEnd);
    MatchManager::RoundEnded.Subscribe(this, &GameCenterManager::HandleRoundEnded);
}

// ---------------------------------------------------------------- events

void GameCenterManager::ReportGold() { ReportScore(WealtiestLeaderboard, UserManager::GoldCount()); }

void GameCenterManager::ReportLevel() { ReportScore(LevelLeaderboard, PlayerLevel::Current()); }

void GameCenterManager::HandleGameEnd() {
    if (!MatchManager::LastWinnerWasUser) return;
    const std::int32_t total = SaturatingAdd(Prefs::Encrypted().GetInt(TOTAL_WINS_KEY, 0), 1);
    Prefs::Encrypted().SetInt(TOTAL_WINS_KEY, total);
    // On disk at once: a win must not be lost to a crash before the next save.
    if (!Prefs::Encrypted().Save()) Log::Warn("GameCenterManager: \"TotalWins\" could not be saved yet");
    ReportScore(MostWinLeaderboard, total);
}

void GameCenterManager::HandleRoundEnded() {
    if (MatchManager::CurrentGameMode != MatchManager::GameType::Endless) return;
    MatchManager* match = MatchManager::Instance.get();
    // A round can end without ending the run, so the score is sent only when the last result has
    // the reason EndlessOver.
    if (!match || match->roundResults.empty() ||
        match->roundResults.back().reason != MatchManager::RoundResult::Reason::EndlessOver)
        return;
    SendEndlessScore(MatchManager::EndlessTotalEggCount);
}

// ---------------------------------------------------------------- reports

void GameCenterManager::ReportScore(const std::string& ID, std::int64_t score) {
    if (!authenticated_) return;
    std::weak_ptr<bool> alive = alive_;
    GameService::Current().ReportScore(ID, score, [this, alive, ID](bool ok) {
        if (!alive.lock()) return;
        if (!ok) {
            Log::Info("Problem at sending score of {}", ID);
            return;
        }
        // The rank is read again only after the service has taken the score; asked for earlier, it
        // could still be the old one.
        LoadScoreFromLeaderboard(ID, true);
    });
}

void GameCenterManager::SendEndlessScore(int Kills) {
    if (!authenticated_) return;
    ReportScore(EndlessLeaderboard, Kills);
    SendCrackCountAchivement(Kills);
}

void GameCenterManager::SendRaceUnlockAchievement(RaceTypes Race) {
    const char* id = RaceAchievement(Race);
    if (!id || !authenticated_) return;
    GameService::Current().ReportAchievement(id, 100.0, [id](bool ok) {
        if (!ok) Log::Info("Problem at sending achievement {}", id);
    });
}

void GameCenterManager::SendCrackCountAchivement(int killCount) {
    if (!authenticated_) return;
    const double percent = CrackCountPercent(killCount);
    GameService::Current().LoadAchievements([percent](std::optional<std::vector<GameService::Achievement>> list) {
        // With 40 percent held, a run of 37 cracks sends nothing and one of 55 sends 55. An
        // achievement missing from the list counts as 0. Without a list there is nothing to
        // compare with, and the percent is sent as it is.
        double held = 0;
        if (list)
            for (const GameService::Achievement& a : *list)
                if (a.id == CrackCountAchievement) held = a.percent;
        // A shorter run than the best one leaves the progress where it is.
        if (list && percent <= held) return;
        GameService::Current().ReportAchievement(CrackCountAchievement, percent, [](bool ok) {
            if (!ok) Log::Info("Problem at sending achievement {}", CrackCountAchievement);
        });
    });
}

// ---------------------------------------------------------------- ranks

void GameCenterManager::LoadScoreFromLeaderboard(const std::string& leader, bool UpdateGUI,
                                                 std::function<void()> callback) {
    loads_.push_back({leader, UpdateGUI, std::move(callback)});
    if (!ScoreLoading) StartNextLoad();
}

void GameCenterManager::StartNextLoad() {
    if (loads_.empty()) return;
    // Set before the service is asked: if the answer came inside the call and this were set
    // afterwards, it would stay true and block the queue.
    ScoreLoading = true;
    RankLoad load = std::move(loads_.front());
    loads_.pop_front();
    const Board* board = FindBoard(load.board);
    std::weak_ptr<bool> alive = alive_;
    auto answered = [this, alive, load](std::optional<GameService::PlayerRank> rank) {
        if (alive.lock()) FinishLoad(load, rank);
    };
    if (!board) {
        // An unknown board ends like a failed load, so its callback still runs and the queue moves
        // on.
        answered(std::nullopt);
        return;
    }
    GameService::Current().LoadPlayerRank(board->id, board->scope, answered);
}

// A failed load or a rank of 0 leaves the field as it was, so a rank read earlier is kept, and
// updateGui has no effect. The callback runs in each case.
void GameCenterManager::FinishLoad(const RankLoad& load, std::optional<GameService::PlayerRank> rank) {
    if (!rank) {
        Log::Info("Problem at loadingScores of {}", load.board);
    } else if (rank->rank > 0) {
        if (const Board* board = FindBoard(load.board)) this->*(board->rank) = rank->rank;
        if (load.updateGui) UpdateRanking();
    }
    // Cleared before the callback, so a load requested inside it can start at once. If B waits and
    // the callback asks for C, C queues behind B and B starts; while B runs, the check below does
    // not start C beside it.
    ScoreLoading = false;
    if (load.callback) load.callback();
    // The next waiting load starts now (a callback may already have started one).
    if (!ScoreLoading) StartNextLoad();
}

void GameCenterManager::UpdateRanking() {
    // Set before the event is raised, so listeners that ask RankingsReady get true.
    RankingReady = true;
    RankingChanged.Raise();
    Log::Info("Leaderboards unique : {} - wealth : {} - level : {} - mostwins : {}", LocalPlayerScore, WealthScore,
              LevelScore, MostWinScore);
}

// Each test compares only with the boards not yet ruled out. The comparisons are strict, so in a
// tie the board tested later wins: most wins 4 and level 4, with the rest at NO_RANK, picks level.
// NO_RANK is the largest int32 and is never below another rank, so five unranked boards choose
// nothing.
std::string GameCenterManager::GetFormatedHighestRank() {
    const Board* chosen = nullptr;
    if (MostWinScore < LevelScore && MostWinScore < WealthScore && MostWinScore < LocalPlayerScore &&
        MostWinScore < EndlessScore)
        chosen = FindBoard(MostWinLeaderboard);
    else if (LevelScore < WealthScore && LevelScore < LocalPlayerScore && LevelScore < EndlessScore)
        chosen = FindBoard(LevelLeaderboard);
    else if (LocalPlayerScore < WealthScore && LocalPlayerScore < EndlessScore)
        chosen = FindBoard(LocalPlayerLeaderboard);
    else if (WealthScore < EndlessScore)
        chosen = FindBoard(WealtiestLeaderboard);
    else if (EndlessScore != NO_RANK)
        chosen = FindBoard(EndlessLeaderboard);
    // HighestRank and highestLeaderBoard keep their last values here, so OpenHighestLeaderboard
    // still has a board to open.
    if (!chosen) return {};
    HighestRank = this->*(chosen->rank);
    highestLeaderBoard = chosen->id;
    return Localization::Format(Localization::Get(chosen->rankKey), {std::to_string(HighestRank)});
}

// Until a best rank has been found this opens the most-wins board, the start value of
// highestLeaderBoard.
void GameCenterManager::OpenHighestLeaderboard() {
    if (GameService::Current().ShowLeaderboard(highestLeaderBoard)) return;
    if (LeaderboardScreen* screen = LeaderboardScreen::AddToScene()) screen->Open(highestLeaderBoard);
}

}  // namespace kav
