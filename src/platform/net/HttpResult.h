#pragma once
// HttpResult: how one request of HttpClient ended, handed to its callback.
//
//   Success       a reply with a 2xx status
//   HttpError     a whole reply with any other status (`status` says which)
//   Timeout       the connect or the total timeout ran out
//   TooLarge      the reply was larger than the request allowed
//   NetworkError  no reply: refused, unknown host, broken connection, bad
//                 address …
//   BadJson       (SendForJson only) a 2xx reply whose body is not JSON the
//                 limits accept: malformed, too deep
//
// Whatever the outcome, `error` names it in one line for the log (empty on
// success) and `body` holds what arrived of the reply.

#include <nlohmann/json.hpp>

#include <string>

namespace kav {

struct HttpResult {
    enum class Outcome { Success, HttpError, Timeout, TooLarge, NetworkError, BadJson };

    Outcome outcome = Outcome::NetworkError;
    /// The reply's HTTP status; 0 when no status line arrived.
    long status = 0;
    std::string body;
    /// The reply's Content-Type; empty when it had none.
    std::string contentType;
    std::string error;
    /// SendForJson: the parsed body on success; discarded otherwise and for
    /// requests sent with Send.
    nlohmann::json json = nlohmann::json::value_t::discarded;

    bool ok() const { return outcome == Outcome::Success; }

    /// "Success", "HttpError", … (for the log and the tests).
    static const char* OutcomeName(Outcome outcome);
};

}  // namespace kav
