#pragma once
// RecordingAnalytics: the analytics sink of tests. It installs itself as the
// current sink while it lives (putting the previous one back when destroyed)
// and keeps every event in order.

#include <string>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace kav {

class RecordingAnalytics final : public Analytics {
public:
    RecordingAnalytics() : scope_(*this) {}

    void Record(const AnalyticsEvent& event) override { events_.push_back(event); }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    /// The events sent to `service` with `name` (any name when empty), in order.
    std::vector<const AnalyticsEvent*> Find(const std::string& service, const std::string& name = {}) const;
    void Clear() { events_.clear(); }

private:
    std::vector<AnalyticsEvent> events_;
    Scope scope_;
};

}  // namespace kav
