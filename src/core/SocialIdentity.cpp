#include "core/SocialIdentity.h"

namespace kav {

std::string SocialIdentity::ID;
std::string SocialIdentity::FullName = SocialIdentity::DEFAULT_FULL_NAME;
bool SocialIdentity::FacebookInfoReceiveComplete = false;
GameEvent SocialIdentity::FacebookInfoReceived;

}  // namespace kav
