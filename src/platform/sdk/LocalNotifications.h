#pragma once
// LocalNotifications: reminders the device shows the player at a chosen time
// while the game is not in front. The game plans them each time it goes to
// the background and withdraws them when it comes back.
//
// The default only logs. The desktop installs DesktopNotifications (the
// desktop's notification service, and the plan file); tests install
// RecordingNotifications (SetCurrent; not owned, null goes back to the
// default).
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/base/WallClock.h"

namespace kav {

class LocalNotifications {
public:
    struct Reminder {
        /// The text shown.
        std::string body;
        /// When it is shown.
        WallClock::Instant fireAt;
        /// The same moment on the player's wall clock ("2026-06-15 17:00:00"),
        /// for the log and the plan file.
        std::string localTime;
    };

    virtual ~LocalNotifications() = default;

    /// Plans one reminder (in the past or now: shown at the next Pump).
    virtual void Schedule(const Reminder& reminder) = 0;
    /// Withdraws every planned reminder and takes down those already shown.
    virtual void ClearAll() = 0;
    /// Shows the planned reminders whose moment has come (WallClock::Current).
    /// The game calls it every frame, also while its window is minimised.
    virtual void Pump() = 0;
    /// The reminders planned and not yet shown, earliest first.
    virtual std::vector<Reminder> Planned() const = 0;

    static LocalNotifications& Current();
    static void SetCurrent(LocalNotifications* notifications);

    /// Installs `notifications` for the lifetime of the scope and puts the
    /// previous one back on exit (scopes nest).
    class Scope {
    public:
        explicit Scope(LocalNotifications& notifications);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LocalNotifications* previous_;
    };
};

/// The default: logs each call and keeps nothing.
class LoggingNotifications : public LocalNotifications {
public:
    void Schedule(const Reminder& reminder) override;
    void ClearAll() override {}
    void Pump() override {}
    std::vector<Reminder> Planned() const override { return {}; }
};

}  // namespace kav
