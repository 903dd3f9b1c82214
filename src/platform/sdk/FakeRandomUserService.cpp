/*
 * Parks each request for users until the test names its index; Succeed and Fail differ only in the
 * response they pass to Answer.
 */
#include "platform/sdk/FakeRandomUserService.h"

#include "platform/base/Log.h"

namespace kav {

FakeRandomUserService::FakeRandomUserService() : previous_(&RandomUserService::Current()) {
    RandomUserService::SetCurrent(this);
}

FakeRandomUserService::~FakeRandomUserService() {
    // The previous service returns only if this one is still installed, so fakes must be destroyed
    // in reverse order of creation.
    if (&RandomUserService::Current() == this) RandomUserService::SetCurrent(previous_);
}

void FakeRandomUserService::GetRandomUsers(int count, Callback done) { requests_.push_back({count, std::move(done), false}); }

void FakeRandomUserService::Succeed(std::size_t index, const std::string& text) { Answer(index, {false, "", text}); }

// A failure carries the error and an empty body.
void FakeRandomUserService::Fail(std::size_t index, const std::string& error) { Answer(index, {true, error, ""}); }

void FakeRandomUserService::Answer(std::size_t index, RandomUsersResponse response) {
    if (index >= requests_.size() || requests_[index].answered) {
        Log::Warn("FakeRandomUserService: request {} cannot be answered", index);
        return;
    }
    // Set ahead of the callback so that answering the same index from inside it is refused.
    requests_[index].answered = true;
    Callback done = requests_[index].done;  // the callback may send more
    if (done) done(response);
}

}  // namespace kav
