#pragma once
// SocialProfiles: the social network's "me" of each player (GET and PUT
// /me): first, last and full name, locale and gender, and the level score
// the game posts (POST /me/scores). A field never set reads as its default:
// the full and first name fall back to the account name, then to the name
// the game uploaded; the locale to DEFAULT_LOCALE; the rest to "". Safe from
// any thread.

#include <cstdint>
#include <optional>
#include <string>

#include "server/ServerDatabase.h"

namespace kav::server {

struct SocialProfile {
    std::string firstName;
    std::string lastName;
    std::string name;
    std::string locale;
    std::string gender;
};

/// The fields a PUT /me changes; the empty ones stay as they are.
struct SocialProfileChange {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> name;
    std::optional<std::string> locale;
    std::optional<std::string> gender;
};

class SocialProfiles {
public:
    static constexpr const char* DEFAULT_LOCALE = "en_US";
    static constexpr std::size_t MAX_NAME_BYTES = 64;
    static constexpr std::size_t MAX_LOCALE_BYTES = 16;
    static constexpr std::size_t MAX_GENDER_BYTES = 32;

    explicit SocialProfiles(ServerDatabase& db) : db_(db) {}

    /// `playerId`'s profile; empty when the database failed (logged).
    std::optional<SocialProfile> Of(const std::string& playerId);
    /// Applies `change`; false when the database failed (logged).
    bool Change(const std::string& playerId, const SocialProfileChange& change, std::int64_t now);
    /// Keeps `score` as `playerId`'s level score; false when the database failed.
    bool SetLevelScore(const std::string& playerId, std::int64_t score, std::int64_t now);
    /// The level score last posted; empty when none was.
    std::optional<std::int64_t> LevelScore(const std::string& playerId);

private:
    ServerDatabase& db_;
};

}  // namespace kav::server
