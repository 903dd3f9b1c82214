#include "services/AnalyticsManager.h"

#include "platform/sdk/Analytics.h"

namespace kav {

void AnalyticsManager::AddCredit(const std::string& key, const AnalyticsEvent::Parameters& parameters) {
    Analytics::Current().CustomEvent(key, parameters);
}

void AnalyticsManager::AddCredit(const std::string& key, const std::string& valueName, AnalyticsEvent::Value value) {
    Analytics::Current().CustomEvent(key, {{valueName, std::move(value)}});
}

}  // namespace kav
