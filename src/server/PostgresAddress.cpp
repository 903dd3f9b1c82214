#include "server/PostgresAddress.h"

namespace kav::server {

namespace {

constexpr std::string_view HIDDEN = "***";

struct PasswordSpan {
    std::size_t at = 0;
    std::size_t size = 0;
};

/// Where the password sits in the address, read as libpq reads it: the
/// credentials end at the first '@' before the first '/', the user name at
/// their first ':'.
PasswordSpan FindPassword(std::string_view url) {
    std::size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::size_t start = scheme + 3;
    std::size_t end = url.find_first_of("@/", start);
    if (end == std::string_view::npos || url[end] != '@') return {};
    std::size_t colon = url.find(':', start);
    if (colon == std::string_view::npos || colon > end) return {};
    return {colon + 1, end - colon - 1};
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

void ReplaceAll(std::string& text, std::string_view what) {
    if (what.empty()) return;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + HIDDEN.size())) {
        text.replace(at, what.size(), HIDDEN);
    }
}

}  // namespace

std::string PostgresAddress::Password(std::string_view url) {
    PasswordSpan span = FindPassword(url);
    return PercentDecoded(url.substr(span.at, span.size));
}

std::string PostgresAddress::WithoutPassword(std::string_view url) {
    PasswordSpan span = FindPassword(url);
    std::string out(url);
    if (span.size > 0) out.replace(span.at, span.size, HIDDEN);
    return out;
}

std::string PostgresAddress::Scrubbed(std::string text, std::string_view url) {
    PasswordSpan span = FindPassword(url);
    ReplaceAll(text, url.substr(span.at, span.size));
    ReplaceAll(text, Password(url));
    return text;
}

std::string PostgresAddress::WithDefaults(std::string_view url) {
    std::string out(url);
    if (out.find("connect_timeout=") == std::string::npos) {
        out += out.find('?') == std::string::npos ? '?' : '&';
        out += "connect_timeout=" + std::to_string(CONNECT_TIMEOUT_SECONDS);
    }
    return out;
}

}  // namespace kav::server
