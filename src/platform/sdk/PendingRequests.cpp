/*
 * Holds request handles on behalf of a service, and counts those still unanswered.
 */
#include "platform/sdk/PendingRequests.h"

#include <algorithm>

namespace kav {

void PendingRequests::Keep(HttpRequestHandle handle) {
    // Keep alone removes answered handles, so Count has to skip any left since the last call.
    std::erase_if(handles_, [](const HttpRequestHandle& h) { return !h.pending(); });
    handles_.push_back(std::move(handle));
}

std::size_t PendingRequests::Count() const {
    return static_cast<std::size_t>(std::count_if(handles_.begin(), handles_.end(), [](const HttpRequestHandle& h) { return h.pending(); }));
}

}  // namespace kav
