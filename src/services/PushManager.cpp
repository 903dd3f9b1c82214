#include "services/PushManager.h"

#include <vector>

#include "core/EggGuyData.h"
#include "core/EggRaceData.h"
#include "core/EggTypeManager.h"
#include "core/Localization.h"
#include "core/RaceTypes.h"
#include "core/UserManager.h"
#include "menus/MainMenuHandler.h"
#include "objectives/ObjManager.h"
#include "platform/base/Log.h"
#include "platform/base/Saturating.h"
#include "platform/base/TimeZone.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Singleton.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/LocalNotifications.h"

namespace kav {

namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86'400;

/// The UTC instant at which the local wall clock reads `local`. In the hour a
/// clock is set back that reading happens twice: the later one is taken;
/// a reading skipped when it is set forward maps to the hour after.
WallClock::Instant InstantOfLocal(GameClock::DateTime local) {
    const std::int64_t localSeconds = (local.ticks - GameClock::UNIX_EPOCH_TICKS) / GameClock::TICKS_PER_SECOND;
    const TimeZone& zone = TimeZone::Current();
    const std::int64_t guess = localSeconds - zone.OffsetAt(localSeconds);
    const std::int64_t unixSeconds = localSeconds - zone.OffsetAt(guess);
    return WallClock::Instant{std::chrono::seconds(unixSeconds)};
}

std::string RaceNameOf(const EggGuyData* egg) {
    if (!egg || !egg->Race) return "";
    return Localization::Get(RaceTypeName(egg->Race->RaceType));
}

std::string KeyWithNumber(const char* prefix, int n) { return std::string(prefix) + std::to_string(n); }

}  // namespace

PushManager* PushManager::Instance() { return Singleton<PushManager>::Instance(); }

void PushManager::Start() {
    ClearNotifications();
    SceneManager::sceneLoaded.Subscribe(this, &PushManager::OnSceneLoaded);
    subscribed_ = true;
}

void PushManager::OnDestroy() {
    if (subscribed_) SceneManager::sceneLoaded.Unsubscribe(this, &PushManager::OnSceneLoaded);
    subscribed_ = false;
}

void PushManager::Update() { LocalNotifications::Current().Pump(); }

void PushManager::OnApplicationPause(bool paused) {
    if (paused) {
        LeaveGame();
    } else {
        // Back in the game: nothing planned for an absent player may show now.
        away_ = false;
        ClearNotifications();
    }
}

// A desktop player who quits has left the game as surely as one who minimised it.
void PushManager::OnApplicationQuit() { LeaveGame(); }

void PushManager::LeaveGame() {
    // A window closed while minimised, or a quit reported twice, is still the
    // same trip away: planning it again would use up the next texts.
    if (away_) return;
    away_ = true;
    PlanReminders();
}

void PushManager::PlanReminders() {
    ClearNotifications();
    CheckForHeatedEggsPush();
    CheckForDailyPush();
    if (!MainMenuHandler::EndlessIsFree) {
        const std::int64_t last = Prefs::Encrypted().GetLong(MainMenuHandler::LAST_ENDLESS_TIME_KEY, 0);
        // The rebuilt date carries the time helpers' extra hour; the reminder
        // is due a day after the run itself, when endless mode is free again.
        const GameClock::DateTime lastRun = GameClock::GetDateFromEpoch(last).AddSeconds(-3600);
        SetEndlessPush(lastRun.AddSeconds(ENDLESS_WAIT_DAYS * SECONDS_PER_DAY));
    }
    CheckForComeBackPush();
    // The come-back date and the counters must survive a game that is killed
    // while it is away.
    Prefs::Encrypted().Save();
}

void PushManager::CheckForHeatedEggsPush() {
    EggTypeManager* catalogue = EggTypeManager::TryInstance();
    if (!catalogue) return;
    const std::vector<EggGuyData*>& eggs = catalogue->ListOfAllEggsTotal;
    for (auto it = eggs.rbegin(); it != eggs.rend(); ++it) {
        const EggGuyData* egg = *it;
        if (egg && egg->isBought() && egg->CurrentHeat() == 1.0f) {
            SetEggCoolPush(*egg);
            return;
        }
    }
}

void PushManager::SetEggCoolPush(const EggGuyData& eggToCool) {
    if (!eggToCool.Race) {
        Log::Warn("Push: an egg with no race gets no reminder");
        return;
    }
    const int n = RotationOf(EGG_COUNTER_KEY);
    const std::string body = Localization::Format(Localization::Get(KeyWithNumber(EGG_READY_KEY, n)),
                                                  {RaceNameOf(&eggToCool)});
    const std::int64_t seconds = static_cast<std::int64_t>(eggToCool.Race->MinutesNeededForFullFill) * 60;
    if (SetLocalPush(body, GameClock::LocalNow().AddSeconds(seconds))) AdvanceRotation(EGG_COUNTER_KEY, n);
}

void PushManager::CheckForDailyPush() {
    ObjManager* objectives = ObjManager::TryInstance();
    if (!objectives) return;
    const ObjectiveHolder* first = objectives->CurrentObjectiveList[0];
    if (!first || first->Type == ObjectiveHolder::ObjTypes::DailyComplete)
        SetNewDailyMissionPush(objectives->DailyToTime);
}

void PushManager::SetNewDailyMissionPush(GameClock::DateTime dateToFire) {
    const int n = RotationOf(DAILY_COUNTER_KEY);
    if (SetLocalPush(Localization::Get(KeyWithNumber(DAILY_KEY, n)), dateToFire)) AdvanceRotation(DAILY_COUNTER_KEY, n);
}

void PushManager::SetEndlessPush(GameClock::DateTime dateToFire) {
    const int n = RotationOf(ENDLESS_COUNTER_KEY);
    if (SetLocalPush(Localization::Get(KeyWithNumber(ENDLESS_KEY, n)), dateToFire))
        AdvanceRotation(ENDLESS_COUNTER_KEY, n);
}

void PushManager::CheckForComeBackPush() {
    if (Prefs::Encrypted().HasKey(COME_BACK_SENT_KEY)) return;
    const GameClock::DateTime comeBack = GameClock::LocalNow().AddSeconds(COME_BACK_DAYS * SECONDS_PER_DAY);
    const std::string body =
        Localization::Format(Localization::Get(COME_BACK_KEY), {RaceNameOf(UserManager::ChoosenEggGuy())});
    SetLocalPush(body, comeBack);
    Prefs::Encrypted().SetLong(COME_BACK_DATE_KEY, comeBack.ticks);
}

bool PushManager::SetLocalPush(const std::string& body, GameClock::DateTime pushTime) {
    if (pushTime.SecondsSince(GameClock::LocalNow()) < MIN_SECONDS_AHEAD) return false;
    Log::Info("SettingLocalPush {} to: {}", body, pushTime.ToString());
    LocalNotifications::Current().Schedule({body, InstantOfLocal(pushTime), pushTime.ToString()});
    return true;
}

void PushManager::ClearNotifications() {
    Log::Info("Clearing notifications");
    LocalNotifications::Current().ClearAll();
}

void PushManager::OnSceneLoaded(std::string sceneName) {
    if (sceneName == MainMenuHandler::SCENE_NAME) CheckComeBackReward();
}

void PushManager::CheckComeBackReward() {
    EncryptedStore& store = Prefs::Encrypted();
    if (store.HasKey(COME_BACK_SENT_KEY) || !store.HasKey(COME_BACK_DATE_KEY)) return;
    const GameClock::DateTime comeBack{store.GetLong(COME_BACK_DATE_KEY, 0)};
    if (!(comeBack < GameClock::LocalNow())) return;
    store.SetBool(COME_BACK_SENT_KEY, true);
    UserManager::SetGoldCount(SaturatingAdd(UserManager::GoldCount(), COME_BACK_GOLD));
    store.Save();
    Log::Info("Come-back reward: {} gold", COME_BACK_GOLD);
}

int PushManager::RotationOf(const char* counterKey) {
    const int counter = Prefs::Encrypted().GetInt(counterKey, 0);
    return ((counter % ROTATION) + ROTATION) % ROTATION;
}

void PushManager::AdvanceRotation(const char* counterKey, int used) { Prefs::Encrypted().SetInt(counterKey, used + 1); }

}  // namespace kav
