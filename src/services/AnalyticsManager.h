#pragma once
// AnalyticsManager: the one call through which every screen reports a button
// press (a "credit": the custom event "Button:" + the button's role). For
// now only the credits are here; the match, objective and egg reports come
// with the rest of the analytics manager.
//
// Main thread only.

#include <string>

#include "platform/sdk/AnalyticsEvent.h"

namespace kav {

class AnalyticsManager {
public:
    /// Sends the custom event `key` with `parameters` (or none).
    static void AddCredit(const std::string& key, const AnalyticsEvent::Parameters& parameters = {});
    /// Sends the custom event `key` with the single parameter `valueName` = `value`.
    static void AddCredit(const std::string& key, const std::string& valueName, AnalyticsEvent::Value value);
};

}  // namespace kav
