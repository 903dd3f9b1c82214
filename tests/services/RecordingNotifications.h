#pragma once
// A notification service that keeps what it is told, installed while it lives.

#include <vector>

#include "platform/sdk/LocalNotifications.h"

namespace kav::test {

class RecordingNotifications : public LocalNotifications {
public:
    RecordingNotifications() : scope_(*this) {}

    void Schedule(const Reminder& reminder) override { planned.push_back(reminder); }
    void ClearAll() override {
        planned.clear();
        ++clears;
    }
    void Pump() override {}
    std::vector<Reminder> Planned() const override { return planned; }

    std::vector<Reminder> planned;
    int clears = 0;

private:
    Scope scope_;
};

}  // namespace kav::test
