#pragma once
// UserManager: the player's wallet (gold and energy), the egg chosen to fight
// with, the heat a fight costs that egg, and the player's profile record on
// the game's backend.
//
// The balances, the chosen egg and their events are process-wide (static):
// they work before and after the manager exists. Balances live only in the
// encrypted store ("Gold" default 1000, "Energy" default 3): every read goes
// to the store and every write stores the value unchanged — no clamping, no
// flush — then raises the change event. Callers check a balance before they
// charge it; adding is read, add, write, the add saturating (Saturating.h) so
// a full wallet stays full instead of wrapping to a debt:
//     UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), reward));
//
// The manager instance (long-lived, one per process, Singleton<UserManager>)
// does the rest once it starts:
//   - every match start (FightFacts::GameStarted) outside the tutorial adds
//     a fight's heat to the chosen egg;
//   - 0.1 s after starting it signs the device in to the backend
//     (GameBackend::Current()). On failure the errors are logged and
//     BackendSignInFailed is raised (the opponent pool then fetches random
//     opponents directly); on success BackendSignedIn is raised (the pool
//     starts its normal pull) and the profile record is sent whenever the
//     level, the Facebook profile or the chosen egg changes, and at once if
//     the Facebook profile is already there.
//
// Main thread only.

#include <cstdint>

#include "core/GameEventManager.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

namespace kav {

struct EggGuyData;
struct GameBackendResponse;
class EggTypeManager;

class UserManager : public Behaviour {
public:
    static constexpr std::int32_t StartingGoldCount = 1000;
    static constexpr std::int32_t StartingEnergyCount = 3;
    /// Seconds after start before the device signs in.
    static constexpr float AUTHENTICATION_DELAY = 0.1f;
    /// Event key of the profile record.
    static constexpr const char* USER_DATA_EVENT = "UserData";

    static std::int32_t GoldCount();
    static void SetGoldCount(std::int32_t gold);
    static std::int32_t EnergyCount();
    static void SetEnergyCount(std::int32_t energy);

    /// The egg chosen in this process if one was set (and its catalogue still
    /// lives); otherwise egg "SEggI" of the race at catalogue position
    /// "SRaceI", read from the store on every call. A stored position that
    /// names no egg (damaged store, smaller catalogue) gives the first egg of
    /// the first race (logged). Null only without a catalogue.
    static EggGuyData* ChoosenEggGuy();
    /// Nothing when `egg` is the chosen egg already. Otherwise remembers it,
    /// stores "SRaceI" and "SEggI", makes it its race's last chosen egg and
    /// raises ChoosenEggChanged.
    static void SetChoosenEggGuy(EggGuyData* egg);

    /// Raised after every write of the gold balance / the energy balance /
    /// after the chosen egg changes. Process-wide.
    static GameEvent GoldCountChanged;
    static GameEvent EnergyChanged;
    static GameEvent ChoosenEggChanged;
    /// The device sign-in to the backend succeeded / failed.
    static GameEvent BackendSignedIn;
    static GameEvent BackendSignInFailed;

    /// Sends the player's record ("UserData": userId, name, level, RaceIndex,
    /// EggIndex) to the backend; a failure is logged and dropped.
    void UpdateFullData();

    /// Forgets the egg chosen in this process (tests; a new install).
    static void ForgetChosenEggForTests();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Authenticate();
    void HandleAuthentication(const GameBackendResponse& response);
    void HandleGameStarted();

    bool listensToMatches_ = false;
    bool profileHooks_ = false;
    /// Answers of requests sent by this manager check it is still alive.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kav
