#pragma once
// AnalyticsEvent: one thing the game reported to an analytics service, as
// every sink receives it — when, to which service, its name and a small
// dictionary of parameters whose values keep their types.
//
// As a JSON line (ToJsonLine):
//   {"time":1767225600.125,"service":"custom","name":"MatchEnded","parameters":{"DidWin":true}}
// `time` is Unix seconds with milliseconds; parameters keep their order.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace kav {

struct AnalyticsEvent {
    /// A parameter's value. Whole numbers of any width are stored as int64.
    using Value = std::variant<bool, std::int64_t, double, std::string>;
    struct Parameter {
        std::string name;
        Value value;
    };
    using Parameters = std::vector<Parameter>;

    /// Unix seconds (WallClock) when it was reported.
    double time = 0;
    /// The service it went to: "custom", "user", "progression", "ad",
    /// "attribution" or "facebook" (see Analytics).
    std::string service;
    std::string name;
    Parameters parameters;

    /// The value of a parameter; null when there is none of that name.
    const Value* Find(const std::string& parameterName) const;
    /// The event as one line of JSON, without the line break. Text that is
    /// not UTF-8 is written with U+FFFD in its place; never throws.
    std::string ToJsonLine() const;
};

}  // namespace kav
