#pragma once
// EventRequest: the body of POST /event read and checked, as the game's
// backend client writes it: {"eventKey": "UserData", "<attribute>": value, …}.
//
//   "UserData"    userId (text: empty or the caller's own id), name (text,
//                 at most MAX_NAME_BYTES of valid UTF-8, no control characters),
//                 level (1..MAX_LEVEL),
//                 RaceIndex and EggIndex (0..MAX_INDEX)
//   "GetPlayers"  minLevel and maxLevel (0..MAX_LEVEL, in either order),
//                 limit (1..MAX_LIMIT)
//
// Numbers are whole numbers in JSON (3, not 3.0 or "3"). Attributes the event
// does not use are ignored. Pure; safe from any thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "server/Profiles.h"

namespace kav::server {

struct UserDataEvent {
    Profile profile;  ///< userId as sent (empty or the caller's id)
};

struct GetPlayersEvent {
    std::int64_t lowest = 0;   ///< the smaller of the two bounds
    std::int64_t highest = 0;  ///< the larger
    int limit = 20;
};

struct EventError {
    int status = 400;
    std::string message;
};

class EventRequest {
public:
    static constexpr std::int64_t MAX_LEVEL = 100000;
    static constexpr std::int64_t MAX_INDEX = 1000;
    static constexpr std::int64_t MAX_LIMIT = 100;
    static constexpr std::size_t MAX_NAME_BYTES = 64;

    using Parsed = std::variant<UserDataEvent, GetPlayersEvent, EventError>;

    /// Reads `body` sent by `callerId`. An error says its status: 400 for a
    /// body that is not such an event, 403 for a profile of someone else.
    static Parsed Read(std::string_view body, const std::string& callerId);
};

}  // namespace kav::server
