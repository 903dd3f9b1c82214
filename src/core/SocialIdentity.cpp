/*
 * Holds the process-wide player identity, starting from its placeholder values, and cuts the first
 * name out of a full one.
 */
#include "core/SocialIdentity.h"

namespace kav {

std::string SocialIdentity::ID;
std::string SocialIdentity::FullName = SocialIdentity::DEFAULT_FULL_NAME;
std::string SocialIdentity::ProfilePicture = SocialIdentity::DEFAULT_PICTURE;
bool SocialIdentity::FacebookInfoReceiveComplete = false;
GameEvent SocialIdentity::FacebookInfoReceived;

std::string SocialIdentity::FirstName() { return FirstNameOf(FullName); }

std::string SocialIdentity::FirstNameOf(std::string_view fullName) {
    const auto first = fullName.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto end = fullName.find_first_of(" \t", first);
    // For "  Rez Idodar" the name starts at 2 and ends at 5, giving "Rez".
    return std::string(fullName.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
}

}  // namespace kav
