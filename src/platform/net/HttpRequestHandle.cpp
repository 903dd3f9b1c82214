#include "platform/net/HttpRequestHandle.h"

#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransfer.h"

namespace kav {

HttpRequestHandle::~HttpRequestHandle() { Cancel(); }

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        Cancel();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

void HttpRequestHandle::Cancel() {
    // A live transfer means a live client: the client drops its transfers
    // when it goes.
    if (auto transfer = transfer_.lock())
        if (!transfer->finished) transfer->client->Cancel(*transfer);
    transfer_.reset();
}

void HttpRequestHandle::Detach() { transfer_.reset(); }

bool HttpRequestHandle::pending() const {
    auto transfer = transfer_.lock();
    return transfer && !transfer->finished;
}

}  // namespace kav
