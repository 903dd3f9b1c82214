/*
 * Keeps gold, energy and the chosen egg in the encrypted store, signs the device in at the backend
 * and heats the chosen egg when a match starts. Setters write first and raise their event last, so
 * a listener that reads back gets the new value. The chosen egg comes from a per-process cache or,
 * failing that, from its stored race and egg positions. Start subscribes to matches and schedules
 * the sign-in; the first success hooks profile reports to level, social and egg changes, and
 * OnDestroy removes those subscriptions.
 */
#include "core/UserManager.h"

#include "core/EggTypeManager.h"
#include "core/FightFacts.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/GameBackend.h"

namespace kav {

GameEvent UserManager::GoldCountChanged;
GameEvent UserManager::EnergyChanged;
GameEvent UserManager::ChoosenEggChanged;
GameEvent UserManager::BackendSignedIn;
GameEvent UserManager::BackendSignInFailed;

namespace {

constexpr const char* GOLD_KEY = "Gold";
constexpr const char* ENERGY_KEY = "Energy";
constexpr const char* RACE_KEY = "SRaceI";
constexpr const char* EGG_KEY = "SEggI";

// The egg chosen in this process, with the catalogue it belongs to: when that
// catalogue is gone the pointer is never used.
struct ChosenEgg {
    EggGuyData* egg = nullptr;
    Ref<EggTypeManager> catalogue;

    EggGuyData* get() const { return catalogue && egg ? egg : nullptr; }
};

ChosenEgg& Chosen() {
    static ChosenEgg chosen;
    return chosen;
}

}  // namespace

std::int32_t UserManager::GoldCount() { return Prefs::Encrypted().GetInt(GOLD_KEY, StartingGoldCount); }

void UserManager::SetGoldCount(std::int32_t gold) {
    Prefs::Encrypted().SetInt(GOLD_KEY, gold);
    GoldCountChanged.Raise();
}

std::int32_t UserManager::EnergyCount() { return Prefs::Encrypted().GetInt(ENERGY_KEY, StartingEnergyCount); }

void UserManager::SetEnergyCount(std::int32_t energy) {
    Prefs::Encrypted().SetInt(ENERGY_KEY, energy);
    EnergyChanged.Raise();
}

EggGuyData* UserManager::ChoosenEggGuy() {
    // SetChoosenEggGuy is what fills this cache; until it has, each call works the egg out again
    // from the stored positions.
    if (EggGuyData* egg = Chosen().get()) return egg;
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue || catalogue->EggRace.empty()) {
        Log::Error("ChoosenEggGuy: there is no catalogue");
        return nullptr;
    }
    const std::int32_t r = Prefs::Encrypted().GetInt(RACE_KEY, 0);
    const std::int32_t i = Prefs::Encrypted().GetInt(EGG_KEY, 0);
    // The stored positions were written from a real egg, but a damaged store
    // or a catalogue that lost eggs must not read outside the lists.
    if (r < 0 || r >= static_cast<std::int32_t>(catalogue->EggRace.size()) || i < 0 ||
        i >= static_cast<std::int32_t>(catalogue->EggRace[static_cast<std::size_t>(r)].GuyList.size())) {
        Log::Warn("ChoosenEggGuy: stored egg {}-{} does not exist; using the first egg", r, i);
        return &catalogue->EggRace.front().GuyList.front();
    }
    return &catalogue->EggRace[static_cast<std::size_t>(r)].GuyList[static_cast<std::size_t>(i)];
}

void UserManager::SetChoosenEggGuy(EggGuyData* egg) {
    if (!egg || !egg->Race) {
        Log::Error("ChoosenEggGuy: no egg given");
        return;
    }
    // Choosing the egg already in use writes nothing and raises nothing, so no needless profile
    // report goes out.
    if (egg == ChoosenEggGuy()) return;
    // The cache is replaced before the event below, because UpdateFullData listens to it and asks
    // ChoosenEggGuy for the egg to report.
    Chosen() = {egg, Ref<EggTypeManager>(EggTypeManager::TryInstance())};
    Prefs::Encrypted().SetInt(RACE_KEY, egg->Race->Index);
    Prefs::Encrypted().SetInt(EGG_KEY, egg->indexInRace);
    egg->Race->SetLastChoosenGuyIndex(egg->indexInRace);
    ChoosenEggChanged.Raise();
}

void UserManager::ForgetChosenEggForTests() { Chosen() = {}; }

void UserManager::Start() {
    FightFacts::GameStarted.Subscribe(this, &UserManager::HandleGameStarted);
    listensToMatches_ = true;
    Invoke("Authenticate", AUTHENTICATION_DELAY, [this] { Authenticate(); });
}

// The game's manager lives as long as the process; a test's does not, and
// must not leave handlers behind.
void UserManager::OnDestroy() {
    *alive_ = false;
    if (listensToMatches_) FightFacts::GameStarted.Unsubscribe(this, &UserManager::HandleGameStarted);
    listensToMatches_ = false;
    if (profileHooks_) {
        PlayerLevel::LevelChanged.Unsubscribe(this, &UserManager::UpdateFullData);
        SocialIdentity::FacebookInfoReceived.Unsubscribe(this, &UserManager::UpdateFullData);
        ChoosenEggChanged.Unsubscribe(this, &UserManager::UpdateFullData);
    }
    profileHooks_ = false;
}

void UserManager::Authenticate() {
    std::weak_ptr<bool> alive = alive_;
    GameBackend::Current().DeviceAuthentication([this, alive](const GameBackendResponse& response) {
        // The answer may come after this manager has gone. A failed lock means the flag was freed
        // with its owner; a false flag means OnDestroy has run although the flag still exists.
        // Either way the response is ignored.
        if (auto a = alive.lock(); a && *a) HandleAuthentication(response);
    });
}

void UserManager::HandleAuthentication(const GameBackendResponse& response) {
    if (response.hasErrors) {
        if (!GameBackend::Current().IsConfigured()) Log::Info("Playing offline: no backend address is set");
        else Log::Warn("Device authentication failed: {}", response.errors);
        // Raised for a missing address and for a failed request alike; only the log tells the two
        // apart.
        BackendSignInFailed.Raise();
        return;
    }
    BackendSignedIn.Raise();
    // A later successful sign-in still raises BackendSignedIn but must not subscribe again, or
    // each change would be reported twice.
    if (profileHooks_) return;
    profileHooks_ = true;
    PlayerLevel::LevelChanged.Subscribe(this, &UserManager::UpdateFullData);
    SocialIdentity::FacebookInfoReceived.Subscribe(this, &UserManager::UpdateFullData);
    ChoosenEggChanged.Subscribe(this, &UserManager::UpdateFullData);
    // A profile parsed before the sign-in raised its event while nothing here was listening, so
    // its report is sent now.
    if (SocialIdentity::FacebookInfoReceiveComplete) UpdateFullData();
}

void UserManager::UpdateFullData() {
    EggGuyData* egg = ChoosenEggGuy();
    GameBackendEvent event;
    event.eventKey = USER_DATA_EVENT;
    event.Set("userId", SocialIdentity::ID)
        .Set("name", SocialIdentity::FullName)
        .Set("level", std::int64_t{PlayerLevel::Current()})
        .Set("RaceIndex", std::int64_t{egg && egg->Race ? egg->Race->Index : 0})
        .Set("EggIndex", std::int64_t{egg ? egg->indexInRace : 0});
    Log::Info("{}", event.ToText());
    // The handler captures nothing, so it can run even after this manager is destroyed.
    GameBackend::Current().LogEvent(event, [](const GameBackendResponse& response) {
        if (response.hasErrors) Log::Warn("UpdateFullData error:{}", response.text);
    });
}

void UserManager::HandleGameStarted() {
    // A two-player match tires no egg: it is not the player's own fight.
    if (FightFacts::TutorialInAction || FightFacts::TwoPlayerMatch) return;
    EggGuyData* egg = ChoosenEggGuy();
    if (!egg) return;
    // Adds one match's worth of heat on top of what the egg has at this moment.
    egg->SetCurrentHeat(egg->CurrentHeat() + egg->HeatPerEnergy);
}

}  // namespace kav
