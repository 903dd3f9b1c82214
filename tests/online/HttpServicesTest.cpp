// The game's HTTP services against a small server of the test's own: what
// they send, and how they take hostile or missing replies.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "net/TestServers.h"
#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ImageFile.h"
#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/HttpProfilePictureService.h"
#include "platform/sdk/HttpRandomUserService.h"

using namespace kav;
using namespace kav::test;

namespace {

// Runs the game backend, the random-user service and the picture service against local servers,
// checking both the requests they send and the replies they refuse. A test registers its routes,
// starts the server, builds the service from Settings() and then waits for the callback by polling
// the shared client. Handlers run on the server's threads, so what they record is guarded by a
// mutex or is atomic, and a `round` counter picks a different reply for each request. Sign-in
// state lives in the encrypted preferences, which connect one call to the next.
constexpr const char* TOKEN = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Holds the server and client that the tests share. Backends and services are locals of each test,
// so they are destroyed before the client they were built with.
class HttpServices : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::Close();
        Log::StartCapture();
    }
    void TearDown() override {
        Log::StopCapture();
        Prefs::Close();
    }

    // Called after server.Start() in the tests here, once the server is listening and its URL can
    // be used.
    HttpServiceSettings Settings(double timeout = 5) const {
        return {.baseUrl = server.Url(""), .timeoutSeconds = timeout};
    }

    // Answers the sign-in as kavrona-server does and keeps what it was sent.
    void ServeSignIn() {
        server.routes().Post("/auth/device", [this](const httplib::Request& req, httplib::Response& res) {
            // The handler runs on a server thread while the test's own thread owns the fixture, so
            // the list is changed under the lock.
            std::lock_guard lock(mutex);
            signInBodies.push_back(req.body);
            res.set_content(std::string(R"({"playerId":"player-1","token":")") + TOKEN + R"(","newPlayer":true})",
                            "application/json");
        });
    }

    // Turns a callback call into a plain return value: `send` starts the request with the callback
    // it is given, and polling the client brings the answer in. A timeout is recorded by the
    // EXPECT, as gtest's ASSERT macros cannot be used in a function that returns a value. The
    // fallback answer has its error flag set, so a caller expecting success fails as well.
    GameBackendResponse Wait(const std::function<void(GameBackend::Callback)>& send, double seconds = 5) {
        std::optional<GameBackendResponse> answer;
        send([&](const GameBackendResponse& r) { answer = r; });
        EXPECT_TRUE(PollUntil(client, [&] { return answer.has_value(); }, seconds));
        return answer.value_or(GameBackendResponse{true, "no answer", ""});
    }

    // Encodes an image with every pixel byte at 128 and returns the file's bytes. The path is the
    // same for each call, so a later call overwrites the file, but earlier results are already
    // copies in memory.
    static std::string PngBytes(int width, int height) {
        RgbaImage img(width, height);
        img.pixels.assign(img.pixels.size(), 128);
        const std::string path = (std::filesystem::temp_directory_path() / "kavrona-http-test.png").string();
        EXPECT_TRUE(ImageFile::SavePng(img, path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    TestServer server;
    HttpClient client;
    std::mutex mutex;
    std::vector<std::string> signInBodies;
};

TEST_F(HttpServices, TheDeviceSignsInAsItselfAndEventsCarryTheToken) {
    ServeSignIn();
    std::string eventBody, authorization;
    server.routes().Post("/event", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        eventBody = req.body;
        authorization = req.get_header_value("Authorization");
        res.set_content(R"({"scriptData":{"Players":[]}})", "application/json");
    });
    server.Start();
    HttpGameBackend backend(Settings(), client);

    GameBackendEvent event;
    event.eventKey = "GetPlayers";
    event.Set("minLevel", std::int64_t{10}).Set("maxLevel", std::int64_t{5}).Set("limit", std::int64_t{20});
    // Before a sign-in an event fails at once.
    bool failedAtOnce = false;
    // No polling follows, so the flag can be true only if LogEvent ran the callback before
    // returning.
    backend.LogEvent(event, [&](const GameBackendResponse& r) { failedAtOnce = r.hasErrors; });
    EXPECT_TRUE(failedAtOnce);

    // Signing in twice shows that the second request reuses the stored device id instead of
    // drawing a new one.
    EXPECT_FALSE(Wait([&](auto done) { backend.DeviceAuthentication(done); }).hasErrors);
    EXPECT_FALSE(Wait([&](auto done) { backend.DeviceAuthentication(done); }).hasErrors);
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(signInBodies.size(), 2u);
    // The same device id both times: 32 random bytes in hex, kept in the encrypted store.
    EXPECT_EQ(signInBodies[0], signInBodies[1]);
    const std::string id = Prefs::Encrypted().GetString(HttpGameBackend::DEVICE_ID_KEY, "");
    EXPECT_EQ(id.size(), 64u);
    // Compares the whole body, so an extra field or different spacing would fail as well as a
    // wrong id.
    EXPECT_EQ(signInBodies[0], "{\"deviceId\":\"" + id + "\"}");
    EXPECT_EQ(Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, ""), TOKEN);
    EXPECT_EQ(backend.PlayerId(), "player-1");

    GameBackendResponse r = Wait([&](auto done) { backend.LogEvent(event, done); });
    EXPECT_FALSE(r.hasErrors) << r.errors;
    EXPECT_EQ(r.text, R"({"scriptData":{"Players":[]}})");
    // Read without the lock: the reply has arrived, so the handler has finished writing both
    // strings.
    EXPECT_EQ(eventBody, event.ToText());
    EXPECT_EQ(authorization, std::string("Bearer ") + TOKEN);
}

TEST_F(HttpServices, ADeviceSignedInToAnAccountSignsInAsTheAccount) {
    ServeSignIn();
    server.Start();
    HttpGameBackend backend(Settings(), client);
    // Both account keys are set before the sign-in, which takes the player id from one and copies
    // the token from the other into TOKEN_KEY, the key the device's own sign-in also fills.
    Prefs::Encrypted().SetString(HttpGameBackend::ACCOUNT_TOKEN_KEY, TOKEN);
    Prefs::Encrypted().SetString(HttpGameBackend::ACCOUNT_PLAYER_ID_KEY, "account-7");
    GameBackendResponse r = Wait([&](auto done) { backend.DeviceAuthentication(done); });
    EXPECT_FALSE(r.hasErrors) << r.errors;
    EXPECT_TRUE(signInBodies.empty());  // the device's own sign-in is not asked for
    EXPECT_EQ(backend.PlayerId(), "account-7");
    EXPECT_EQ(Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, ""), TOKEN);
    // A session that ended (no token) lets the device sign in as itself again.
    Prefs::Encrypted().SetString(HttpGameBackend::ACCOUNT_TOKEN_KEY, "");
    EXPECT_FALSE(Wait([&](auto done) { backend.DeviceAuthentication(done); }).hasErrors);
    EXPECT_EQ(signInBodies.size(), 1u);
    // The test leaves account-7 stored under ACCOUNT_PLAYER_ID_KEY, so this shows that the id now
    // comes from the server's reply.
    EXPECT_EQ(backend.PlayerId(), "player-1");
}

TEST_F(HttpServices, ASignInReplyWithoutAValidTokenFailsAndKeepsNothing) {
    std::atomic<int> round{0};
    server.routes().Post("/auth/device", [&](const httplib::Request&, httplib::Response& res) {
        // In order: no token at all, a player id containing a path with a four-character token, a
        // token that is not hex, and an array instead of an object.
        const char* replies[] = {R"({"playerId":"p"})", R"({"playerId":"../x","token":"abcd"})",
                                 R"({"playerId":"p","token":"not hex!"})", "[]"};
        res.set_content(replies[round++ % 4], "application/json");
    });
    server.Start();
    HttpGameBackend backend(Settings(), client);
    for (int i = 0; i < 4; ++i) {
        GameBackendResponse r = Wait([&](auto done) { backend.DeviceAuthentication(done); });
        EXPECT_TRUE(r.hasErrors) << i;
    }
    // Checked after all four rounds, so a token stored by any of them would show up here.
    EXPECT_EQ(Prefs::Encrypted().GetString(HttpGameBackend::TOKEN_KEY, ""), "");
}

TEST_F(HttpServices, HostileEventRepliesAreErrors) {
    ServeSignIn();
    std::atomic<int> round{0};
    server.routes().Post("/event", [&](const httplib::Request&, httplib::Response& res) {
        // Requests are counted from 0, so the loop's `i` matches the case numbers 0 to 4, and the
        // sixth event gets the 401. The sign-in goes to another route and does not move the
        // counter.
        switch (round++) {
            case 0: res.set_content("not json", "text/plain"); break;
            case 1: res.set_content("[1,2]", "application/json"); break;
            // Well-formed JSON of 307208 bytes: 300 * 1024 letters plus 8 characters around them.
            // Its size is what makes it an error, not its shape.
            case 2: res.set_content("{\"a\":\"" + std::string(300 * 1024, 'x') + "\"}", "application/json"); break;
            case 3:
                res.status = 500;
                res.set_content(R"({"error":"the database is down"})", "application/json");
                break;
            case 4:
                res.status = 502;
                res.set_content("<html>bad gateway</html>", "text/html");
                break;
            default: res.status = 401; res.set_content(R"({"error":"unknown token"})", "application/json");
        }
    });
    server.Start();
    HttpGameBackend backend(Settings(), client);
    // Needed first, because an event without a sign-in fails at once and would not reach the
    // replies above.
    ASSERT_FALSE(Wait([&](auto done) { backend.DeviceAuthentication(done); }).hasErrors);
    GameBackendEvent event;
    event.eventKey = "UserData";
    for (int i = 0; i < 5; ++i) {
        GameBackendResponse r = Wait([&](auto done) { backend.LogEvent(event, done); });
        EXPECT_TRUE(r.hasErrors) << i;
        // Always a JSON object with the reason.
        EXPECT_TRUE(nlohmann::json::parse(r.errors).contains("error")) << r.errors;
        // The server's own reason when it gave one.
        if (i == 3) {
            EXPECT_NE(r.errors.find("the database is down"), std::string::npos) << r.errors;
        }
    }
    // A token the server does not know is dropped: the next event fails at once.
    GameBackendResponse unknown = Wait([&](auto done) { backend.LogEvent(event, done); });
    EXPECT_TRUE(unknown.hasErrors);
    bool failedAtOnce = false;
    // The server would answer a seventh event with 401 too, so the error alone proves little. What
    // counts is that the flag is set without polling, before a reply could arrive.
    backend.LogEvent(event, [&](const GameBackendResponse& r) { failedAtOnce = r.hasErrors; });
    EXPECT_TRUE(failedAtOnce);
}

TEST_F(HttpServices, ARequestThatNeverAnswersFailsAfterTheTimeout) {
    SilentServer silent;
    HttpGameBackend backend({.baseUrl = silent.Url(""), .timeoutSeconds = 0.5}, client);
    const auto start = std::chrono::steady_clock::now();
    // Wait's 5 seconds are well above the request's 0.5, so the client's own timeout ends the call
    // first.
    GameBackendResponse r = Wait([&](auto done) { backend.DeviceAuthentication(done); }, 5);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_TRUE(r.hasErrors);
    // The lower bound leaves 0.05 s of slack for timing, and the upper one allows for a slow
    // machine. It also rules out Wait's fallback answer, which carries an error too but comes
    // after 5 seconds.
    EXPECT_GE(took, 0.45);
    EXPECT_LT(took, 3.0);
    // A request that timed out must also leave the in-flight count, not just report its failure.
    EXPECT_EQ(backend.inFlight(), 0u);
    // The game's requests wait no longer than 30 s.
    EXPECT_EQ(HttpServiceSettings{}.timeoutSeconds, 30);
}

TEST_F(HttpServices, RandomUsersAskForTheCountAndRefuseBadReplies) {
    std::atomic<int> round{0};
    std::string query;
    server.routes().Get("/stress/getRandomUsers.php", [&](const httplib::Request& req, httplib::Response& res) {
        {
            // The inner block releases the lock as soon as the query is stored, before the reply
            // is built.
            std::lock_guard lock(mutex);
            query = req.get_param_value("count");
        }
        switch (round++) {
            case 0: res.set_content(R"([{"userId":"u1","userName":"Ann"}])", "application/json"); break;
            case 1: res.status = 500; break;
            default: res.set_content(std::string(300 * 1024, '['), "application/json");
        }
    });
    server.Start();
    HttpRandomUserService users(Settings(), client);
    // Each call makes one request and so moves `round` on by one; the three calls below depend on
    // that order. A timeout is recorded here, so the fallback's error flag cannot pass unnoticed
    // as an expected refusal.
    auto ask = [&] {
        std::optional<RandomUsersResponse> answer;
        users.GetRandomUsers(7, [&](const RandomUsersResponse& r) { answer = r; });
        EXPECT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
        return answer.value_or(RandomUsersResponse{true, "none", ""});
    };
    RandomUsersResponse ok = ask();
    EXPECT_FALSE(ok.hasErrors);
    EXPECT_EQ(ok.text, R"([{"userId":"u1","userName":"Ann"}])");
    // The count of 7 passed to GetRandomUsers, as decimal text in the query.
    EXPECT_EQ(query, "7");
    EXPECT_TRUE(ask().hasErrors);  // 500
    EXPECT_TRUE(ask().hasErrors);  // too large
}

TEST_F(HttpServices, PicturesDecodeOrGiveNothing) {
    std::atomic<int> requests{0};
    const std::string png = PngBytes(120, 120);
    std::string huge = PngBytes(2, 2);
    // The same header declaring 100000 × 100000 pixels.
    for (int k = 0; k < 2; ++k) {
        const std::uint32_t side = 100000;
        // A PNG starts with an 8-byte signature, then the first chunk's 4-byte length and 4-byte
        // type, so the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first.
        // For 100000, or 0x000186A0, the shifts 24, 16, 8 and 0 write 00 01 86 A0 in each field.
        for (int b = 0; b < 4; ++b) huge[static_cast<std::size_t>(16 + k * 4 + b)] = static_cast<char>((side >> (24 - 8 * b)) & 0xff);
    }
    server.routes().Get(R"(/([^/]+)/picture)", [&](const httplib::Request& req, httplib::Response& res) {
        // Counted before the id is looked at, so the 404 and the undecodable reply are included in
        // the totals checked below.
        ++requests;
        const std::string id = req.matches[1];
        EXPECT_EQ(req.get_param_value("width"), "120");
        EXPECT_EQ(req.get_param_value("height"), "120");
        if (id == "good") res.set_content(png, "image/png");
        else if (id == "huge") res.set_content(huge, "image/png");
        else if (id == "missing") res.status = 404;
        else res.set_content("GIF89a not really", "image/png");
    });
    server.Start();
    HttpProfilePictureService pictures(Settings(), client);
    auto fetch = [&](const std::string& id) {
        // The outer optional says whether the callback ran, the inner one whether it brought a
        // picture. Without the outer one, "no picture" could not be told from "no answer yet".
        std::optional<std::optional<RgbaImage>> answer;
        pictures.Fetch(id, [&](std::optional<RgbaImage> p) { answer = std::move(p); });
        EXPECT_TRUE(PollUntil(client, [&] { return answer.has_value(); }));
        return answer.value_or(std::nullopt);
    };
    std::optional<RgbaImage> good = fetch("good");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->width, 120);
    EXPECT_FALSE(fetch("huge").has_value());
    EXPECT_FALSE(fetch("missing").has_value());
    EXPECT_FALSE(fetch("garbage").has_value());
    // One request for each of the four ids, so the three failures came from replies and not from
    // ids refused beforehand.
    EXPECT_EQ(requests.load(), 4);
    // Ids that could reach another address are never sent.
    for (const std::string& bad : std::vector<std::string>{"../auth", "a/b", "", std::string(65, 'x'), "a%2fb"})
        EXPECT_FALSE(fetch(bad).has_value()) << bad;
    // Still 4 after five refused ids. Each of them did get its callback, as `fetch` would
    // otherwise have failed while waiting.
    EXPECT_EQ(requests.load(), 4);
}

}  // namespace
