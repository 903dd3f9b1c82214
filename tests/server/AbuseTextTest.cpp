// Texts and numbers that look like something else: SQL in every field, path
// segment and query of a real kavrona-server, stored and shown as the very
// text where a field is free text and refused where it is an id; numbers in
// queries beyond any range; the largest scores kept to the last digit.

#include <gtest/gtest.h>

#include "server/AbuseRoutes.h"
#include "server/AnalyticsEvents.h"
#include "server/RandomUsers.h"
#include "server/SocialProfiles.h"

namespace kav::test::abuse {
namespace {

using nlohmann::json;

// Texts a query built by pasting would run, or a pattern would widen.
std::vector<std::string> SqlLooking(std::size_t longest) {
    // The last two texts sit on each side of the limit: one of exactly longest bytes and one a
    // byte longer. The fixed texts run up to 40 bytes, so a field with a small limit may refuse
    // some of those as well. That is why callers work out the expected status from the size of
    // each text.
    return {"' OR 1=1 --", "\"; DROP TABLE players; --", "'; DELETE FROM board_scores; --",
            "Robert'); DROP TABLE accounts;--", "' UNION SELECT token_hash FROM tokens --", "%", "_", "\\", "%_\\%'\"",
            "?1 $1 ?", "1; SELECT 1", "''''", std::string(longest, '\''), std::string(longest + 1, '%')};
}

// Percent-encodes byte by byte, so a quote (0x27) becomes %27 and a zero byte inside the string
// becomes %00 instead of ending it.
std::string UrlEncoded(const std::string& text) {
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned: a negative char is undefined for std::isalnum, and shifting it
    // would index HEX below zero.
    for (unsigned char c : text) {
        // Whatever is not a letter, digit, dash or underscore is escaped, slashes, question marks
        // and ampersands included. A text therefore stays inside the one path segment or query
        // value it is put into.
        if (std::isalnum(c) || c == '-' || c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // The high four bits come first, then the low four: a space, 0x20, gives '2' and '0'.
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

// The page's text with its entities read back.
std::string Unescaped(std::string html) {
    // The ampersand entity has to come last. Read first, it would turn "&amp;lt;" into "&lt;",
    // which the next rule would then turn into "<", a character the page never held. For the same
    // reason the inner loop steps past each character it puts in, so "&amp;amp;" ends as "&amp;"
    // and is not read a second time.
    for (const auto& [entity, c] : std::vector<std::pair<std::string, std::string>>{
             {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}})
        for (std::size_t at = 0; (at = html.find(entity, at)) != std::string::npos; ++at) html.replace(at, entity.size(), c);
    return html;
}

// Runs the same texts through profile fields, the uploaded player name, feed posts and analytics
// events. Each part derives its expected status from the size limit of its field, then reads the
// text back where the server shows it.
TEST(AbuseText, SqlInAFreeTextFieldIsStoredAndShownAsTheVeryText) {
    AbuseServer s;
    // The second player's state is taken before anything is sent and compared after the last
    // request, so damage done by any of the four loops shows.
    const State others = s.OwnStateOf(s.other);
    struct Field {
        const char* name;
        std::size_t maxBytes;
    };
    using server::SocialProfiles;
    // The limits are the server's own constants, so the two boundary texts move along when a limit
    // changes.
    const Field social[] = {{"first_name", SocialProfiles::MAX_NAME_BYTES}, {"last_name", SocialProfiles::MAX_NAME_BYTES},
                            {"name", SocialProfiles::MAX_NAME_BYTES}, {"locale", SocialProfiles::MAX_LOCALE_BYTES},
                            {"gender", SocialProfiles::MAX_GENDER_BYTES}};
    for (const Field& field : social)
        for (const std::string& text : SqlLooking(field.maxBytes)) {
            // Read anew before each Put, because the previous text may have been stored. A refused
            // Put must leave exactly this value, not the one the test began with.
            const json was = s.client.Get("/me", s.owner.token).body;
            Reply r = s.client.Put("/me", json{{field.name, text}}.dump(), s.owner.token);
            const bool fits = text.size() <= field.maxBytes;
            EXPECT_EQ(r.status, fits ? 200 : 400) << field.name << " " << text;
            // The text is wrapped in json so that both arms of the conditional have one type. A
            // text that fits must come back unchanged, and one that does not must leave the old
            // value in place.
            EXPECT_EQ(s.client.Get("/me", s.owner.token).body[field.name], fits ? json(text) : was[field.name])
                << field.name << " " << text;
        }
    for (const std::string& text : SqlLooking(server::EventRequest::MAX_NAME_BYTES)) {
        json upload = UserDataBody();
        upload["name"] = text;
        const bool fits = text.size() <= server::EventRequest::MAX_NAME_BYTES;
        EXPECT_EQ(s.client.Event(s.owner.token, upload).status, fits ? 200 : 400) << text;
        // A refused upload leaves nothing new to look for in the list of players.
        if (!fits) continue;
        // The level range runs from 0 to the maximum and the limit is far above the two profiles
        // expected, so a row lost or added by one of the texts changes the count.
        const json players = s.client.Players(s.observer, 0, server::EventRequest::MAX_LEVEL, 100);
        ASSERT_EQ(players.size(), 2u) << players;
        for (const json& p : players)
            if (p["userId"] == s.owner.playerId) {
                EXPECT_EQ(p["name"], text);
            }
    }
    for (const std::string& text : SqlLooking(500)) {
        // Unlike the other loops, this one expects every text to be taken, the one of 501 bytes
        // included. The text goes into the link as it is, without URL encoding, so the share page
        // has to escape it in both places.
        Reply posted = s.client.Post("/me/feed", json{{"message", text}, {"link", "https://example.com/?q=" + text}}.dump(),
                                     s.owner.token);
        // An ASSERT, since the share page below is addressed by the id in this answer.
        ASSERT_EQ(posted.status, 201) << text << ": " << posted.text;
        Reply page = s.client.Get("/share/" + posted.body["id"].get<std::string>());
        ASSERT_EQ(page.status, 200);
        // The page holds markup around the text, so the test searches for it instead of comparing
        // the whole. Reading the entities back first lets quotes and angle brackets match the text
        // as it was sent.
        EXPECT_NE(Unescaped(page.text).find(text), std::string::npos) << text;
        EXPECT_NE(Unescaped(page.text).find("https://example.com/?q=" + text), std::string::npos) << text;
    }
    for (const std::string& text : SqlLooking(server::AnalyticsEvents::MAX_NAME_BYTES)) {
        // One text serves as event name, parameter key and parameter value. The braces matter:
        // nlohmann json makes an object of a list only when each element is a pair starting with a
        // string, so the extra pair around the event makes "events" an array of one object.
        const json batch = {{"events", {{{"name", text}, {"time", "2026-12-26T12:00:00Z"}, {"params", {{text, text}}}}}}};
        Reply r = s.client.Post("/events", batch.dump(), s.owner.token);
        EXPECT_EQ(r.status, text.size() <= server::AnalyticsEvents::MAX_NAME_BYTES ? 202 : 400) << text << r.text;
    }
    // The other player and every table the texts named are as they were.
    ExpectSame(others, s.OwnStateOf(s.other));
    // Has to come before Stop, which ends the process this check talks to.
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

// Driven by the route table: for each valid body it replaces one string at a time with each text.
// The answer may be a success or a refusal, as the fields differ in what they take. It must only
// be an answer, below 500, that leaves the other player as it was.
TEST(AbuseText, SqlInEveryTextOfEveryBodyIsAnsweredWithoutAFaultAndTouchesNoOneElse) {
    AbuseServer s;
    const State others = s.OwnStateOf(s.other);
    int sent = 0;
    for (const Route& route : Routes())
        for (const std::string& valid : route.bodies) {
            // With exceptions turned off, a body that is not JSON gives a discarded value instead
            // of throwing, and the next line skips it.
            const json body = json::parse(valid, nullptr, false);
            if (body.is_discarded()) continue;  // a picture
            std::vector<json::json_pointer> places;
            PlacesOf(body, json::json_pointer(), places);
            for (const auto& place : places) {
                // PlacesOf collects places whatever their type, and only those that hold a string
                // are tried here.
                if (!body[place].is_string()) continue;
                for (const std::string& text : SqlLooking(40)) {
                    // Dumping the text as JSON quotes and escapes it, so the body stays well
                    // formed and the server's parser hands on the very text. The other fields keep
                    // their valid values, and body itself is left alone for the next round.
                    Reply r = s.AsOwner(route, With(body, place, json(text).dump()));
                    EXPECT_GT(r.status, 0) << Named(route) << " " << place.to_string() << " " << text;
                    EXPECT_LT(r.status, 500) << Named(route) << " " << place.to_string() << " " << text << ": " << r.text;
                    ++sent;
                }
            }
        }
    // Keeps the test from passing on an empty or shrunken route table. SqlLooking gives 14 texts,
    // so more than 200 requests need at least 15 string places: 14 places would give only 196.
    EXPECT_GT(sent, 200);
    ExpectSame(others, s.OwnStateOf(s.other));
    const json profiles = s.client.Players(s.observer, 0, server::EventRequest::MAX_LEVEL, 100);
    EXPECT_EQ(profiles.size(), 2u) << profiles;
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

// Tries each text as a name, as a password and as a device id. The account "Gizem" is the one a
// widened query would find, and it must still open with its own password at the end.
TEST(AbuseText, SqlInANameOrPasswordNeverLogsAnyoneIn) {
    AbuseServer s;
    Player named = s.client.Account("Gizem", "the right password");
    // Names an account may have that a pattern or a comment would widen.
    std::vector<std::string> texts = SqlLooking(40);
    // Read as a LIKE pattern, "G_zem" and "Giz%" would both match "Gizem". "a_b_" and
    // "drop--table" use only characters that a name may have, so the refusal of odd characters
    // does not cover them.
    texts.insert(texts.end(), {"a_b_", "drop--table", "G_zem", "Giz%"});
    for (const std::string& text : texts) {
        // Accounts: a name either is one (and then it is that very name) or
        // is refused.
        Reply made = s.client.Register(text, "a long password");
        EXPECT_TRUE(made.status == 201 || made.status == 400) << text << ": " << made.text;
        if (made.status == 201) {
            // The login must lead to the player just made. If the name were matched as a pattern,
            // it could find an account registered in an earlier round.
            Reply in = s.client.Login(text, "a long password");
            EXPECT_EQ(in.body.value("playerId", ""), made.body["playerId"]) << text;
            EXPECT_EQ(s.client.Register(text, "a long password").status, 409) << text;
        }
        // Puts the earlier tries more than a minute back. "Gizem" is tried once for each of the 18
        // texts, and with the clock standing still the limit of five tries a minute on a name
        // would answer 429 instead of the 401 expected below.
        s.clock.Advance(61);
        Reply wrongName = s.client.Login(text, text + " password");
        // Two refusals are right here: 400 for a text that cannot be a name and 401 for a wrong
        // password. The password differs from the one registered above, so even a name that was
        // just made must not log in.
        EXPECT_TRUE(wrongName.status == 401 || wrongName.status == 400) << text << ": " << wrongName.text;
        EXPECT_FALSE(wrongName.body.contains("token")) << text;
        // Here the name is valid and known and only the password is odd, so nothing but 401 will
        // do.
        Reply wrongPassword = s.client.Login("Gizem", text);
        EXPECT_EQ(wrongPassword.status, 401) << text << ": " << wrongPassword.text;
        EXPECT_FALSE(wrongPassword.body.contains("token")) << text;
        EXPECT_EQ(s.client.Post("/auth/device", json{{"deviceId", text}}.dump()).status, 400) << text;
    }
    s.clock.Advance(61);
    Reply in = s.client.Login("Gizem", "the right password");
    EXPECT_EQ(in.status, 200);
    EXPECT_EQ(in.body.value("playerId", ""), named.playerId);
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

// Puts ten odd segments into nine paths and bad values into otherwise valid queries. The refusal
// belongs to the path and not to the segment, so each path must answer all ten in the same way.
TEST(AbuseText, SqlInAPathSegmentOrAQueryIsRefusedAndChangesNothing) {
    AbuseServer s;
    const State before = s.OwnerState();
    // The segment goes between before and after: "/boards/" and "/me" with an encoded "%" make
    // "/boards/%25/me".
    const struct {
        const char* method;
        std::string before, after;
        int refusal;
        std::string body;
    } paths[] = {
        {"GET", "/", "/picture", 400, ""},
        {"PUT", "/", "", 403, MeBody().dump()},
        {"POST", "/", "/scores", 403, R"({"score": 99})"},
        {"GET", "/", "/scores", 403, ""},
        {"GET", "/share/", "", 404, ""},
        {"POST", "/boards/", "/scores", 404, R"({"value": 99})"},
        {"GET", "/boards/", "/me", 404, ""},
        {"GET", "/boards/", "", 404, ""},
        {"POST", "/achievements/", "", 400, R"({"percent": 99})"},
    };
    // The zero byte needs the explicit length 3, as a plain literal would end at it and leave
    // "me", a segment that is valid. The owner's id with a quote added checks that an id is
    // compared whole and not by how it begins.
    std::vector<std::string> segments = {"me' OR '1'='1", "me\"; DROP TABLE players; --", "%", "\\", std::string("me\0", 3), "*",
                                         "LevelLeaderboard' --", s.owner.playerId + "'", std::string(65, 'a'),
                                         "' UNION SELECT token_hash FROM tokens --"};
    for (const auto& p : paths)
        for (const std::string& segment : segments) {
            const std::string path = p.before + UrlEncoded(segment) + p.after;
            Reply r = s.client.Send(p.method, path, p.body, AbuseServer::Bearer(s.owner.token));
            EXPECT_EQ(r.status, p.refusal) << p.method << " " << path << ": " << r.text;
        }
    // Each path is right up to its query value, so the 400 comes from the value. "ALL" is among
    // them because scopes are matched by case: only "all" in small letters is one.
    const std::pair<std::string, int> queries[] = {
        {"/boards/LevelLeaderboard?scope=" + UrlEncoded("all' OR 1=1 --"), 400},
        {"/boards/LevelLeaderboard?scope=ALL", 400},
        {"/boards/LevelLeaderboard/me?scope=" + UrlEncoded("week; DROP TABLE board_scores"), 400},
        {"/boards/LevelLeaderboard?limit=" + UrlEncoded("5 OR 1=1"), 400},
        {"/stress/getRandomUsers.php?count=" + UrlEncoded("1; DROP TABLE players"), 400},
        {"/" + s.owner.playerId + "/picture?width=" + UrlEncoded("120' --"), 400},
    };
    for (const auto& [path, status] : queries) {
        Reply r = s.client.Get(path, s.owner.token);
        EXPECT_EQ(r.status, status) << path << ": " << r.text;
    }
    s.ExpectUnchangedAndAlive(before);
}

TEST(AbuseNumbers, NumbersInAQueryBeyondTheirRangeAreRefusedOrHeldToIt) {
    AbuseServer s;
    const State before = s.OwnerState();
    // The two long numbers starting with 9223 or -9223 lie one step outside the 64-bit signed
    // range. "%00" is encoded once more before it is sent, so the server sees those three
    // characters and not a zero byte.
    const std::vector<std::string> wrong = {"-1", "-0", "0", "1.5", "1e3", "+5", " 5", "5 ", "0x10", "",
                                            "-9223372036854775809", "9223372036854775808", "99999999999999999999999",
                                            "1000000000000000000", "NaN", "%00"};
    for (const std::string& n : wrong) {
        // Sides are 16 to 512, a board's page 1 to 100: nothing else is one.
        for (const std::string& path : {"/" + s.owner.playerId + "/picture?width=" + UrlEncoded(n),
                                        "/" + s.owner.playerId + "/picture?height=" + UrlEncoded(n),
                                        "/boards/LevelLeaderboard?limit=" + UrlEncoded(n)}) {
            Reply r = s.client.Get(path, s.owner.token);
            EXPECT_EQ(r.status, 400) << path << ": " << r.text;
        }
        // A count of random users beyond the most there are gets the most.
        Reply users = s.client.Get("/stress/getRandomUsers.php?count=" + UrlEncoded(n));
        // Picks out the three positive numbers of 19 digits or more, which are held to the most
        // instead of being refused. The size is tested first, so the first character is never
        // looked at when the text is empty.
        const bool huge = n.size() >= 19 && n[0] != '-';
        EXPECT_EQ(users.status, huge ? 200 : 400) << n << ": " << users.text;
        if (huge) {
            EXPECT_LE(users.body.size(), static_cast<std::size_t>(server::RandomUsers::MAX_COUNT)) << n;
        }
    }
    for (const char* side : {"15", "513"})
        EXPECT_EQ(s.client.Get("/x/picture?width=" + std::string(side)).status, 400) << side;
    EXPECT_EQ(s.client.Get("/boards/LevelLeaderboard?limit=101", s.owner.token).status, 400);
    s.ExpectUnchangedAndAlive(before);
}

// Sends the largest 64-bit value to the player's own score and to a board, then fills a batch of
// events to its limit and one beyond.
TEST(AbuseNumbers, TheLargestScoresAreKeptToTheLastDigitAndABatchOverItsSizeIsRefusedWhole) {
    AbuseServer s;
    // This is 9223372036854775807. A double cannot hold it and would round it to ...808, so any
    // step that went through floating point would show in the last digit.
    const std::int64_t MOST = std::numeric_limits<std::int64_t>::max();
    // One body serves both routes: the player's scores take "score" and the board takes "value".
    const json most = {{"score", MOST}, {"value", MOST}};
    ASSERT_EQ(s.client.Post("/me/scores", most.dump(), s.owner.token).status, 200);
    EXPECT_EQ(s.client.Get("/me/scores", s.owner.token).body["score"], MOST);
    Reply best = s.client.Post("/boards/LevelLeaderboard/scores", most.dump(), s.owner.token);
    ASSERT_EQ(best.status, 200) << best.text;
    EXPECT_EQ(best.body["best"], MOST);
    // A later, smaller value must not replace the best.
    EXPECT_EQ(s.client.Post("/boards/LevelLeaderboard/scores", R"({"value": 1})", s.owner.token).body["best"], MOST);
    Reply board = s.client.Get("/boards/LevelLeaderboard?scope=week", s.owner.token);
    EXPECT_EQ(board.body["me"], json({{"rank", 1}, {"value", MOST}})) << board.text;

    // A batch of events: MAX_BATCH is taken, one more refuses the whole.
    json events = json::array();
    // The <= is meant: it makes MAX_BATCH + 1 events, one too many.
    for (std::size_t i = 0; i <= server::AnalyticsEvents::MAX_BATCH; ++i)
        events.push_back({{"name", "tap"}, {"time", "2026-12-26T12:00:00Z"}});
    Reply over = s.client.Post("/events", json{{"events", events}}.dump(), s.owner.token);
    EXPECT_EQ(over.status, 400) << over.text;
    // Dropping one event leaves exactly MAX_BATCH, so the size alone decides between the 400 above
    // and the 202 below.
    events.erase(events.end() - 1);
    Reply full = s.client.Post("/events", json{{"events", events}}.dump(), s.owner.token);
    EXPECT_EQ(full.status, 202) << full.text;
    EXPECT_EQ(full.body["stored"], server::AnalyticsEvents::MAX_BATCH);
    ExpectServing(s.client);
    EXPECT_EQ(s.server.Stop(), 0);
}

}  // namespace
}  // namespace kav::test::abuse
