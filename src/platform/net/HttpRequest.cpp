/*
 * Fills in request records and sends nothing itself. The GET with a query and the form POST share
 * one encoder, so a field reads the same in an address as in a body. The timeouts and the reply
 * limit are left at the record's defaults.
 */
#include "platform/net/HttpRequest.h"

#include "platform/base/Json.h"

namespace kav {

namespace {

void AppendEscaped(std::string& out, const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    for (const char c : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and index outside HEX. As
        // unsigned, "ü" (C3 BC) becomes "%C3%BC".
        const auto byte = static_cast<unsigned char>(c);
        // Not isalnum: its answer depends on the locale, the encoding must not.
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' || byte == '.' ||
                           byte == '_';
        if (plain) {
            out += c;
        } else if (byte == ' ') {
            out += '+';
        } else {
            out += '%';
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        }
    }
}

}  // namespace

HttpRequest HttpRequest::Get(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::Get(std::string url, const std::vector<Field>& query) {
    HttpRequest request = Get(std::move(url));
    if (!query.empty()) {
        // An address that already has a query is extended: "/a?x=1" with y=2 gives "/a?x=1&y=2".
        request.url += request.url.find('?') == std::string::npos ? '?' : '&';
        request.url += FormEncode(query);
    }
    return request;
}

HttpRequest HttpRequest::PostJson(std::string url, const nlohmann::json& body) {
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = Json::Dump(body);
    request.AddHeader("Content-Type", "application/json");
    return request;
}

HttpRequest HttpRequest::PostForm(std::string url, const std::vector<Field>& fields) {
    HttpRequest request;
    request.method = Method::Post;
    request.url = std::move(url);
    request.body = FormEncode(fields);
    request.AddHeader("Content-Type", "application/x-www-form-urlencoded");
    return request;
}

// Line breaks are not checked here; HttpClient refuses such a header when the request is sent.
HttpRequest& HttpRequest::AddHeader(std::string name, std::string value) {
    headers.push_back({std::move(name), std::move(value)});
    return *this;
}

std::string HttpRequest::FormEncode(const std::vector<Field>& fields) {
    std::string out;
    for (const Field& field : fields) {
        // Even an empty field writes "=", so out is empty only before the first one.
        if (!out.empty()) out += '&';
        AppendEscaped(out, field.name);
        out += '=';
        AppendEscaped(out, field.value);
    }
    return out;
}

}  // namespace kav
