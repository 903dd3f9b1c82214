/*
 * Keeps the process-wide notification service as an unowned pointer, with a logging fallback built
 * on first use when none is installed.
 */
#include "platform/sdk/LocalNotifications.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
LocalNotifications* current = nullptr;
}  // namespace

LocalNotifications& LocalNotifications::Current() {
    static LoggingNotifications fallback;
    return current ? *current : fallback;
}

void LocalNotifications::SetCurrent(LocalNotifications* notifications) { current = notifications; }

// The member initialiser saves the old pointer before the body replaces it, so nested scopes must
// end in reverse order to restore correctly.
LocalNotifications::Scope::Scope(LocalNotifications& notifications) : previous_(current) { current = &notifications; }

LocalNotifications::Scope::~Scope() { current = previous_; }

void LoggingNotifications::Schedule(const Reminder& reminder) {
    Log::Info("Reminder not shown (no notification service): {} at {}", Log::Quoted(reminder.body),
              reminder.localTime);
}

}  // namespace kav
