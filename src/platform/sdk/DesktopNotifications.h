#pragma once
// DesktopNotifications: the reminders of a desktop game. The desktop has no
// service that shows a notification after the game has ended, so the game
// keeps the plan itself: a reminder is shown through the desktop's
// notification service (libnotify, over the session bus) when its moment
// comes while the game still runs (minimised), and ClearAll takes down what
// was shown (what is on the desktop when the game ends stays there). Every change of the plan is written to the plan file
// PLAN_FILE_NAME in the data folder (SafeWrite::WholeFile), so what was
// planned at the last trip to the background can always be read there:
//
//     {"reminders":[{"body":"…","fireAt":"2026-06-15T15:00:00Z",
//                    "localTime":"2026-06-15 17:00:00","shown":false}]}
//
// With no session bus or no notification daemon (headless runs, CI) the
// first failed attempt is logged and the reminders are only kept in the plan.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/LocalNotifications.h"

namespace kav {

class DesktopNotifications final : public LocalNotifications {
public:
    static constexpr const char* PLAN_FILE_NAME = "notifications.json";

    /// `dataFolder` (may be empty: no plan file) holds the plan file.
    /// `showOnDesktop` false never reaches the desktop service (headless runs).
    DesktopNotifications(std::string dataFolder, bool showOnDesktop);
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    void Schedule(const Reminder& reminder) override;
    void ClearAll() override;
    void Pump() override;
    std::vector<Reminder> Planned() const override;

    /// The plan file's path (empty without a data folder).
    const std::string& PlanFile() const { return planFile_; }
    /// Reminders whose moment came (shown, or only logged without a daemon).
    int ShownCount() const { return shownCount_; }

private:
    struct Entry {
        Reminder reminder;
        bool shown = false;
    };
    void WritePlan() const;
    /// Puts one reminder on the desktop; false when the service is not there.
    bool Show(const Reminder& reminder);

    std::string planFile_;
    bool showOnDesktop_;
    std::vector<Entry> entries_;
    int shownCount_ = 0;
    /// The desktop service: opened at the first reminder that falls due.
    struct Service;
    std::unique_ptr<Service> service_;
    bool serviceFailed_ = false;
};

}  // namespace kav
