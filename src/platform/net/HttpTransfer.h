#pragma once
// HttpTransfer: one request of HttpClient while it is in flight — the curl
// easy handle and everything curl reads from or writes into while it runs.
// HttpClient's own business; nothing else includes this.

#include <curl/curl.h>

#include <optional>

#include "platform/net/HttpClient.h"

namespace kav {

struct HttpTransfer {
    HttpTransfer() = default;
    /// Frees the easy handle; the client has taken it out of the multi first.
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    HttpClient* client = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    /// curl reads the address and the body from here while it runs.
    HttpRequest request;
    HttpResult result;
    HttpClient::Callback done;
    /// Set for SendForJson.
    std::optional<Json::Limits> json;
    /// In the client's multi handle (false for a request curl refused).
    bool inMulti = false;
    /// The reply outgrew request.maxReplyBytes while it arrived.
    bool tooLarge = false;
    /// Answered or cancelled: nothing more may happen to it.
    bool finished = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

}  // namespace kav
