/*
 * Holds the process-wide network pointer and the offline network that stands in while it is null.
 * The offline one answers inside the call itself, so a caller must be ready for its callback to
 * run before the request returns.
 */
#include "platform/sdk/SocialNetwork.h"

#include "platform/base/Log.h"

namespace kav {

namespace {
SocialNetwork* current = nullptr;
}

SocialNetwork& SocialNetwork::Current() {
    // Built on the first call and kept until exit, so the reference stays valid whichever network
    // is installed later.
    static OfflineSocialNetwork offline;
    return current ? *current : offline;
}

void SocialNetwork::SetCurrent(SocialNetwork* network) { current = network; }

const char* SocialNetwork::ResultName(LoginResult result) {
    switch (result) {
    case LoginResult::LoggedIn: return "LoggedIn";
    case LoginResult::WrongNameOrPassword: return "WrongNameOrPassword";
    case LoginResult::NameTaken: return "NameTaken";
    case LoginResult::TooManyTries: return "TooManyTries";
    case LoginResult::BadName: return "BadName";
    case LoginResult::BadPassword: return "BadPassword";
    case LoginResult::Unreachable: return "Unreachable";
    case LoginResult::Failed: return "Failed";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Failed";
}

void OfflineSocialNetwork::CreateAccount(const std::string&, const std::string&, LoginDone done) {
    Log::Info("Social network: offline, no account can be made");
    if (done) done(LoginResult::Unreachable);
}

void OfflineSocialNetwork::LogIn(const std::string&, const std::string&, LoginDone done) {
    Log::Info("Social network: offline, nobody can sign in");
    if (done) done(LoginResult::Unreachable);
}

void OfflineSocialNetwork::RequestMe(TextDone done) {
    if (done) done(std::nullopt);
}

// The score is discarded, and with no callback in the signature the caller is not told.
void OfflineSocialNetwork::PostScore(int) {}

void OfflineSocialNetwork::ShareFeed(const std::string&, const std::string&, ShareDone done) {
    if (done) done(std::nullopt);
}

void OfflineSocialNetwork::UploadPicture(std::string, Done done) {
    if (done) done(false);
}

}  // namespace kav
