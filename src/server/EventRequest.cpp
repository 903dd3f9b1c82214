#include "server/EventRequest.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/base/Json.h"
#include "server/BodyFields.h"

namespace kav::server {

namespace {

/// A request body is small: a dozen attributes, no nesting worth the name.
constexpr Json::Limits BODY_LIMITS{4, 64 * 1024};

struct Reader {
    const nlohmann::json& body;
    std::string problem;

    std::optional<std::int64_t> Whole(const char* name, std::int64_t lowest, std::int64_t highest) {
        auto it = body.find(name);
        if (it == body.end()) return Fail(fmt::format("\"{}\" is missing", name));
        if (!it->is_number_integer()) return Fail(fmt::format("\"{}\" must be a whole number", name));
        // Unsigned values above the signed range are refused as out of range.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(highest))
            return Fail(fmt::format("\"{}\" must be from {} to {}", name, lowest, highest));
        std::int64_t value = it->get<std::int64_t>();
        if (value < lowest || value > highest)
            return Fail(fmt::format("\"{}\" must be from {} to {}", name, lowest, highest));
        return value;
    }

    std::optional<std::string> Text(const char* name) {
        auto it = body.find(name);
        if (it == body.end()) return Fail(fmt::format("\"{}\" is missing", name));
        if (!it->is_string()) return Fail(fmt::format("\"{}\" must be a text", name));
        return it->get<std::string>();
    }

    std::nullopt_t Fail(std::string why) {
        if (problem.empty()) problem = std::move(why);
        return std::nullopt;
    }
};

// nlohmann-json checks UTF-8 while it parses, so a parsed text is valid.
EventRequest::Parsed ReadUserData(Reader& in, const std::string& callerId) {
    auto userId = in.Text("userId");
    auto name = in.Text("name");
    auto level = in.Whole("level", 1, EventRequest::MAX_LEVEL);
    auto race = in.Whole("RaceIndex", 0, EventRequest::MAX_INDEX);
    auto egg = in.Whole("EggIndex", 0, EventRequest::MAX_INDEX);
    if (!in.problem.empty()) return EventError{400, in.problem};
    if (name->size() > EventRequest::MAX_NAME_BYTES)
        return EventError{400, fmt::format("\"name\" is longer than {} bytes", EventRequest::MAX_NAME_BYTES)};
    // A NUL would end the name early in some stores and is refused by others.
    if (BodyFields::HasControlCharacter(*name)) return EventError{400, "\"name\" must have no control characters"};
    if (!userId->empty() && *userId != callerId)
        return EventError{403, "a player may write only its own profile"};
    return UserDataEvent{Profile{*userId, *name, *level, *race, *egg}};
}

EventRequest::Parsed ReadGetPlayers(Reader& in) {
    auto minLevel = in.Whole("minLevel", 0, EventRequest::MAX_LEVEL);
    auto maxLevel = in.Whole("maxLevel", 0, EventRequest::MAX_LEVEL);
    auto limit = in.Whole("limit", 1, EventRequest::MAX_LIMIT);
    if (!in.problem.empty()) return EventError{400, in.problem};
    // The game sends the bounds as it computes them; from level 31 on its
    // minimum is above its maximum, and the range is still the one between.
    return GetPlayersEvent{std::min(*minLevel, *maxLevel), std::max(*minLevel, *maxLevel), static_cast<int>(*limit)};
}

}  // namespace

EventRequest::Parsed EventRequest::Read(std::string_view body, const std::string& callerId) {
    Json::Parsed parsed = Json::Parse(body, BODY_LIMITS);
    if (!parsed.ok()) return EventError{400, "the body is not JSON: " + parsed.error};
    if (!parsed.value.is_object()) return EventError{400, "the body must be a JSON object"};
    Reader in{parsed.value, {}};
    auto key = in.Text("eventKey");
    if (!key) return EventError{400, in.problem};
    if (*key == "UserData") return ReadUserData(in, callerId);
    if (*key == "GetPlayers") return ReadGetPlayers(in);
    return EventError{400, "unknown eventKey"};
}

}  // namespace kav::server
