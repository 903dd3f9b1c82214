/*
 * Turns `?` and `?N` into `$N` in one left-to-right pass and copies everything else unchanged.
 * Quoted text and comments are recognised before placeholders and copied whole, so a `?` inside
 * them is never numbered. The skip helpers take the position of an opening mark and return the
 * position after its end, from which the caller carries on. Nothing is kept between calls.
 */
#include "server/PostgresParameters.h"

#include <algorithm>
#include <cctype>

namespace kav::server {

namespace {

// The cast is needed because std::isdigit is undefined for a negative char, which a UTF-8 byte can
// be where char is signed.
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// The position just after the quoted text that starts at `start` (a ' or a
/// "; a doubled quote stays inside), or the end when it is never closed.
std::size_t SkipQuoted(std::string_view sql, std::size_t start) {
    const char quote = sql[start];
    std::size_t at = start + 1;
    while (at < sql.size()) {
        if (sql[at] == quote) {
            if (at + 1 < sql.size() && sql[at + 1] == quote) {
                at += 2;
                continue;
            }
            return at + 1;
        }
        ++at;
    }
    return sql.size();
}

/// The position just after a comment that starts at `start` (-- to the end of
/// the line, /* */ nested as PostgreSQL nests them).
std::size_t SkipComment(std::string_view sql, std::size_t start) {
    if (sql[start] == '-') {
        std::size_t end = sql.find('\n', start);
        return end == std::string_view::npos ? sql.size() : end + 1;
    }
    int depth = 0;
    std::size_t at = start;
    while (at + 1 < sql.size()) {
        if (sql[at] == '/' && sql[at + 1] == '*') {
            ++depth;
            at += 2;
        } else if (sql[at] == '*' && sql[at + 1] == '/') {
            at += 2;
            if (--depth == 0) return at;
        } else {
            ++at;
        }
    }
    return sql.size();
}

bool StartsComment(std::string_view sql, std::size_t at) {
    if (at + 1 >= sql.size()) return false;
    return (sql[at] == '-' && sql[at + 1] == '-') || (sql[at] == '/' && sql[at + 1] == '*');
}

/// The statement's first word, upper-cased, past blanks and comments.
std::string FirstWord(std::string_view sql) {
    std::size_t at = 0;
    while (at < sql.size()) {
        if (std::isspace(static_cast<unsigned char>(sql[at]))) {
            ++at;
        } else if (StartsComment(sql, at)) {
            at = SkipComment(sql, at);
        } else {
            break;
        }
    }
    std::string word;
    // A statement that opens with something other than a letter, such as `(`, gives an empty word
    // and so does not count as a write.
    while (at < sql.size() && std::isalpha(static_cast<unsigned char>(sql[at]))) {
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[at++])));
    }
    return word;
}

}  // namespace

PostgresParameters RewriteParameters(std::string_view sql) {
    PostgresParameters out;
    const std::string first = FirstWord(sql);
    out.writes = first == "INSERT" || first == "UPDATE" || first == "DELETE" || first == "MERGE";
    out.sql.reserve(sql.size() + 8);
    std::size_t at = 0;
    while (at < sql.size()) {
        const char c = sql[at];
        if (c == '\'' || c == '"' || StartsComment(sql, at)) {
            std::size_t end = (c == '\'' || c == '"') ? SkipQuoted(sql, at) : SkipComment(sql, at);
            out.sql.append(sql.substr(at, end - at));
            at = end;
            continue;
        }
        if (c != '?') {
            out.sql.push_back(c);
            ++at;
            continue;
        }
        ++at;
        int number = 0;
        if (at < sql.size() && IsDigit(sql[at])) {
            while (at < sql.size() && IsDigit(sql[at])) {
                // Capping at every digit keeps a long number from overflowing the int, yet leaves
                // it out of range: `?99999` goes 9, 99, 999, 9999, 65536.
                number = std::min(number * 10 + (sql[at] - '0'), MAX_PARAMETERS + 1);
                ++at;
            }
        } else {
            number = out.count + 1;
        }
        // The pass goes on after a bad number, so sql and count are filled in even when ok is
        // false.
        if (number < 1 || number > MAX_PARAMETERS) out.ok = false;
        out.count = std::max(out.count, number);
        out.sql += '$';
        out.sql += std::to_string(number);
    }
    return out;
}

}  // namespace kav::server
