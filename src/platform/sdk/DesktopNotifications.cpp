/*
 * Keeps a list of reminders sorted by due time, shows those that fall due and mirrors the list to
 * a JSON plan file. Schedule and ClearAll change the list, Pump marks due entries and passes them
 * to Show, and WritePlan saves the result. Show opens the notification service on first need; one
 * failure sets serviceFailed_, which ends further attempts for the life of the object. A reminder
 * falls due only when Pump is called at or after its moment.
 */
#include "platform/sdk/DesktopNotifications.h"

#include <libnotify/notify.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/base/SafeWrite.h"

namespace kav {

namespace {

constexpr const char* APP_NAME = "Kavrona";

// floor drops the fraction, so 15:00:00.9 is written as 15:00:00Z. gmtime_r fills a local tm
// instead of the static one that gmtime shares.
std::string UtcText(WallClock::Instant instant) {
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(instant).time_since_epoch().count());
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Without a session bus GLib would try to start one through X11; a game
// must not spawn daemons, so no bus means no desktop notifications.
bool SessionBusAvailable() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    struct stat st {};
    // Without the address variable, a socket named bus in the runtime folder counts as a session
    // bus; a plain file of that name does not.
    return ::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

}  // namespace

struct DesktopNotifications::Service {
    std::vector<NotifyNotification*> shown;

    // What is on the desktop when the game ends stays there for the player.
    ~Service() {
        // Each pointer in shown owns one reference, released here or in CloseAll, and before
        // libnotify is shut down.
        for (NotifyNotification* n : shown) g_object_unref(n);
        if (notify_is_initted()) notify_uninit();
    }
    void CloseAll() {
        for (NotifyNotification* n : shown) {
            notify_notification_close(n, nullptr);
            g_object_unref(n);
        }
        // Emptied so that the destructor does not release the same references again.
        shown.clear();
    }
};

DesktopNotifications::DesktopNotifications(std::string dataFolder, bool showOnDesktop)
    : showOnDesktop_(showOnDesktop) {
    if (!dataFolder.empty()) {
        if (dataFolder.back() != '/') dataFolder += '/';
        planFile_ = dataFolder + PLAN_FILE_NAME;
    }
}

DesktopNotifications::~DesktopNotifications() = default;

void DesktopNotifications::Schedule(const Reminder& reminder) {
    entries_.push_back({reminder, false});
    // Stable, so reminders with equal fireAt keep the order in which they were scheduled.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry& a, const Entry& b) { return a.reminder.fireAt < b.reminder.fireAt; });
    WritePlan();
}

void DesktopNotifications::ClearAll() {
    if (service_) service_->CloseAll();
    // Entries already shown go too, but shownCount_ keeps its running total.
    entries_.clear();
    // An empty plan is written too: a stale file from the last trip away
    // would claim reminders nobody shows.
    WritePlan();
}

void DesktopNotifications::Pump() {
    // One clock reading serves the whole pass, so every entry is judged against the same moment.
    const WallClock::Instant now = WallClock::Current().Now();
    bool changed = false;
    for (Entry& e : entries_) {
        if (e.shown || e.reminder.fireAt > now) continue;
        // Marked before Show and left marked if it fails: each reminder gets one attempt and is
        // not logged again at the next Pump.
        e.shown = true;
        changed = true;
        ++shownCount_;
        if (!Show(e.reminder)) Log::Info("Reminder due (not shown on the desktop): {}", Log::Quoted(e.reminder.body));
    }
    if (changed) WritePlan();
}

std::vector<LocalNotifications::Reminder> DesktopNotifications::Planned() const {
    std::vector<Reminder> planned;
    for (const Entry& e : entries_)
        if (!e.shown) planned.push_back(e.reminder);
    return planned;
}

bool DesktopNotifications::Show(const Reminder& reminder) {
    if (!showOnDesktop_ || serviceFailed_) return false;
    // service_ is made only after notify_init succeeds, so a non-null pointer means the library is
    // ready.
    if (!service_) {
        if (!SessionBusAvailable()) {
            Log::Info("Desktop notifications: no session bus; reminders stay in the plan file");
            serviceFailed_ = true;
            return false;
        }
        if (!notify_init(APP_NAME)) {
            Log::Info("Desktop notifications: the notification service could not be reached");
            serviceFailed_ = true;
            return false;
        }
        service_ = std::make_unique<Service>();
    }
    NotifyNotification* n = notify_notification_new(APP_NAME, reminder.body.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        Log::Info("Desktop notifications: no notification daemon answers ({}); reminders stay in the plan file",
                  Log::Quoted(error ? error->message : "unknown error"));
        if (error) g_error_free(error);
        g_object_unref(n);
        serviceFailed_ = true;
        return false;
    }
    // From here shown owns the reference; on the failure path above it was released at once.
    service_->shown.push_back(n);
    Log::Info("Reminder shown: {}", Log::Quoted(reminder.body));
    return true;
}

void DesktopNotifications::WritePlan() const {
    if (planFile_.empty()) return;
    nlohmann::json list = nlohmann::json::array();
    for (const Entry& e : entries_)
        list.push_back({{"body", e.reminder.body},
                        {"fireAt", UtcText(e.reminder.fireAt)},
                        {"localTime", e.reminder.localTime},
                        {"shown", e.shown}});
    const nlohmann::json plan = {{"reminders", list}};
    // Reminder texts come from our own table, but a replaced byte must never
    // stop the plan from being written.
    SafeWrite::WholeFile(planFile_, plan.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace kav
