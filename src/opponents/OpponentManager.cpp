/*
 * Keeps a queue of opponents and publishes the current one through OpponentFacts. Awake fills the
 * queue with placeholders and subscribes to sign-in and match events. A successful sign-in or a
 * short queue asks the backend for players, and a failed sign-in or too few players leads to the
 * random-user service. Replies arrive later through callbacks that test alive_ before touching the
 * manager. Counters track requests, joining users and pictures, and Settled reads them.
 */
#include "opponents/OpponentManager.h"

#include <algorithm>
#include <limits>

#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/OpponentFacts.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "core/UserManager.h"
#include "opponents/DisplayName.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/engine/Random.h"
#include "platform/sdk/GameBackend.h"
#include "platform/sdk/OnlineAddress.h"
#include "platform/sdk/RandomUserService.h"

namespace kav {

namespace {

// The largest level a record may carry (the backend refuses more).
constexpr std::int64_t MAX_RECORD_LEVEL = 100000;

const Json::Limits REPLY_LIMITS{.maxDepth = 8, .maxBytes = OpponentManager::MAX_REPLY_BYTES};

// A whole number of the record, or why not.
bool WholeField(const nlohmann::json& record, const char* key, std::int64_t& out, std::string& why) {
    // contains() must come first, because operator[] on a const object requires the key to exist.
    if (!record.contains(key) || !record[key].is_number_integer()) {
        why = std::string("\"") + key + "\" is missing or not a whole number";
        return false;
    }
    // An unsigned value above INT64_MAX would turn negative in the conversion, so it is held at
    // INT64_MAX. As a level it is then refused as too large, and as a race index it means the last
    // race.
    out = record[key].is_number_unsigned() && record[key].get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)
              ? INT64_MAX
              : record[key].get<std::int64_t>();
    return true;
}

bool TextField(const nlohmann::json& record, const char* key, std::string& out, std::string& why) {
    if (!record.contains(key) || !record[key].is_string()) {
        why = std::string("\"") + key + "\" is missing or not a text";
        return false;
    }
    out = record[key].get<std::string>();
    return true;
}

// egg points into the catalogue's own GuyList and is not owned here, so it is valid as long as
// that list is not rebuilt.
struct PlayerRecord {
    std::string name, userId;
    int level = 0;
    EggGuyData* egg = nullptr;
};

// One "Players" record checked against the catalogue; false (with why) for
// one the pool cannot use.
bool ReadPlayerRecord(const nlohmann::json& record, PlayerRecord& out, std::string& why) {
    if (!record.is_object()) {
        why = "it is not an object";
        return false;
    }
    std::int64_t level = 0, race = 0, egg = 0;
    // The chain stops at the first field that fails, so `why` names that one.
    if (!TextField(record, "name", out.name, why) || !TextField(record, "userId", out.userId, why) ||
        !WholeField(record, "level", level, why) || !WholeField(record, "RaceIndex", race, why) ||
        !WholeField(record, "EggIndex", egg, why))
        return false;
    if (level < 0 || level > MAX_RECORD_LEVEL) {
        why = "level " + std::to_string(level) + " is out of range";
        return false;
    }
    // Must come before the casts to unsigned types below, where -1 would become a huge index.
    if (race < 0 || egg < 0) {
        why = "a negative race or egg index";
        return false;
    }
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue || catalogue->EggRace.empty()) {
        why = "there is no catalogue";
        return false;
    }
    // An index past the last race means the last race.
    const std::size_t r = std::min(static_cast<std::size_t>(race), catalogue->EggRace.size() - 1);
    // With 4 races, race 9 becomes r = 3, and the egg index is then checked against race 3. The
    // egg is not clamped: one past the list rejects the record.
    EggRaceData& raceData = catalogue->EggRace[r];
    if (static_cast<std::uint64_t>(egg) >= raceData.GuyList.size()) {
        why = "egg " + std::to_string(egg) + " is not in race " + std::to_string(r);
        return false;
    }
    out.level = static_cast<int>(level);
    out.egg = &raceData.GuyList[static_cast<std::size_t>(egg)];
    out.name = DisplayName::Clean(out.name);
    return true;
}

}  // namespace

// Content given here is used as it is, and Awake then reads no file.
OpponentManager::OpponentManager(OpponentContentData content) : content_(std::move(content)), hasOwnContent_(true) {}

// Order matters: icons are registered before profiles refer to them, the queue is filled before
// its front becomes current, and events are subscribed last, so a handler finds the manager ready.
void OpponentManager::Awake() {
    if (!hasOwnContent_) content_ = OpponentContent::ReadFile(OpponentContent::DefaultPath());
    OpponentContent::RegisterIcons(content_);
    AvatarArt::RegisterDefault();
    LocalOpponentNames = content_.LocalOpponentNames;
    OfflineOpponentIcons.clear();
    for (const OpponentIconContent& icon : content_.OfflineOpponentIcons) OfflineOpponentIcons.push_back(icon.name);
    contentProblems = content_.problems;

    // An empty list of names still starts with one opponent to meet.
    const std::vector<std::string> names =
        LocalOpponentNames.empty() ? std::vector<std::string>{EMPTY_QUEUE_NAME} : LocalOpponentNames;
    for (const std::string& name : names) {
        auto profile = OpponentHolder::NameOnly(name, OfflineOpponentIcons);
        profile->isLocalPlaceholder = true;
        OpponentList.push_back(std::move(profile));
    }
    // Content from the constructor has not been through the Reader's topping up, so the list may
    // be too short for this index.
    if (OfflineOpponentIcons.size() > static_cast<std::size_t>(OpponentContent::ENDLESS_ICON_INDEX))
        OpponentFacts::EndlessProfilePic = OfflineOpponentIcons[OpponentContent::ENDLESS_ICON_INDEX];
    // The list has at least one entry here, since an empty name list was replaced above. The front
    // profile becomes current and also stays in the queue.
    SetCurrentOpponent(OpponentList.front());

    UserManager::BackendSignedIn.Subscribe(this, &OpponentManager::StartOpponentPull);
    UserManager::BackendSignInFailed.Subscribe(this, &OpponentManager::PullFromKestoDirectly);
    OpponentFacts::MatchOpponentWanted.Subscribe(this, &OpponentManager::SelectRandomOpponent);
    subscribed_ = true;
}

// Clearing the flag makes callbacks still in flight return without using this object.
// Unsubscribing depends on subscribed_, so a manager that was not awake, or a second call, removes
// nothing.
void OpponentManager::OnDestroy() {
    *alive_ = false;
    if (subscribed_) {
        UserManager::BackendSignedIn.Unsubscribe(this, &OpponentManager::StartOpponentPull);
        UserManager::BackendSignInFailed.Unsubscribe(this, &OpponentManager::PullFromKestoDirectly);
        OpponentFacts::MatchOpponentWanted.Unsubscribe(this, &OpponentManager::SelectRandomOpponent);
    }
    subscribed_ = false;
    OpponentFacts::Forget();
}

void OpponentManager::SetCurrentOpponent(std::shared_ptr<OpponentHolder> opponent) {
    // Ignoring null keeps currentOpponent_ set once it has been set, which PublishCurrent relies
    // on when it dereferences it.
    if (!opponent) return;
    currentOpponent_ = std::move(opponent);
    PublishCurrent();
}

// Call it again when a published field of the current profile changes, as FetchPicture does for a
// new picture.
void OpponentManager::PublishCurrent() {
    const OpponentHolder& o = *currentOpponent_;
    OpponentFacts::Choose(o.OpponentEggGuy, o.Difficulty, o.FirstName(), o.ProfilePic);
}

bool OpponentManager::IsOwnId(const std::string& id) const {
    // An own id that is not known yet (empty) matches nobody.
    return !SocialIdentity::ID.empty() && id == SocialIdentity::ID;
}

// Takes the front of the queue; the random order comes from Shuffle and the order of replies. With
// an empty queue the current opponent stays and a pull is started.
void OpponentManager::SelectRandomOpponent() {
    if (!OpponentList.empty() && OpponentList.front()) {
        // Copied before erase(), which destroys the pointer held in the list.
        std::shared_ptr<OpponentHolder> next = OpponentList.front();
        OpponentList.erase(OpponentList.begin());
        SetCurrentOpponent(next);
        // The size is taken after the removal. In a short queue the chosen opponent goes to the
        // back and can be met again; in a longer one it leaves. The refill test below counts it if
        // it went back.
        if (OpponentList.size() <= REQUEUE_UP_TO) OpponentList.push_back(next);
        if (OpponentList.size() > REFILL_AT) return;
    }
    StartOpponentPull();
}

// Walks round the queue without changing it or the current opponent. The modulo uses the present
// size, so an index left from a longer list still lands inside: lastIndex 7 with 3 entries gives 8
// % 3 = 2.
std::shared_ptr<OpponentHolder> OpponentManager::GetPlayerToShowOnly() {
    if (OpponentList.empty()) return OpponentHolder::NameOnly(EMPTY_QUEUE_NAME, OfflineOpponentIcons);
    lastIndex = (lastIndex + 1) % static_cast<int>(OpponentList.size());
    return OpponentList[static_cast<std::size_t>(lastIndex)];
}

void OpponentManager::SetOpponent(std::shared_ptr<OpponentHolder> opponent) {
    if (!opponent) return;
    // Compares pointers, not names or ids, so another profile of the same player stays queued.
    // Removing it keeps the next draw from picking the same object again.
    if (auto it = std::find(OpponentList.begin(), OpponentList.end(), opponent); it != OpponentList.end())
        OpponentList.erase(it);
    SetCurrentOpponent(std::move(opponent));
}

int OpponentManager::GetPlayersMinLevel(int level) { return std::max(10, level - 20); }

int OpponentManager::GetPlayersMaxLevel(int level) { return std::clamp(level * 2, 5, 20); }

void OpponentManager::StartOpponentPull() {
    if (UpdateInProgress) return;
    // Set before the request is sent, so a callback that ran at once could still clear it in
    // HandleGetPlayers. Until then further pulls are ignored.
    UpdateInProgress = true;
    const int level = PlayerLevel::Current();
    GameBackendEvent request;
    request.eventKey = GET_PLAYERS_EVENT;
    request.Set("minLevel", std::int64_t{GetPlayersMinLevel(level)})
        .Set("maxLevel", std::int64_t{GetPlayersMaxLevel(level)})
        .Set("limit", std::int64_t{NumberOfOpponentsToKeep});
    // The weak pointer also covers a manager destroyed without OnDestroy: lock() then gives null
    // and `this` is not touched.
    std::weak_ptr<bool> alive = alive_;
    GameBackend::Current().LogEvent(request, [this, alive](const GameBackendResponse& response) {
        if (auto a = alive.lock(); a && *a) HandleGetPlayers(response);
    });
}

// An error or unreadable reply does not end the pull: the queue size decides on the fallback
// either way. It is measured after the new players joined, so the fallback asks just for the
// difference to NumberOfOpponentsToKeep.
void OpponentManager::HandleGetPlayers(const GameBackendResponse& response) {
    if (response.hasErrors) Log::Warn("GetPlayerListFromParse errors: {}", Log::Quoted(response.errors));
    else AddBackendPlayers(response);
    if (OpponentList.size() <= KESTO_BELOW_OR_AT)
        GetPlayerListFromKesto(NumberOfOpponentsToKeep - static_cast<int>(OpponentList.size()));
    // Cleared last, after a fallback request has been counted, so Settled cannot report true
    // between the two.
    UpdateInProgress = false;
}

// Returns false, with the queue unchanged, when the reply has no list. An empty list is a valid
// reply and still removes the placeholders.
bool OpponentManager::AddBackendPlayers(const GameBackendResponse& response) {
    Json::Parsed parsed = Json::Parse(response.text, REPLY_LIMITS);
    const nlohmann::json* players = nullptr;
    // Each contains() guards the operator[] after it, which on a non-const object would insert a
    // missing key. `players` points into `parsed`, so `parsed` has to outlive the loop.
    if (parsed.ok() && parsed.value.is_object() && parsed.value.contains("scriptData") &&
        parsed.value["scriptData"].is_object() && parsed.value["scriptData"].contains("Players") &&
        parsed.value["scriptData"]["Players"].is_array())
        players = &parsed.value["scriptData"]["Players"];
    if (!players) {
        Log::Warn("GetPlayerListFromParse errors: the reply has no list of players ({})",
                  parsed.ok() ? "another shape" : parsed.error);
        return false;
    }
    for (std::size_t i = 0; i < players->size(); ++i) {
        PlayerRecord record;
        std::string why;
        if (!ReadPlayerRecord((*players)[i], record, why)) {
            Log::Warn("GetPlayers: record {} is skipped: {}", i, why);
            continue;
        }
        if (IsOwnId(record.userId)) continue;
        auto profile = OpponentHolder::Full(record.name, record.level, record.egg, record.userId);
        const int index = static_cast<int>(i);
        // The first PICTURES_AT_ONCE positions load now, and later ones wait in proportion to
        // their position, which spreads the requests. Skipped records count in the position as
        // well. The profile is moved into the list afterwards, because both calls still need it.
        if (index < PICTURES_AT_ONCE) FetchPicture(profile, record.userId);
        else StartCoroutine(GetImageWithDelay(profile, record.userId, static_cast<float>(index) * PICTURE_DELAY_PER_RECORD));
        OpponentList.push_back(std::move(profile));
    }
    RemovePlaceholders();
    Shuffle(OpponentList);
    return true;
}

// Works once, on the first usable online reply. A removed placeholder that is the current opponent
// lives on through currentOpponent_.
void OpponentManager::RemovePlaceholders() {
    if (!LocalsAreInside) return;
    LocalsAreInside = false;
    std::erase_if(OpponentList, [](const std::shared_ptr<OpponentHolder>& p) { return !p || p->isLocalPlaceholder; });
}

void OpponentManager::Shuffle(std::vector<std::shared_ptr<OpponentHolder>>& list) {
    const int n = static_cast<int>(list.size());
    // Each place is swapped with a random one from i to n - 1, so earlier places are settled and
    // each order is equally likely, given an even draw. An empty list runs no step.
    for (int i = 0; i < n; ++i) std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(Random::Range(i, n))]);
}

// Runs without the UpdateInProgress guard, so it can overlap with a backend pull.
void OpponentManager::PullFromKestoDirectly() { GetPlayerListFromKesto(NumberOfOpponentsToKeep); }

void OpponentManager::GetPlayerListFromKesto(int count) {
    Log::Info("Fallback to Kesto Opponents");
    ++kestoRequests_;
    std::weak_ptr<bool> alive = alive_;
    RandomUserService::Current().GetRandomUsers(count, [this, alive](const RandomUsersResponse& response) {
        if (auto a = alive.lock(); !a || !*a) return;
        // Lowered before HandleKesto, which may start AddKestoUsers; that coroutine has its own
        // counter.
        --kestoRequests_;
        HandleKesto(response);
    });
}

void OpponentManager::HandleKesto(const RandomUsersResponse& response) {
    if (response.hasErrors) {
        Log::Warn("Problem getting random playerlist {}", Log::Quoted(response.error));
        return;
    }
    Json::Parsed parsed = Json::Parse(response.text, REPLY_LIMITS);
    if (!parsed.ok() || !parsed.value.is_array()) {
        Log::Warn("Problem getting random playerlist {}", parsed.ok() ? "the reply is not a list" : parsed.error);
        return;
    }
    // Done after the reply proved to be a list, so a failed request leaves the placeholders in
    // place to play against.
    RemovePlaceholders();
    // Copied out of `parsed`, which ends with this function while the coroutine may still be
    // waiting.
    std::vector<nlohmann::json> users(parsed.value.begin(), parsed.value.end());
    StartCoroutine(AddKestoUsers(std::move(users)));
}

// Takes the users by value so that they live in the coroutine frame, and the reference to one user
// stays valid across the wait. Skipped entries use continue and not co_return, so kestoJoining_ is
// lowered at the end.
Routine OpponentManager::AddKestoUsers(std::vector<nlohmann::json> users) {
    ++kestoJoining_;
    for (std::size_t i = 0; i < users.size(); ++i) {
        const nlohmann::json& user = users[i];
        if (!user.is_object()) {
            Log::Warn("Random users: entry {} is skipped: it is not an object", i);
            continue;
        }
        const std::string id = user.contains("userId") && user["userId"].is_string() ? user["userId"].get<std::string>() : "";
        if (IsOwnId(id)) continue;
        const std::string name =
            user.contains("userName") && user["userName"].is_string() ? DisplayName::Clean(user["userName"].get<std::string>()) : "";
        auto profile = OpponentHolder::NameOnly(name, OfflineOpponentIcons);
        profile->FacebookID = id;
        FetchPicture(profile, id);
        OpponentList.push_back(std::move(profile));
        // The first users join without a pause, so a short queue fills quickly. Beyond
        // KESTO_SPACED_ABOVE entries the rest are spaced out, with no wait after the last.
        if (OpponentList.size() > KESTO_SPACED_ABOVE && i + 1 < users.size()) co_await Wait(KESTO_SPACING_SECONDS);
    }
    --kestoJoining_;
}

// The arguments are taken by value because the caller's variables are gone after the wait. The
// shared pointer also keeps the profile alive until then.
Routine OpponentManager::GetImageWithDelay(std::shared_ptr<OpponentHolder> profile, std::string id, float delay) {
    ++picturesWaiting_;
    co_await Wait(delay);
    // FetchPicture may raise the counter again straight away, with no suspension between, so
    // Settled does not see a false zero.
    --picturesWaiting_;
    FetchPicture(profile, id);
}

void OpponentManager::FetchPicture(const std::shared_ptr<OpponentHolder>& profile, const std::string& id) {
    // The id becomes part of a web address, so an unsuitable one stops here and the profile keeps
    // its present picture. An empty id is normal for random users without one and is not logged.
    if (!OnlineAddress::IsSafeId(id)) {
        if (!id.empty()) Log::Warn("No picture is fetched for {}: its id may not stand in an address", Log::Quoted(id));
        return;
    }
    ++picturesWaiting_;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<OpponentHolder> weak = profile;
    OpponentHolder::GetPicture(profile, id, [this, alive, weak](bool changed) {
        if (auto a = alive.lock(); !a || !*a) return;
        --picturesWaiting_;
        // Other profiles show their new picture when they are chosen; just the current one has to
        // be published again. The null test on currentOpponent_ is needed because an expired weak
        // pointer also locks to null and would compare equal.
        if (changed && currentOpponent_ && weak.lock() == currentOpponent_) PublishCurrent();
    });
}

// True when no pull, fallback request, joining coroutine or picture is pending. It says nothing
// about whether they succeeded.
bool OpponentManager::Settled() const {
    return !UpdateInProgress && kestoRequests_ == 0 && kestoJoining_ == 0 && picturesWaiting_ == 0;
}

}  // namespace kav
