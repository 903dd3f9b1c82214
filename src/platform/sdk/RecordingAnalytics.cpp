/*
 * Searches the recorded events by service and, optionally, by name.
 */
#include "platform/sdk/RecordingAnalytics.h"

namespace kav {

// The pointers refer into events_, so a later Record or Clear may leave them dangling.
std::vector<const AnalyticsEvent*> RecordingAnalytics::Find(const std::string& service, const std::string& name) const {
    std::vector<const AnalyticsEvent*> found;
    for (const AnalyticsEvent& e : events_)
        if (e.service == service && (name.empty() || e.name == name)) found.push_back(&e);
    return found;
}

}  // namespace kav
