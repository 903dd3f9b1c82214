#pragma once
// OpponentManager: the pool of opponent profiles (OpponentHolder) the player
// meets, and the opponent of the next fight. Long-lived, one per process
// (Singleton<OpponentManager>).
//
// The queue is filled in this order:
//   1. at start, with a placeholder (name-only) profile per local name (one
//      "Kavronaer" when there are none); the first becomes CurrentOpponent;
//   2. from the backend's "GetPlayers" once the device has signed in
//      (UserManager::BackendSignedIn → StartOpponentPull): real players with
//      the egg each last chose;
//   3. from the random-user service when the sign-in fails
//      (UserManager::BackendSignInFailed → PullFromKestoDirectly) or the
//      backend has too few players.
// The first online reply that arrives removes the placeholders.
//
// Timing: the pictures of backend records 0 to 9 are asked for at once,
// record i from 10 on after i × 0.3 s; random users join 0.5 s apart once
// the queue holds more than 5.
//
// Replies come from outside and are checked: a record without whole-number
// "level", "RaceIndex" and "EggIndex", with a negative one, with an egg index
// outside its race, or without text "name" and "userId" is skipped (logged);
// a race index past the last race means the last race; a reply that is not
// JSON, not the expected shape, or too large counts as a failed request
// (logged) and changes nothing. Names are cut to 24 whole characters
// (DisplayName); pictures are asked for only for ids that may stand in an
// address (OnlineAddress::IsSafeId).
//
// It tells the fight its CurrentOpponent through core's OpponentFacts, and
// takes the next opponent from the queue when a new match wants one
// (OpponentFacts::MatchOpponentWanted), as the versus screen would.
//
// Main thread only.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "opponents/OpponentContent.h"
#include "opponents/OpponentHolder.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

namespace kav {

struct GameBackendResponse;
struct RandomUsersResponse;

class OpponentManager : public Behaviour {
public:
    /// Size the queue is filled towards; also the request limit.
    static constexpr int NumberOfOpponentsToKeep = 20;
    static constexpr const char* GET_PLAYERS_EVENT = "GetPlayers";
    /// The profile shown when the queue is empty (and the only placeholder
    /// when there are no local names).
    static constexpr const char* EMPTY_QUEUE_NAME = "Kavronaer";
    /// Backend records below this index ask for their picture at once ...
    static constexpr int PICTURES_AT_ONCE = 10;
    /// ... record i from there on after i times this many seconds.
    static constexpr float PICTURE_DELAY_PER_RECORD = 0.3f;
    /// Seconds between random users once the queue holds more than
    /// KESTO_SPACED_ABOVE profiles.
    static constexpr float KESTO_SPACING_SECONDS = 0.5f;
    static constexpr std::size_t KESTO_SPACED_ABOVE = 5;
    /// A selected opponent goes back to the end of a queue of at most this many.
    static constexpr std::size_t REQUEUE_UP_TO = 11;
    /// A selection leaving at most this many profiles asks the backend for more.
    static constexpr std::size_t REFILL_AT = 6;
    /// A backend reply leaving at most this many profiles asks for random users.
    static constexpr std::size_t KESTO_BELOW_OR_AT = 17;
    /// Largest reply read, bytes.
    static constexpr std::size_t MAX_REPLY_BYTES = 256 * 1024;

    /// The content file is read at Awake (assets/opponents.json); a test
    /// hands its own content.
    OpponentManager() = default;
    explicit OpponentManager(OpponentContentData content);

    // ---- content ----
    std::vector<std::string> LocalOpponentNames;
    /// Texture names of the pictures for opponents without an online one;
    /// the endless mode shows the one at OpponentContent::ENDLESS_ICON_INDEX.
    std::vector<std::string> OfflineOpponentIcons;
    std::vector<std::string> contentProblems;

    // ---- state ----
    std::vector<std::shared_ptr<OpponentHolder>> OpponentList;
    bool LocalsAreInside = true;
    int lastIndex = 0;
    bool UpdateInProgress = false;

    const std::shared_ptr<OpponentHolder>& CurrentOpponent() const { return currentOpponent_; }
    /// Makes `opponent` the one of the fight and tells the fight (null is ignored).
    void SetCurrentOpponent(std::shared_ptr<OpponentHolder> opponent);

    /// Takes the next opponent from the front of the queue (see the header).
    void SelectRandomOpponent();
    /// The next profile in turn, for display only; a new "Kavronaer" when
    /// the queue is empty. Does not change the queue.
    std::shared_ptr<OpponentHolder> GetPlayerToShowOnly();
    /// Makes `opponent` CurrentOpponent and takes it out of the queue.
    void SetOpponent(std::shared_ptr<OpponentHolder> opponent);
    /// Sends "GetPlayers" unless a request is under way.
    void StartOpponentPull();
    /// Asks the random-user service for NumberOfOpponentsToKeep users.
    void PullFromKestoDirectly();
    /// Asks the random-user service for `count` users.
    void GetPlayerListFromKesto(int count);
    /// Waits `delay` seconds of game time, then fetches `profile`'s picture.
    Routine GetImageWithDelay(std::shared_ptr<OpponentHolder> profile, std::string id, float delay);
    /// Shuffles in place: each position swaps with a random one at or after it.
    static void Shuffle(std::vector<std::shared_ptr<OpponentHolder>>& list);

    /// "minLevel" and "maxLevel" of "GetPlayers" for player level `level`.
    static int GetPlayersMinLevel(int level);
    static int GetPlayersMaxLevel(int level);

    /// Nothing is under way: no backend or random-user request, no random
    /// users still joining, no picture waiting or downloading.
    bool Settled() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleGetPlayers(const GameBackendResponse& response);
    bool AddBackendPlayers(const GameBackendResponse& response);
    void HandleKesto(const RandomUsersResponse& response);
    Routine AddKestoUsers(std::vector<nlohmann::json> users);
    void RemovePlaceholders();
    void FetchPicture(const std::shared_ptr<OpponentHolder>& profile, const std::string& id);
    void PublishCurrent();
    bool IsOwnId(const std::string& id) const;

    std::shared_ptr<OpponentHolder> currentOpponent_;
    OpponentContentData content_;
    bool hasOwnContent_ = false;
    bool subscribed_ = false;
    int kestoRequests_ = 0;
    int kestoJoining_ = 0;
    int picturesWaiting_ = 0;
    /// Replies and pictures check it: the manager may be gone when they come.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kav
