#pragma once
// HttpRequest: one HTTP request as the game sends it through HttpClient — a
// method, an address, headers, a body, and the limits that bound it.
//
// Every request has a connect timeout, a total timeout and a largest reply it
// accepts: a value of 0 or less is taken as the default below, so no request
// can wait or read forever. Redirects are followed (at most 5, HTTP and HTTPS
// only); the limits cover the whole chain.
//
// A plain record; build one with the helpers (Get, PostJson, PostForm) or by
// hand.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace kav {

struct HttpRequest {
    enum class Method { Get, Post, Put };

    struct Header {
        std::string name;
        std::string value;
    };

    /// One name=value pair of a form body or a query string.
    struct Field {
        std::string name;
        std::string value;
    };

    /// Seconds to wait for the connection (name lookup included).
    static constexpr double CONNECT_TIMEOUT_SECONDS = 10;
    /// Seconds the whole request may take, from the start to the last byte.
    static constexpr double TIMEOUT_SECONDS = 30;
    /// Largest reply body (bytes) accepted; a larger one is abandoned as soon
    /// as it is known to be larger.
    static constexpr std::size_t MAX_REPLY_BYTES = 4 * 1024 * 1024;

    Method method = Method::Get;
    /// "http://" or "https://" address, query string included.
    std::string url;
    std::vector<Header> headers;
    /// Sent as is with a POST (set its Content-Type in `headers`).
    std::string body;
    double connectTimeoutSeconds = CONNECT_TIMEOUT_SECONDS;
    double timeoutSeconds = TIMEOUT_SECONDS;
    std::size_t maxReplyBytes = MAX_REPLY_BYTES;

    /// A GET of `url`.
    static HttpRequest Get(std::string url);
    /// A GET of `url` with `query` appended ("?count=5&name=a+b").
    static HttpRequest Get(std::string url, const std::vector<Field>& query);
    /// A POST of `body` as "application/json" (invalid UTF-8 in its text is
    /// replaced, never refused).
    static HttpRequest PostJson(std::string url, const nlohmann::json& body);
    /// A POST of `fields` as "application/x-www-form-urlencoded".
    static HttpRequest PostForm(std::string url, const std::vector<Field>& fields);

    /// Adds a header (a later one of the same name is sent as well).
    HttpRequest& AddHeader(std::string name, std::string value);

    /// Fields in form encoding: "a=1&b=x+y%26z". Letters, digits and "*-._"
    /// stand as they are, a space becomes "+", every other byte "%XX".
    static std::string FormEncode(const std::vector<Field>& fields);
};

}  // namespace kav
