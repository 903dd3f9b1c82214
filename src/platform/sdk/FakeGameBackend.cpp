/*
 * Queues each backend request with its callback and runs that callback when the test picks the
 * request by index. Succeed and Fail build the response and both go through Answer, which guards
 * against a bad index or a repeat. Construction and destruction swap the process-wide backend
 * pointer.
 */
#include "platform/sdk/FakeGameBackend.h"

#include "platform/base/Log.h"

namespace kav {

FakeGameBackend::FakeGameBackend() : previous_(&GameBackend::Current()) { GameBackend::SetCurrent(this); }

FakeGameBackend::~FakeGameBackend() {
    // Restores only while this object is still current, so a backend installed later is not
    // displaced.
    if (&GameBackend::Current() == this) GameBackend::SetCurrent(previous_);
}

void FakeGameBackend::DeviceAuthentication(Callback done) {
    requests_.push_back({Kind::DeviceAuthentication, {}, std::move(done), false});
}

void FakeGameBackend::LogEvent(const GameBackendEvent& event, Callback done) {
    requests_.push_back({Kind::LogEvent, event, std::move(done), false});
}

// The pointers lead into requests_; a new request can reallocate the vector and leave them
// dangling.
std::vector<const FakeGameBackend::Request*> FakeGameBackend::RequestsOf(Kind kind) const {
    std::vector<const Request*> out;
    for (const Request& r : requests_)
        if (r.kind == kind) out.push_back(&r);
    return out;
}

void FakeGameBackend::Succeed(std::size_t index, const std::string& text) { Answer(index, {false, "", text}); }

void FakeGameBackend::Fail(std::size_t index, const std::string& errors) {
    // `errors` goes in unquoted, so it must already be JSON: the default gives
    // {"error":{"error":"test"}}.
    Answer(index, {true, errors, "{\"error\":" + errors + "}"});
}

void FakeGameBackend::Answer(std::size_t index, GameBackendResponse response) {
    if (index >= requests_.size() || requests_[index].answered) {
        Log::Warn("FakeGameBackend: request {} cannot be answered", index);
        return;
    }
    // Marked before the callback runs, so a callback that answers this index again meets the guard
    // above.
    requests_[index].answered = true;
    // The callback may send a new request, which can move the list.
    Callback done = requests_[index].done;
    if (done) done(response);
}

}  // namespace kav
