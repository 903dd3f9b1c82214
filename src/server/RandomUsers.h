#pragma once
// RandomUsers: the generated players of the random-user service
// (GET /stress/getRandomUsers.php?count=N). Their names come from the
// server's list in assets (NAMES_FILE, one name a line, '#' starts a
// comment); each name's user id is made from the name alone, so a name keeps
// its id across requests and restarts, and its picture is the avatar of that
// id. Safe from any thread once loaded.

#include <random>
#include <string>
#include <vector>

namespace kav::server {

class RandomUsers {
public:
    static constexpr const char* NAMES_FILE = "server/generated_players.txt";
    static constexpr int MAX_COUNT = 100;

    struct User {
        std::string userId;
        std::string userName;
    };

    /// Reads the names from `assetsDir`/NAMES_FILE. false (logged) when the
    /// file is missing or names nobody.
    bool Load(const std::string& assetsDir);
    /// `count` (1..MAX_COUNT) users drawn at random, no name twice while the
    /// list has enough names.
    std::vector<User> Draw(int count) const;
    std::size_t Size() const { return users_.size(); }

private:
    std::vector<User> users_;
};

}  // namespace kav::server
