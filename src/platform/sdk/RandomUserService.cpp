/*
 * Selects the process-wide random-user service: the installed one, or else an offline one whose
 * every request fails before the call returns.
 */
#include "platform/sdk/RandomUserService.h"

namespace kav {

namespace {
RandomUserService* current = nullptr;
}  // namespace

RandomUserService& RandomUserService::Current() {
    static OfflineRandomUserService offline;
    return current ? *current : offline;
}

void RandomUserService::SetCurrent(RandomUserService* service) { current = service; }

void OfflineRandomUserService::GetRandomUsers(int, Callback done) {
    if (done) done({true, NOT_CONFIGURED, ""});
}

}  // namespace kav
