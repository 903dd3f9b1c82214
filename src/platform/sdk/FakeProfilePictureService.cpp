/*
 * Stores each picture fetch with its time and callback, then completes it when the test calls
 * Answer with that request's index.
 */
#include "platform/sdk/FakeProfilePictureService.h"

#include "platform/base/Log.h"
#include "platform/engine/Time.h"

namespace kav {

FakeProfilePictureService::FakeProfilePictureService() : previous_(&ProfilePictureService::Current()) {
    ProfilePictureService::SetCurrent(this);
}

FakeProfilePictureService::~FakeProfilePictureService() {
    // Leaves the current service alone if another has been installed since.
    if (&ProfilePictureService::Current() == this) ProfilePictureService::SetCurrent(previous_);
}

void FakeProfilePictureService::Fetch(const std::string& id, Callback done) {
    requests_.push_back({id, Time::unscaledTime, std::move(done), false});
}

void FakeProfilePictureService::Answer(std::size_t index, std::optional<RgbaImage> picture) {
    if (index >= requests_.size() || requests_[index].answered) {
        Log::Warn("FakeProfilePictureService: request {} cannot be answered", index);
        return;
    }
    requests_[index].answered = true;
    // Copied out of the list first: the callback may call Fetch, and a growing vector would move
    // the request while its function runs.
    Callback done = requests_[index].done;
    if (done) done(std::move(picture));
}

}  // namespace kav
