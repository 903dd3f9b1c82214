#pragma once
// PushManager: the reminders shown while the player is away, and the
// come-back reward.
//
// Each time the application goes to the background (on the desktop: the
// window minimised or hidden, or the game quit) the reminders are planned
// afresh, in this order:
//   1. the egg-ready reminder: the last bought egg of the catalogue whose heat
//      is exactly 1.0, at now + its race's MinutesNeededForFullFill;
//   2. the daily-missions reminder, at the next daily renewal (17:00), when
//      the first objective slot is empty or holds the finished-daily placeholder;
//   3. the endless reminder, one day after the last paid endless run, while
//      endless mode is not free;
//   4. the come-back reminder in COME_BACK_DAYS days, until the come-back
//      reward has been paid; that moment is kept as "ComePushDate".
// Everything planned is saved before the game is left. Coming back withdraws
// the reminders; a second report of the same trip away (a quit while
// minimised) plans nothing more. A reminder less than MIN_SECONDS_AHEAD in the future is
// dropped, and a kind's rotation counter moves only when its reminder is
// planned, so the next one of that kind shows the next text.
//
// The come-back reward: on every load of the main menu, once "ComePushDate"
// has passed and "ComeBSent" is not stored, COME_BACK_GOLD is paid and
// "ComeBSent" stored, once per installation.
//
// A long-lived manager (one instance, on the managers object). Reminders go
// to LocalNotifications::Current(), which it pumps every frame. Moments are
// local wall-clock times (GameClock). Main thread only.

#include <cstdint>
#include <string>

#include "core/GameClock.h"
#include "platform/engine/Behaviour.h"

namespace kav {

class EggGuyData;

class PushManager : public Behaviour {
public:
    static constexpr int MIN_SECONDS_AHEAD = 180;
    static constexpr int ROTATION = 6;
    static constexpr int COME_BACK_DAYS = 7;
    static constexpr int COME_BACK_GOLD = 10000;
    static constexpr int ENDLESS_WAIT_DAYS = 1;

    static constexpr const char* EGG_READY_KEY = "eggReadyPush";
    static constexpr const char* DAILY_KEY = "dailyMissionPush";
    static constexpr const char* ENDLESS_KEY = "endlessPush";
    static constexpr const char* COME_BACK_KEY = "ComeBackPush";
    /// Rotation counters (encrypted integers, absent = 0).
    static constexpr const char* EGG_COUNTER_KEY = "LastEggP";
    static constexpr const char* DAILY_COUNTER_KEY = "LastDailyP";
    static constexpr const char* ENDLESS_COUNTER_KEY = "endlessPush";
    /// Encrypted int64, date ticks of the planned come-back moment.
    static constexpr const char* COME_BACK_DATE_KEY = "ComePushDate";
    /// Encrypted bool, stored once the come-back reward is paid.
    static constexpr const char* COME_BACK_SENT_KEY = "ComeBSent";

    static PushManager* Instance();

    /// Hands one reminder to the notification service; false (and nothing
    /// planned) when `pushTime` is less than MIN_SECONDS_AHEAD from now.
    bool SetLocalPush(const std::string& body, GameClock::DateTime pushTime);
    /// Withdraws every pending reminder; logs "Clearing notifications".
    void ClearNotifications();

    /// Plans every reminder, as on going to the background.
    void PlanReminders();
    void CheckForHeatedEggsPush();
    void CheckForDailyPush();
    void CheckForComeBackPush();
    void SetEggCoolPush(const EggGuyData& eggToCool);
    void SetNewDailyMissionPush(GameClock::DateTime dateToFire);
    void SetEndlessPush(GameClock::DateTime dateToFire);

    /// Pays the come-back reward when it is due (see above).
    void CheckComeBackReward();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

public:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    /// Plans the reminders once per trip away (see OnApplicationPause).
    void LeaveGame();
    void OnSceneLoaded(std::string sceneName);
    /// The text of a rotating kind: key prefix + (counter mod ROTATION). The
    /// counter is written only by AdvanceRotation.
    static int RotationOf(const char* counterKey);
    static void AdvanceRotation(const char* counterKey, int used);

    bool subscribed_ = false;
    /// The game has gone to the background and not come back yet.
    bool away_ = false;
};

}  // namespace kav
