#include "platform/base/Json.h"

#include <fmt/format.h>

namespace kav {

namespace {

// Thrown from the parser callback to stop at the first container that is too
// deep, rather than reading the rest of a hostile document only to drop it.
struct TooDeep {};

}  // namespace

Json::Parsed Json::Parse(std::string_view text) { return Parse(text, Limits{}); }

Json::Parsed Json::Parse(std::string_view text, const Limits& limits) {
    Parsed parsed;
    if (text.size() > limits.maxBytes) {
        parsed.error = fmt::format("the text is {} bytes long, more than the {} allowed", text.size(), limits.maxBytes);
        return parsed;
    }
    // The callback hears of a container as it opens, with the number of
    // containers around it.
    const std::size_t maxDepth = limits.maxDepth;
    auto depthLimit = [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                           event == nlohmann::json::parse_event_t::array_start;
        if (opens && static_cast<std::size_t>(depth) + 1 > maxDepth) throw TooDeep{};
        return true;
    };
    try {
        parsed.value = nlohmann::json::parse(text.begin(), text.end(), depthLimit);
    } catch (const TooDeep&) {
        parsed.value = nlohmann::json::value_t::discarded;
        parsed.error = fmt::format("the text nests deeper than {} levels", maxDepth);
    } catch (const nlohmann::json::exception& e) {
        parsed.value = nlohmann::json::value_t::discarded;
        parsed.error = e.what();
    }
    return parsed;
}

std::string Json::Dump(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Json::Dump(const nlohmann::ordered_json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace kav
