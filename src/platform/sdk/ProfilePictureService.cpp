/*
 * Selects the process-wide picture service: the installed one, or else an offline one that answers
 * with nothing before Fetch returns.
 */
#include "platform/sdk/ProfilePictureService.h"

namespace kav {

namespace {
ProfilePictureService* current = nullptr;
}  // namespace

ProfilePictureService& ProfilePictureService::Current() {
    static OfflineProfilePictureService offline;
    return current ? *current : offline;
}

void ProfilePictureService::SetCurrent(ProfilePictureService* service) { current = service; }

// The id is ignored, even a malformed one.
void OfflineProfilePictureService::Fetch(const std::string&, Callback done) {
    if (done) done(std::nullopt);
}

}  // namespace kav
