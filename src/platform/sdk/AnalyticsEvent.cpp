/*
 * Looks up an event's parameters by name and writes the event as JSON.
 */
#include "platform/sdk/AnalyticsEvent.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/base/Json.h"

namespace kav {

// With a duplicate name the first value wins here, while ToJsonLine keeps the last. The pointer is
// into parameters and is valid only until that vector changes.
const AnalyticsEvent::Value* AnalyticsEvent::Find(const std::string& parameterName) const {
    for (const Parameter& p : parameters)
        if (p.name == parameterName) return &p.value;
    return nullptr;
}

std::string AnalyticsEvent::ToJsonLine() const {
    nlohmann::ordered_json line;
    // Milliseconds are all a reader needs, and the short form reads well.
    line["time"] = std::round(time * 1000.0) / 1000.0;
    line["service"] = service;
    line["name"] = name;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    // visit passes on the stored type, so true stays a JSON boolean.
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    line["parameters"] = std::move(values);
    return Json::Dump(line);
}

}  // namespace kav
