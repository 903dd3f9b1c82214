/*
 * Checks and joins addresses by plain character rules, with no decoding or full URL parsing.
 */
#include "platform/sdk/OnlineAddress.h"

namespace kav::OnlineAddress {

namespace {
bool IsIdChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}
}  // namespace

bool IsServiceUrl(std::string_view url) {
    std::string_view rest;
    if (url.starts_with("http://")) rest = url.substr(7);
    else if (url.starts_with("https://")) rest = url.substr(8);
    else return false;
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    for (char c : rest) {
        // Where char is signed, a byte above 0x7f would be negative and pass for a control byte;
        // the cast prevents that.
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f || c == '?' || c == '#' || c == '\\' || c == '@') return false;
    }
    return true;
}

std::string Join(std::string_view base, std::string_view path) {
    while (base.ends_with('/')) base.remove_suffix(1);
    while (path.starts_with('/')) path.remove_prefix(1);
    std::string out(base);
    out += '/';
    out += path;
    return out;
}

bool IsSafeId(std::string_view id, std::size_t maxLength) {
    if (id.empty() || id.size() > maxLength) return false;
    for (char c : id)
        if (!IsIdChar(c)) return false;
    return true;
}

}  // namespace kav::OnlineAddress
