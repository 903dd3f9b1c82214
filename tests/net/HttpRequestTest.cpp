/*
 * Builds GET, JSON POST and form POST requests and compares their fields with exact expected
 * values; nothing is sent. The table pins the form encoding byte by byte, and the helper test then
 * shows the same encoding in a form body.
 */
#include "platform/net/HttpRequest.h"

#include <gtest/gtest.h>

using namespace kav;

TEST(HttpRequest, FormEncodingKeepsOnlyTheSafeBytes) {
    struct Case {
        std::vector<HttpRequest::Field> fields;
        std::string encoded;
    };
    // A space becomes + and a literal + becomes %2B, so the two stay apart after decoding. The
    // bytes row passes the length 3 because a plain literal would end at its leading NUL.
    const std::vector<Case> cases{
        {{}, ""},
        {{{"count", "5"}}, "count=5"},
        {{{"a", "x y"}, {"b", ""}}, "a=x+y&b="},
        {{{"q", "a&b=c+d%"}}, "q=a%26b%3Dc%2Bd%25"},
        {{{"safe", "Az09*-._"}, {"not", "~!'()/?#"}}, "safe=Az09*-._&not=%7E%21%27%28%29%2F%3F%23"},
        {{{"name", "İğ"}}, "name=%C4%B0%C4%9F"},
        {{{"bytes", std::string("\0\n\xff", 3)}}, "bytes=%00%0A%FF"},
        {{{"k y", "v"}}, "k+y=v"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpRequest::FormEncode(c.fields), c.encoded);
}

TEST(HttpRequest, HelpersSetMethodBodyAndContentType) {
    HttpRequest get = HttpRequest::Get("http://h/stress/getRandomUsers.php", {{"count", "10"}});
    EXPECT_EQ(get.method, HttpRequest::Method::Get);
    EXPECT_EQ(get.url, "http://h/stress/getRandomUsers.php?count=10");
    // A URL that already has a ? is extended with &, and an empty field list adds neither.
    EXPECT_EQ(HttpRequest::Get("http://h/p?a=1", {{"b", "2"}}).url, "http://h/p?a=1&b=2");
    EXPECT_EQ(HttpRequest::Get("http://h/p", {}).url, "http://h/p");
    EXPECT_TRUE(get.headers.empty());
    EXPECT_EQ(get.connectTimeoutSeconds, HttpRequest::CONNECT_TIMEOUT_SECONDS);
    EXPECT_EQ(get.timeoutSeconds, HttpRequest::TIMEOUT_SECONDS);
    EXPECT_EQ(get.maxReplyBytes, HttpRequest::MAX_REPLY_BYTES);

    HttpRequest json = HttpRequest::PostJson("http://h/e", {{"eventKey", std::string("Us\xffr")}});
    EXPECT_EQ(json.method, HttpRequest::Method::Post);
    // A lone 0xFF is not valid UTF-8, so the three bytes of U+FFFD take its place.
    EXPECT_EQ(json.body, "{\"eventKey\":\"Us\xEF\xBF\xBDr\"}");
    ASSERT_EQ(json.headers.size(), 1u);
    EXPECT_EQ(json.headers[0].name, "Content-Type");
    EXPECT_EQ(json.headers[0].value, "application/json");

    HttpRequest form = HttpRequest::PostForm("http://h/f", {{"a", "1 2"}});
    EXPECT_EQ(form.body, "a=1+2");
    ASSERT_EQ(form.headers.size(), 1u);
    EXPECT_EQ(form.headers[0].value, "application/x-www-form-urlencoded");
}
