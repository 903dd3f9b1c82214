/*
 * Prints a player's objectives by letting the real tracker load them from a copy of the saved
 * state. The copy is made first, then the stored kinds and the daily time are noted, and only then
 * is the tracker created, because it may replace what it cannot use. The results are gathered in
 * one JSON document, which is either dumped as it is or walked to print the text form, so both
 * show the same values.
 */
#include "app/ObjectivesTool.h"

#include <nlohmann/json.hpp>

#include "core/EggTypeManager.h"
#include "core/GameClock.h"
#include "core/GamePlayTime.h"
#include "core/LanguageSetting.h"
#include "core/Localization.h"
#include "core/SavedStateKeys.h"
#include "objectives/ObjManager.h"
#include "platform/base/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Device.h"

namespace kav {

namespace {

using Json = nlohmann::ordered_json;

// As the catalogue tool: the stored values are copied into the in-memory
// store the tracker reads; whatever it writes (a fresh draw) stays there.
bool LoadSavedStateReadOnly(const std::string& dir, std::ostream& err) {
    // Closing the stores first keeps the values copied below, and later writes by the tracker,
    // away from any folder that was open before.
    Prefs::Close();
    if (dir.empty()) return true;
    EncryptedStore disk;
    const bool read = disk.OpenReadOnly(dir);
    if (!read) err << "saved state: " << disk.Problem() << "; shown as a new player's\n";
    // Runs after a failed read too, so whatever entries could be obtained are still used while the
    // false result is passed on to the exit status.
    for (const PrefEntry& entry : disk.Entries()) Prefs::Encrypted().Set(entry.name, entry.value);
    disk.Close();
    return read;
}

// Describes one slot. An empty slot gets only "slot", "stored" and a null "kind", so a reader of
// the result must test the kind before asking for the other fields.
Json SlotJson(const ObjManager& m, int n, bool stored) {
    const ObjectiveHolder* o = m.CurrentObjectiveList[static_cast<std::size_t>(n)];
    Json j;
    j["slot"] = n;
    j["stored"] = stored;
    if (!o) {
        j["kind"] = nullptr;
        return j;
    }
    j["kind"] = ObjectiveHolder::TypeName(o->Type);
    j["group"] = ObjectiveHolder::GroupName(o->ObjectiveType);
    // The finished-daily placeholder has no goal to measure, so its target, progress and reward
    // are given as 0 without asking the tracker.
    const bool placeholder = o->Type == ObjectiveHolder::ObjTypes::DailyComplete;
    j["race"] = RaceTypeName(o->eggRaceValue);
    j["target"] = placeholder ? 0 : m.GetObjectiveFullValue(*o);
    j["progress"] = placeholder ? 0 : m.GetObjectiveCurrentValue(*o);
    j["reward"] = placeholder ? 0 : o->Reward();
    j["rewardType"] = o->RewardType() == ObjectiveHolder::RewardTypes::Energy ? "Energy" : "Gold";
    j["text"] = o->GetFormatedDescription();
    j["levelStarted"] = o->LevelStarted;
    j["startTime"] = o->ObjectiveStartTime;
    return j;
}

}  // namespace

int RunObjectivesTool(const ObjectivesToolOptions& options, std::ostream& out, std::ostream& err) {
    StopSignal::IgnoreFileSizeLimit();
    const bool savedStateRead = LoadSavedStateReadOnly(options.dataDir, err);
    // The kinds as stored, before the tracker draws for slots it cannot load.
    std::array<int, ObjManager::SLOT_COUNT> storedKind{};
    for (int n = 0; n < ObjManager::SLOT_COUNT; ++n) {
        const std::string key = ObjManager::OBJ_TYPE_KEY + std::to_string(n);
        // A missing key is noted as -1, which marks the slot as having no stored kind when it is
        // compared with the loaded objective.
        storedKind[static_cast<std::size_t>(n)] = Prefs::Encrypted().HasKey(key) ? Prefs::Encrypted().GetInt(key, -1) : -1;
    }
    // Read before the tracker exists, since its daily set-up could store a newer time and hide the
    // one from the save folder.
    const std::int64_t givenTicks = Prefs::Encrypted().GetLong(ObjManager::DAILY_GIVEN_TIME_KEY, 0);

    Engine& engine = Engine::Get();
    // The tool can run inside a process whose engine is already up. It starts one only if needed,
    // and remembers that so it shuts down only its own.
    const bool ownEngine = !engine.initialized();
    if (ownEngine) engine.Init({});
    // The language is settled before the objectives are described, because their texts are
    // produced in the current language.
    LanguageSetting::Start(Device::PreferredLanguage());
    GameObject* holder = GameObject::Create("ObjectivesTool");
    holder->AddComponent<EggTypeManager>();
    auto* tracker = holder->AddComponent<ObjManager>();
    for (const std::string& problem : tracker->contentProblems) err << problem << '\n';

    // The ordered JSON type keeps keys in the order they are added, so the order of the
    // assignments below is the order of the output.
    Json all;
    all["level"] = ObjManager::CurrentLevel();
    all["language"] = Localization::LanguageName(Localization::CurrentLanguage());
    all["slots"] = Json::array();
    for (int n = 0; n < ObjManager::SLOT_COUNT; ++n) {
        // A slot whose stored kind could not be used was drawn afresh just now.
        const ObjectiveHolder* o = tracker->CurrentObjectiveList[static_cast<std::size_t>(n)];
        // With 4 stored and an objective of kind 4 loaded, the slot counts as stored. With 4
        // stored and kind 7 loaded, or with nothing loaded, it does not.
        const bool usable = o && storedKind[static_cast<std::size_t>(n)] == static_cast<int>(o->Type);
        all["slots"].push_back(SlotJson(*tracker, n, usable));
    }
    Json counters;
    for (std::string_view name : SavedStateKeys::ObjTypeNames()) {
        auto kind = ObjectiveHolder::TypeFromName(name);
        // The placeholder kind is left out, as it is not something a player makes progress on.
        // Names that match no kind are skipped.
        if (kind && *kind != ObjectiveHolder::ObjTypes::DailyComplete) counters[std::string(name)] = ObjManager::Counter(*kind);
    }
    for (const char* prefix : {ObjManager::FIGHT_WITH_RACE_KEY, ObjManager::WIN_WITH_CHICKEN_KEY})
        for (std::string_view race : SavedStateKeys::RaceTypeNames()) {
            // These counters are kept per race, under the prefix followed directly by the race
            // name, and a race without an entry is reported as 0.
            const std::string key = prefix + std::string(race);
            counters[key] = Prefs::Encrypted().GetInt(key, 0);
        }
    all["counters"] = std::move(counters);
    all["LastWinTime"] = Prefs::Encrypted().GetLong(ObjManager::LAST_WIN_TIME_KEY, 0);
    all["GamePlayTime"] = Prefs::Encrypted().GetLong(GamePlayTime::KEY, 0);
    const GameClock::DateTime now = GameClock::LocalNow();
    const GameClock::DateTime next = ObjManager::NextDailyTime(now);
    all["DailyGivenTime"] = GameClock::DateTime{givenTicks}.ToString();
    all["nextDaily"] = next.ToString();
    all["timeToNextDaily"] = ObjManager::RemainingText(next, now);
    // What the game's daily set-up would do at a start now.
    all["dailyRenewsAtStart"] = next.AddSeconds(-86'400) > GameClock::DateTime{givenTicks};

    if (options.json) {
        // The replace handler puts a substitute character where a text is not valid UTF-8. The
        // default handler would throw and lose the whole report.
        out << all.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    } else {
        out << "level " << all["level"] << "  next daily in " << all["timeToNextDaily"].get<std::string>() << '\n';
        for (const Json& s : all["slots"]) {
            out << "slot " << s["slot"] << ": ";
            // Must come before the reads below: an empty slot has no such fields, and asking a
            // null value for a string throws.
            if (s["kind"].is_null()) {
                out << "(empty)\n";
                continue;
            }
            out << s["kind"].get<std::string>() << " (" << s["group"].get<std::string>() << ") " << s["progress"] << "/"
                << s["target"] << ", reward " << s["reward"] << ' ' << s["rewardType"].get<std::string>()
                << ", level started " << s["levelStarted"] << (s["stored"].get<bool>() ? "" : ", not stored") << '\n'
                << "  " << s["text"].get<std::string>() << '\n';
        }
        out << "counters:";
        for (const auto& [key, value] : all["counters"].items())
            if (value.get<int>() != 0) out << ' ' << key << '=' << value;
        out << '\n';
    }
    // Taken before the holder is destroyed, because the tracker goes with it.
    const int code = tracker->contentProblems.empty() && savedStateRead ? 0 : 1;
    GameObject::Destroy(holder);
    if (ownEngine) engine.Shutdown();
    else engine.Frame(0);
    Prefs::Encrypted().Close();
    Prefs::Plain().Close();
    return code;
}

}  // namespace kav
