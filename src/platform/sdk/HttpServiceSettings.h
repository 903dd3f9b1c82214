#pragma once
// HttpServiceSettings: where the game's HTTP services are and how long a
// request may take. One server answers all of them (kavrona-server).

#include <string>

namespace kav {

struct HttpServiceSettings {
    /// Seconds a request may take before it fails (a server that never
    /// answers must not hold the game's requests forever).
    static constexpr double REQUEST_TIMEOUT_SECONDS = 30;

    /// "http://127.0.0.1:8080" (OnlineAddress::IsServiceUrl).
    std::string baseUrl;
    double timeoutSeconds = REQUEST_TIMEOUT_SECONDS;
};

}  // namespace kav
