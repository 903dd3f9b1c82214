// The social profile, level scores and shared posts against a real
// kavrona-server.

#include <gtest/gtest.h>

#include "server/ServerTestSupport.h"

namespace kav::test {
namespace {

using nlohmann::json;

// Starts from a fresh account, then writes all fields, then one, and compares the complete profile
// after each step.
TEST(SocialRoute, MeKeepsWhatIsPutAndLeavesTheOtherFieldsAlone) {
    ServerProcess server({"--minimal-password-limits"});
    ServerClient client(server);
    Player p = client.Account("Zeynep");
    Reply fresh = client.Get("/me", p.token);
    ASSERT_EQ(fresh.status, 200) << fresh.text;
    // The whole object is compared, so an additional field in the reply fails as well as a wrong
    // default.
    EXPECT_EQ(fresh.body, (json{{"id", p.playerId}, {"first_name", "Zeynep"}, {"last_name", ""}, {"name", "Zeynep"},
                                {"locale", "en_US"}, {"gender", ""}}));

    Reply put = client.Put("/me", R"({"first_name": "Zeynep", "last_name": "Öztürk", "name": "Zeynep Öztürk",
                                      "locale": "tr_TR", "gender": "female"})", p.token);
    ASSERT_EQ(put.status, 200) << put.text;
    // A subset changes only itself, and PUT /{own id} is the same as /me.
    Reply subset = client.Put("/" + p.playerId, R"({"last_name": "Şen"})", p.token);
    ASSERT_EQ(subset.status, 200) << subset.text;
    // "name" stays "Zeynep Öztürk" although last_name is now "Şen": the full name is a field of
    // its own, not put together from the other two.
    const json expected{{"id", p.playerId}, {"first_name", "Zeynep"}, {"last_name", "Şen"}, {"name", "Zeynep Öztürk"},
                        {"locale", "tr_TR"}, {"gender", "female"}};
    EXPECT_EQ(subset.body, expected);
    // Read back separately, since the reply to a PUT could show a change that was not kept.
    EXPECT_EQ(client.Get("/me", p.token).body, expected);
}

TEST(SocialRoute, AToken403sOnAnotherPlayersProfileAndScoreAndChangesNothing) {
    ServerProcess server({"--minimal-password-limits"});
    ServerClient client(server);
    Player mine = client.Account("Emre");
    Player theirs = client.Account("Elif");
    // Gives the other player a known score, so that the refused post of 0 below would be noticed
    // if it replaced the 7.
    ASSERT_EQ(client.Post("/me/scores", R"({"score": 7})", theirs.token).status, 200);

    // The token is valid but belongs to someone else, hence 403; a missing or unknown token gets
    // 401.
    EXPECT_EQ(client.Put("/" + theirs.playerId, R"({"name": "Hacked"})", mine.token).status, 403);
    EXPECT_EQ(client.Post("/" + theirs.playerId + "/scores", R"({"score": 0})", mine.token).status, 403);
    // An id that no player has gets the same 403 as a real one, so the reply does not tell which
    // ids exist.
    EXPECT_EQ(client.Put("/pnosuchplayer", R"({"name": "Hacked"})", mine.token).status, 403);
    // Read with the owner's token, to show that the refused requests left both name and score as
    // they were.
    EXPECT_EQ(client.Get("/me", theirs.token).body["name"], "Elif");
    EXPECT_EQ(client.Get("/me/scores", theirs.token).body["score"], 7);
    // Their own id works for them.
    EXPECT_EQ(client.Post("/" + theirs.playerId + "/scores", R"({"score": 8})", theirs.token).status, 200);
    EXPECT_EQ(client.Get("/me/scores", theirs.token).body["score"], 8);
}

TEST(SocialRoute, RefusesMissingTokensAndMalformedBodies) {
    ServerProcess server({"--minimal-password-limits"});
    ServerClient client(server);
    Player p = client.Account("Burak");
    EXPECT_EQ(client.Get("/me").status, 401);
    // A token that was never issued is answered like a missing one.
    EXPECT_EQ(client.Get("/me", std::string(64, '0')).status, 401);
    EXPECT_EQ(client.Put("/me", R"({"name": "x"})", "").status, 401);
    EXPECT_EQ(client.Post("/me/scores", R"({"score": 1})").status, 401);
    EXPECT_EQ(client.Post("/me/feed", R"({"message": "hi", "link": ""})").status, 401);

    for (const char* body : {"{", "[]", R"({"name": 5})", R"({"name": "a\u0001b"})", R"({"locale": "a-very-long-locale-name"})",
                             R"({"name": [[[[[[[[[[[]]]]]]]]]]]})"})
        EXPECT_EQ(client.Put("/me", body, p.token).status, 400) << body;
    // Scores are neither rounded nor converted from text. The last one is 2^64 - 1, beyond a
    // signed 64-bit integer, where a careless cast would turn it into -1.
    for (const char* body : {R"({})", R"({"score": -1})", R"({"score": 1.5})", R"({"score": "3"})",
                             R"({"score": 18446744073709551615})"})
        EXPECT_EQ(client.Post("/me/scores", body, p.token).status, 400) << body;
    // The second body needs the R"j( form, because the )" after alert(1 would end an ordinary raw
    // string. Its link is refused for its scheme, the others for a missing message and one that is
    // not text.
    for (const char* body : {R"({"link": "https://a.b"})", R"j({"message": "hi", "link": "javascript:alert(1)"})j",
                             R"({"message": 3})"})
        EXPECT_EQ(client.Post("/me/feed", body, p.token).status, 400) << body;
    // None of the refused bodies may have changed the profile.
    EXPECT_EQ(client.Get("/me", p.token).body["name"], "Burak");
}

TEST(SocialRoute, TheSharePageShowsThePostWithEveryPlayerTextEscaped) {
    ServerProcess server({"--minimal-password-limits"});
    ServerClient client(server);
    Player p = client.Account("Ayşe");
    // The name carries markup too, so the page is tested with player text from the profile as well
    // as from the post.
    ASSERT_EQ(client.Put("/me", R"({"name": "Ayşe <b>&</b>"})", p.token).status, 200);
    Reply posted = client.Post(
        "/me/feed", json{{"message", "I cracked 37 eggs! <script>alert('x')</script> \"#Kavrona\""}, {"link", "https://example.org/?a=1&b=\"2\""}}.dump(),
        p.token);
    ASSERT_EQ(posted.status, 201) << posted.text;
    const std::string id = posted.body["id"];
    // The link is absolute and starts with the address the server printed when it started.
    EXPECT_EQ(posted.body["url"], server.Url() + "/share/" + id);

    // Uses the HTTP client directly, because Reply does not keep the headers and the page is not
    // JSON.
    auto page = client.Http().Get(("/share/" + id).c_str());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string& html = page->body;
    // These two only show that raw markup is absent, which a page without the texts would also
    // pass. The searches after them require the escaped forms to be there.
    EXPECT_EQ(html.find("<script"), std::string::npos) << html;
    EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
    EXPECT_NE(html.find("I cracked 37 eggs! &lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &quot;#Kavrona&quot;"),
              std::string::npos) << html;
    EXPECT_NE(html.find("Ayşe &lt;b&gt;&amp;&lt;/b&gt;"), std::string::npos) << html;
    // Inside an attribute the quote matters most: left as it is, the one before the 2 would end
    // the href early.
    EXPECT_NE(html.find("href=\"https://example.org/?a=1&amp;b=&quot;2&quot;\""), std::string::npos) << html;
    EXPECT_NE(html.find("src=\"/" + p.playerId + "/picture"), std::string::npos) << html;

    // An id of the right form that belongs to no post and a path with encoded slashes (%2f) both
    // end in a plain 404.
    EXPECT_EQ(client.Get("/share/0123456789abcdef0123456789abcdef").status, 404);
    EXPECT_EQ(client.Get("/share/..%2f..%2fetc").status, 404);
}

}  // namespace
}  // namespace kav::test
