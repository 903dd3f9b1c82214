/*
 * Builds a pool of made-up players from a text list and hands out random picks from it. Load fills
 * users_ with one entry per distinct name; Draw only reads that list and keeps its random
 * generator per thread, so draws may run side by side without a lock. A Load beside them would
 * need one.
 */
#include "server/RandomUsers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include "platform/base/Log.h"
#include "server/Secrets.h"

namespace kav::server {

namespace {

constexpr std::size_t MAX_NAME_BYTES = 64;

std::string Trimmed(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The letter g and the first ten hash bytes in hex, 21 characters in all; a byte of 0x3f adds
// "3f". Changing the purpose text or the name's spelling changes the id.
std::string IdOf(const std::string& name) {
    const Secrets::Hash hash = Secrets::HashOf("kavrona generated player", name);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id = "g";
    for (int i = 0; i < 10; ++i) {
        id += HEX[hash[i] >> 4];
        id += HEX[hash[i] & 15];
    }
    return id;
}

}  // namespace

bool RandomUsers::Load(const std::string& assetsDir) {
    const auto path = std::filesystem::path(assetsDir) / NAMES_FILE;
    std::ifstream in(path);
    if (!in) {
        Log::Error("Cannot read the generated players' names from {}", Log::Quoted(path.string()));
        return false;
    }
    // Cleared only after the file has opened, so a failed open leaves the former list in place.
    users_.clear();
    std::unordered_set<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        std::string name = Trimmed(line);
        if (name.empty() || name[0] == '#') continue;
        if (name.size() > MAX_NAME_BYTES) {
            Log::Warn("{}:{}: a name longer than {} bytes is skipped", path.string(), number, MAX_NAME_BYTES);
            continue;
        }
        if (!seen.insert(name).second) {
            Log::Warn("{}:{}: {} is listed twice; the second is skipped", path.string(), number, Log::Quoted(name));
            continue;
        }
        users_.push_back({IdOf(name), name});
    }
    if (users_.empty()) {
        Log::Error("{} names no generated player", path.string());
        return false;
    }
    return true;
}

std::vector<RandomUsers::User> RandomUsers::Draw(int count) const {
    thread_local std::mt19937 random{std::random_device{}()};
    std::vector<User> drawn;
    if (users_.empty()) return drawn;
    // A count of 0 or less draws one user, and 500 draws MAX_COUNT.
    const std::size_t wanted = static_cast<std::size_t>(std::clamp(count, 1, MAX_COUNT));
    while (drawn.size() < wanted) {
        // Each round samples without repeats, so names come twice only when the list is too short:
        // 30 names and 70 wanted give rounds of 30, 30 and 10.
        std::size_t take = std::min(wanted - drawn.size(), users_.size());
        std::sample(users_.begin(), users_.end(), std::back_inserter(drawn), take, random);
        // std::sample keeps the list's order here, so the part just added is shuffled.
        std::shuffle(drawn.end() - static_cast<std::ptrdiff_t>(take), drawn.end(), random);
    }
    return drawn;
}

}  // namespace kav::server
