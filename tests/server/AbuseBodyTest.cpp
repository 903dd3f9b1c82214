// What a request carries: every route of a real kavrona-server against
// bodies and headers over its limits, malformed JSON and fields of the wrong
// kind or out of range; each refused without changing a thing.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "server/AbuseRoutes.h"
#include "server/AnalyticsEvents.h"
#include "server/BackendServer.h"

namespace kav::test::abuse {
namespace {

using nlohmann::json;

// Both ends belong to the range, so the nearest wrong values are lowest - 1 and highest + 1.
struct Range {
    std::int64_t lowest;
    std::int64_t highest;
};

// The range of every whole-number field a body holds.
std::optional<Range> WholeRange(const std::string& field) {
    using server::EventRequest;
    // For fields with no limit but that of the type: their first refused value is 2^63.
    constexpr std::int64_t ANY = std::numeric_limits<std::int64_t>::max();
    // Keyed by the bare field name, so a name has the same range in every route's body. A
    // whole-number field with no row here gets only the wrong-kind values, none at its limits.
    static const std::map<std::string, Range> ranges = {
        {"level", {1, EventRequest::MAX_LEVEL}},    {"RaceIndex", {0, EventRequest::MAX_INDEX}},
        {"EggIndex", {0, EventRequest::MAX_INDEX}}, {"minLevel", {0, EventRequest::MAX_LEVEL}},
        {"maxLevel", {0, EventRequest::MAX_LEVEL}}, {"limit", {1, EventRequest::MAX_LIMIT}},
        {"score", {0, ANY}},                        {"value", {0, ANY}},
    };
    auto it = ranges.find(field);
    // No range means the field is not a whole number, as with a text or "percent", and the caller
    // then leaves out the range values.
    return it == ranges.end() ? std::nullopt : std::optional<Range>(it->second);
}

// The first whole number over the range, as JSON text. Adding 1 to the largest int64 would
// overflow, which is undefined for signed numbers, so that one result is spelled out.
std::string Above(std::int64_t highest) {
    return highest == std::numeric_limits<std::int64_t>::max() ? "9223372036854775808" : std::to_string(highest + 1);
}

// Values no field of its kind takes.
std::vector<std::string> WrongValuesFor(const std::string& field, const json& valid) {
    std::vector<std::string> wrong = {"null", "true", "{}", "[]", "{\"$ne\": null}", "NaN", "Infinity", "-Infinity",
                                      "\"\\uD800\""};
    if (!valid.is_number()) wrong.insert(wrong.end(), {"12", "-0", "1e999"});
    // An empty text counts as wrong only where the valid value is no text: UserDataBody itself
    // sends an empty userId.
    if (!valid.is_string()) wrong.insert(wrong.end(), {"\"12\"", "\"\""});
    if (valid.is_array()) std::erase(wrong, "[]");  // an empty list is a list
    // Swaps the two containers: a list becomes an object whose key looks like an index, an object
    // becomes a list of one.
    if (valid.is_array() || valid.is_object()) wrong.push_back(valid.is_array() ? "{\"0\": {}}" : "[{}]");
    if (auto range = WholeRange(field)) {
        // 1e2 equals 100 but is written as a floating-point number, and so is refused like 1.5.
        // 18446744073709551616 is 2^64, one over the largest uint64; 9223372036854775808 fits a
        // uint64 but not an int64, where a careless conversion would turn it negative.
        wrong.insert(wrong.end(), {"1.5", "1e2", "-0.0", "1e999", "-1e999", "18446744073709551616",
                                   "-9223372036854775809", "9223372036854775808", std::to_string(range->lowest - 1),
                                   Above(range->highest), "-1"});
        // -0 is the whole number 0, so it is wrong only where the range starts above 0, as for
        // "level" and "limit".
        if (range->lowest > 0) wrong.push_back("-0");
        // 10^18 fits an int64, so "score" and "value" may take it; only fields with a smaller
        // limit must refuse it.
        if (range->highest < 1000000000000000000) wrong.push_back("1000000000000000000");
    }
    // A percent may have a fraction, so it has no row in WholeRange and brings its own values, the
    // nearest lying 0.0001 outside 0 to 100.
    if (field == "percent")
        wrong.insert(wrong.end(), {"-0.0001", "100.0001", "101", "-1", "1e308", "-1e308", "1e999", "\"50\""});
    return wrong;
}

TEST(AbuseBodies, EveryRouteRefusesABodyOverItsLimitWith413AndChangesNothing) {
    AbuseServer s;
    const State before = s.OwnerState();
    for (const Route& route : Routes()) {
        const std::size_t limit = route.path == "/events" ? server::AnalyticsEvents::MAX_BODY_BYTES
                                                          : server::BackendServer::MAX_BODY_BYTES;
        // A valid body padded past the limit where it is JSON, else bytes.
        std::string over = route.bodies.empty() ? std::string(limit + 1, ' ') : route.bodies[0];
        // Brings the body to exactly limit + 1 bytes. In an object the spaces go before the
        // closing brace, so it stays valid JSON and only its size is wrong. With a limit of 100, a
        // body of 12 bytes gets 89 spaces and ends at 101. A body already longer than limit + 1
        // would make the subtraction wrap around.
        over.insert(over.size() - (over.front() == '{' ? 1 : 0), std::string(limit + 1 - over.size(), ' '));
        // The brackets are malformed JSON as well, so a 413 instead of a 400 shows that the size
        // is judged before the text is parsed.
        for (const std::string& body : {over, std::string(3 * limit, '[')}) {
            Reply r = s.AsOwner(route, body);
            EXPECT_EQ(r.status, 413) << Named(route) << " " << body.size() << " bytes: " << r.text;
        }
    }
    // Stops the server, so nothing can be sent after it.
    s.ExpectUnchangedAndAlive(before);
}

TEST(AbuseBodies, HugeHeadersAndBrokenFramingAreRefusedAndTheServerLivesOn) {
    AbuseServer s;
    const State before = s.OwnerState();
    // The owner's valid token goes with the requests, so a refusal is not owed to a missing login,
    // and a score that did get through would show in the owner's state.
    const std::string auth = "Authorization: Bearer " + s.owner.token + "\r\n";
    const std::string score = R"({"score": 77})";
    // A complete request in itself. If the server left the GET's body unread and took it for the
    // next request on the connection, the owner's score would go from 40 to 77 and the comparison
    // at the end would fail.
    const std::string smuggled = "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth +
                                 "Content-Length: " + std::to_string(score.size()) + "\r\n\r\n" + score;
    std::string manyHeaders;
    for (int i = 0; i < 20000; ++i) manyHeaders += "X-Filler-" + std::to_string(i) + ": x\r\n";
    // Chunk sizes are hexadecimal: "100000" announces 0x100000 = 1048576 bytes, just the length of
    // the spaces that follow it.
    const struct {
        const char* what;
        std::string request;
    } cases[] = {
        {"a header line of 100 KB",
         "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "X-Big: " + std::string(100000, 'a') +
             "\r\nContent-Length: " + std::to_string(score.size()) + "\r\n\r\n" + score},
        {"20 000 headers",
         "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + manyHeaders + "Content-Length: " +
             std::to_string(score.size()) + "\r\n\r\n" + score},
        {"a path of 100 KB", "GET /" + std::string(100000, 'a') + "/scores HTTP/1.1\r\nHost: x\r\n" + auth + "\r\n"},
        {"a length beyond any number",
         "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "Content-Length: 99999999999999999999999\r\n\r\n" + score},
        {"a negative length", "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "Content-Length: -1\r\n\r\n" + score},
        {"a chunked body of 1 MB",
         "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "Transfer-Encoding: chunked\r\n\r\n100000\r\n" +
             std::string(0x100000, ' ') + "\r\n0\r\n\r\n"},
        {"a chunk of a size beyond any number",
         "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth +
             "Transfer-Encoding: chunked\r\n\r\nffffffffffffffffffffff\r\n" + score + "\r\n0\r\n\r\n"},
        {"a request line of no HTTP", "SCORE 77 PLEASE\r\n\r\n"},
        {"a GET whose body is another request",
         "GET /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "Content-Length: " + std::to_string(smuggled.size()) +
             "\r\n\r\n" + smuggled},
        {"a header with no colon", "POST /me/scores HTTP/1.1\r\nHost: x\r\n" + auth + "Broken\r\n\r\n"},
    };
    for (const auto& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const int status = RawStatus(s.server, c.request);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << c.what << " hung";
        // Refused, or the connection closed with no reply: never served.
        EXPECT_TRUE(status == 0 || (status >= 400 && status < 500)) << c.what << ": " << status;
        // Asked after each case, so that a server brought down by one is noticed there and not
        // some cases later.
        ExpectServing(s.client);
    }
    ExpectSame(before, s.OwnerState());
    EXPECT_EQ(s.server.Stop(), 0);
}

TEST(AbuseBodies, AFieldOfTheWrongKindOrOutOfRangeIsRefusedWith400AndChangesNothing) {
    AbuseServer s;
    const State before = s.OwnerState();
    // Counts the requests sent, so the test cannot pass by finding no fields to break.
    int cases = 0;
    for (const Route& route : Routes())
        for (const std::string& valid : route.bodies) {
            // With exceptions off, a body that is not JSON comes back as discarded instead of
            // throwing.
            const json body = json::parse(valid, nullptr, false);
            if (body.is_discarded()) continue;  // a picture
            std::vector<json::json_pointer> places;
            // Containers and list items are places too: the /events body gives /events, /events/0,
            // /events/0/name and /events/0/time. The last part of /events/0 is "0", which has no
            // range, so it gets only values of the wrong kind.
            PlacesOf(body, json::json_pointer(), places);
            for (const auto& place : places) {
                const std::string field = place.back();
                for (const std::string& wrong : WrongValuesFor(field, body[place])) {
                    // One value is broken per request and the rest stays valid, so the 400 can
                    // only be owed to that value.
                    const std::string sent = With(body, place, wrong);
                    Reply r = s.AsOwner(route, sent);
                    EXPECT_EQ(r.status, 400) << Named(route) << " " << sent << ": " << r.text;
                    ++cases;
                }
            }
        }
    EXPECT_GT(cases, 300);
    ExpectSame(before, s.OwnerState());
    // None of them made the account the valid register body names.
    EXPECT_EQ(s.client.Register("Yeni", "a long password").status, 201);
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

TEST(AbuseBodies, MalformedJsonIsRefusedWith400AndTheValidBodyStillWorksAfter) {
    AbuseServer s;
    const State before = s.OwnerState();
    // Opened 10000 levels deep and never closed: a parser that calls itself for each level could
    // run out of stack.
    std::string deep(10000, '[');
    // The pointers stay good because Routes() returns a static vector that is never changed.
    std::vector<const Route*> writes;
    for (const Route& route : Routes()) {
        if (route.bodies.empty() || route.bodies[0].front() != '{') continue;
        const std::string valid = route.bodies[0];
        // Two documents in a row, a trailing comma and an unclosed brace all hold the whole valid
        // body, so a parser that stops at the first complete value would wrongly take some of
        // them. The cuts added below run from the empty body to one byte short of the whole, and
        // each lacks at least the final brace.
        std::vector<std::string> bodies = {deep, "{\"a\": " + deep + "}", valid + valid, valid + ",", "{" + valid, valid.substr(0, valid.size() - 1) + ",}"};
        // Every cut of the valid body.
        for (std::size_t cut = 0; cut < valid.size(); ++cut) bodies.push_back(valid.substr(0, cut));
        // Each text of the body broken: invalid UTF-8, a raw NUL or line break
        // (not JSON), an escaped NUL (no name or id holds one; a password may).
        const json body = json::parse(valid);
        std::vector<json::json_pointer> places;
        PlacesOf(body, json::json_pointer(), places);
        for (const auto& place : places) {
            if (!body[place].is_string()) continue;
            const std::string text = body[place].get<std::string>();
            // C3 opens a two-byte UTF-8 sequence that 28 cannot continue, and FF occurs nowhere in
            // UTF-8. The NUL is built with a count because a literal would end at it.
            for (const std::string& broken : {"\"" + text + "\xC3\x28\"", "\"" + text + "\xFF\"",
                                              "\"" + text + std::string(1, '\0') + "\"", "\"" + text + "\n\""})
                bodies.push_back(With(body, place, broken));
            // The escape is valid JSON, so here the parser has no complaint and the check of the
            // field must refuse it.
            if (place.back() != "password") bodies.push_back(With(body, place, "\"" + text + "\\u0000\""));
        }
        for (const std::string& sent : bodies) {
            Reply r = s.AsOwner(route, sent);
            EXPECT_GE(r.status, 400) << Named(route) << " " << json(sent.substr(0, 80)).dump(-1, ' ', true);
            EXPECT_LT(r.status, 500) << Named(route) << " " << json(sent.substr(0, 80)).dump(-1, ' ', true) << ": " << r.text;
        }
        if (route.writes) writes.push_back(&route);
    }
    // Compared before the valid bodies go out, since those change the state on purpose.
    ExpectSame(before, s.OwnerState());
    // The bodies were refused for their faults: each valid one is taken and
    // shows.
    for (const Route* route : writes) {
        // Read anew for each route: against one early state, a write that did nothing would pass
        // on the changes of the routes before it. The values differ from what AbuseServer set up,
        // such as a score of 41 over 40, so each write can be seen.
        const State was = s.OwnerState();
        Reply r = s.AsOwner(*route, route->bodies[0]);
        EXPECT_LT(r.status, 300) << Named(*route) << ": " << r.text;
        EXPECT_NE(s.OwnerState(), was) << Named(*route) << " changed nothing";
    }
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

}  // namespace
}  // namespace kav::test::abuse
