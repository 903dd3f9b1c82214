#pragma once
// PendingRequests: the handles of the requests an HTTP service has in
// flight. Keeping a handle keeps its request running; the service's
// destruction drops them all, so no reply reaches a service that is gone.
// Answered requests are let go of as new ones come.
//
// Main thread only.

#include <cstddef>
#include <vector>

#include "platform/net/HttpRequestHandle.h"

namespace kav {

class PendingRequests {
public:
    void Keep(HttpRequestHandle handle);
    /// Requests still waiting for their answer.
    std::size_t Count() const;

private:
    std::vector<HttpRequestHandle> handles_;
};

}  // namespace kav
