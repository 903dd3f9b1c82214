/*
 * Drives an HTTP client that hands out answers only while it is polled, against servers the tests
 * set up themselves. Tests of single replies go through SendAndWait, which sends, polls until the
 * answer is there and checks that exactly one came and nothing stays in flight. The handle from
 * Send owns its request: dropping, reassigning or cancelling it ends the request without a call,
 * so the tests keep their handles until they want that. Server routes run apart from the test's
 * thread, so data they write is guarded by a mutex or an atomic, while callbacks run inside Poll
 * and use plain variables.
 */
#include "platform/net/HttpClient.h"

#include "net/TestServers.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace kav;
using namespace kav::test;
using Outcome = HttpResult::Outcome;

namespace kav {
// Failures name the outcome rather than its bytes.
void PrintTo(HttpResult::Outcome outcome, std::ostream* out) { *out << HttpResult::OutcomeName(outcome); }
}  // namespace kav

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// Keeps every answer a request got.
struct Answers {
    std::vector<HttpResult> results;
    HttpClient::Callback Record() {
        // Holds the address of this object, which must therefore stay in place and outlive the
        // request.
        return [this](const HttpResult& r) { results.push_back(r); };
    }
    bool Arrived() const { return !results.empty(); }
};

std::string Show(const HttpResult& r) {
    return std::string(HttpResult::OutcomeName(r.outcome)) + " status " + std::to_string(r.status) + ": " + r.error;
}

/// Sends one request, polls until it is answered and returns the answer.
HttpResult SendAndWait(HttpClient& client, HttpRequest request, bool json = false, Json::Limits limits = {}) {
    // Declared before the handle, so on return the handle goes first and a request still open is
    // cancelled before the vector its callback writes to is gone.
    Answers answers;
    HttpRequestHandle handle = json ? client.SendForJson(std::move(request), answers.Record(), limits)
                                    : client.Send(std::move(request), answers.Record());
    EXPECT_TRUE(PollUntil(client, [&] { return answers.Arrived(); }));
    PollFor(client, 0.02);  // nothing more may arrive
    EXPECT_EQ(answers.results.size(), 1u);
    EXPECT_EQ(client.inFlight(), 0u);
    // An empty vector has no front(); a default result is returned instead, and the failed checks
    // above already mark the test.
    return answers.results.empty() ? HttpResult{} : answers.results.front();
}

}  // namespace

// ---- what a request carries, what its reply gives back ------------------

TEST(HttpClient, GetBringsBackBodyStatusAndContentTypeAndSendsItsHeaders) {
    TestServer server;
    server.routes().Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
        // A request without the header gets 400, so a 200 with the body below also shows that the
        // header was sent.
        if (req.get_header_value("X-Egg") != "Owl") {
            res.status = 400;
            return;
        }
        res.set_content("hello, egg", "text/plain");
    });
    // The client has to follow this redirect and send X-Egg again to /hello, or the result is not
    // the 200 expected below.
    server.routes().Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server.Start();
    HttpClient client;

    for (const std::string path : {"/hello", "/moved"}) {
        HttpResult r = SendAndWait(client, HttpRequest::Get(server.Url(path)).AddHeader("X-Egg", "Owl"));
        EXPECT_EQ(r.outcome, Outcome::Success) << path << " " << Show(r);
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "hello, egg");
        EXPECT_EQ(r.contentType, "text/plain");
        EXPECT_EQ(r.error, "");
    }
}

TEST(HttpClient, PostedJsonAndFormsArriveAsTheServerReadsThem) {
    // Values that break when they are not escaped: a raw a&b=c+d%e would split at the & into a
    // second field, and the + would be read as a space. The others bring non-ASCII letters, an
    // empty value, delimiters in a name and a line break.
    const std::vector<HttpRequest::Field> fields{
        {"name", "İpek Yılmaz"}, {"odd", "a&b=c+d%e"}, {"empty", ""}, {"slash/question?", "/?#"}, {"line", "one\ntwo"}};
    // Route handlers write the variables below on the server's threads while the test reads them
    // at the end. They are declared before the server, so they outlive it.
    std::mutex lock;
    std::map<std::string, std::string> formSeen, querySeen;
    std::string jsonType, jsonName;
    TestServer server;
    server.routes().Post("/json", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> hold(lock);
        jsonType = req.get_header_value("Content-Type");
        // With exceptions off, a broken body gives a discarded value; is_object() is then false
        // and jsonName stays empty, so the check at the end fails instead of the handler throwing.
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_object() && body.contains("name")) jsonName = body["name"].get<std::string>();
        res.set_content(nlohmann::json{{"got", jsonName}}.dump(), "application/json");
    });
    server.routes().Post("/form", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> hold(lock);
        for (const auto& [name, value] : req.params) formSeen[name] = value;
        res.set_content("ok", "text/plain");
    });
    server.routes().Get("/query", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> hold(lock);
        for (const auto& [name, value] : req.params) querySeen[name] = value;
        res.set_content("ok", "text/plain");
    });
    server.Start();
    HttpClient client;

    HttpResult json = SendAndWait(client, HttpRequest::PostJson(server.Url("/json"), {{"name", "İpek"}, {"level", 3}}),
                                  /*json=*/true);
    ASSERT_EQ(json.outcome, Outcome::Success) << Show(json);
    EXPECT_EQ(json.json["got"], "İpek");
    // A result that was never parsed holds a discarded value, which is how the JSON tests tell
    // parsed from unparsed.
    EXPECT_EQ(HttpResult{}.json.is_discarded(), true);

    EXPECT_TRUE(SendAndWait(client, HttpRequest::PostForm(server.Url("/form"), fields)).ok());
    EXPECT_TRUE(SendAndWait(client, HttpRequest::Get(server.Url("/query"), fields)).ok());

    std::lock_guard<std::mutex> hold(lock);
    EXPECT_EQ(jsonType, "application/json");
    EXPECT_EQ(jsonName, "İpek");
    for (const auto& field : fields) {
        EXPECT_EQ(formSeen[field.name], field.value) << "form field " << field.name;
        EXPECT_EQ(querySeen[field.name], field.value) << "query field " << field.name;
    }
    EXPECT_EQ(formSeen.size(), fields.size());
}

TEST(HttpClient, AnErrorStatusIsAnHttpErrorWithItsStatusAndBody) {
    TestServer server;
    server.routes().Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        // The path chooses the status: /status/404 captures 404 and replies with it.
        res.status = std::stoi(req.matches[1]);
        // These two have no body by definition.
        if (res.status != 204 && res.status != 304) res.set_content("{\"error\":\"no such egg\"}", "application/json");
    });
    server.Start();
    HttpClient client;

    for (int status : {201, 202, 204, 304, 400, 404, 500, 503}) {
        HttpResult r = SendAndWait(client, HttpRequest::Get(server.Url("/status/" + std::to_string(status))));
        // Among these codes success ends below 300: 204 succeeds with no body, while 304 is
        // reported as an HttpError.
        const bool success = status < 300;
        EXPECT_EQ(r.outcome, success ? Outcome::Success : Outcome::HttpError) << status << " " << Show(r);
        EXPECT_EQ(r.status, status);
        if (status != 204 && status != 304) {
            EXPECT_EQ(r.body, "{\"error\":\"no such egg\"}") << status;
        }
        EXPECT_EQ(r.error.empty(), success) << status;
        if (!success) {
            EXPECT_NE(r.error.find(std::to_string(status)), std::string::npos) << r.error;
        }
    }
}

// ---- limits: time and size ----------------------------------------------

TEST(HttpClient, ASlowReplyAndASilentServerRunIntoTheTotalTimeout) {
    TestServer slow;
    slow.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        slow.Hold(3);
        res.set_content("late", "text/plain");
    });
    slow.Start();
    SilentServer silent;
    HttpClient client;

    for (const std::string& url : {slow.Url("/slow"), silent.Url("/anything")}) {
        HttpRequest request = HttpRequest::Get(url);
        request.timeoutSeconds = 0.3;
        const auto start = Clock::now();
        HttpResult r = SendAndWait(client, request);
        const double took = SecondsSince(start);
        EXPECT_EQ(r.outcome, Outcome::Timeout) << url << " " << Show(r);
        EXPECT_EQ(r.status, 0);
        EXPECT_FALSE(r.error.empty());
        // 0.29 leaves a little room for timer rounding below 0.3. The upper bound of 1.5 s is well
        // under the 3 s hold, so the client cannot have waited for the slow reply.
        EXPECT_GE(took, 0.29) << url;
        EXPECT_LT(took, 1.5) << url;
    }
}

TEST(HttpClient, AReplyLargerThanTheLimitIsRefusedAsSoonAsItIsKnown) {
    // 65536 bytes. The limit itself is allowed: 65536 passes and 65537 is refused, for both a
    // known and a chunked length.
    constexpr std::size_t LIMIT = 64 * 1024;
    TestServer server;
    // Known length: the header tells. Chunked: curl counts as bytes arrive.
    server.routes().Get(R"(/sized/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1]), 'x'), "text/plain");
    });
    server.routes().Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::size_t total = std::stoul(req.matches[1]);
        // Called again and again with the offset reached so far. 65536 bytes go out as 65 pieces
        // of 1000 and one of 536, then done() ends the reply. total is captured by value because
        // the provider runs after the route handler has returned.
        res.set_chunked_content_provider("text/plain", [total](size_t offset, httplib::DataSink& sink) {
            const std::size_t n = std::min<std::size_t>(1000, total - offset);
            const std::string piece(n, 'x');
            if (n > 0) sink.write(piece.data(), n);
            if (offset + n >= total) sink.done();
            return true;
        });
    });
    server.routes().Get("/endless", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string piece(4096, 'x');
            // Never calls done(); the reply ends when write fails, after the client has hung up.
            return sink.write(piece.data(), piece.size());
        });
    });
    server.Start();
    HttpClient client;

    struct Case {
        std::string path;
        Outcome expected;
    };
    const std::vector<Case> cases{
        {"/sized/" + std::to_string(LIMIT), Outcome::Success},
        {"/sized/" + std::to_string(LIMIT + 1), Outcome::TooLarge},
        {"/sized/" + std::to_string(16 * LIMIT), Outcome::TooLarge},
        {"/chunked/" + std::to_string(LIMIT), Outcome::Success},
        {"/chunked/" + std::to_string(LIMIT + 1), Outcome::TooLarge},
        {"/endless", Outcome::TooLarge},
    };
    for (const Case& c : cases) {
        HttpRequest request = HttpRequest::Get(server.Url(c.path));
        request.maxReplyBytes = LIMIT;
        request.timeoutSeconds = 5;
        const auto start = Clock::now();
        HttpResult r = SendAndWait(client, request);
        EXPECT_EQ(r.outcome, c.expected) << c.path << " " << Show(r);
        EXPECT_LE(r.body.size(), LIMIT) << c.path;
        if (c.expected == Outcome::Success) {
            EXPECT_EQ(r.body.size(), LIMIT) << c.path;
        } else {
            EXPECT_NE(r.error.find(std::to_string(LIMIT)), std::string::npos) << r.error;
        }
        // Well below the 5 s timeout, so even /endless was stopped by its size and not by the
        // clock.
        EXPECT_LT(SecondsSince(start), 2.0) << c.path << " was read past its limit";
    }
}

// ---- failures that never reach a server ---------------------------------

TEST(HttpClient, NoServerOrABadRequestIsANetworkErrorAnsweredByTheNextPoll) {
    ClosedPort closed;
    HttpClient client;
    struct Case {
        std::string name;
        HttpRequest request;
    };
    // None of these gets a reply, each for another reason. The last value would, if sent as it
    // stands, end the X-Egg line and start a Host header of its own.
    std::vector<Case> cases{
        {"refused", HttpRequest::Get(closed.Url("/"))},
        {"not http", HttpRequest::Get("ftp://127.0.0.1/egg")},
        {"no address", HttpRequest::Get("")},
        {"header with a line break", HttpRequest::Get(closed.Url("/")).AddHeader("X-Egg", "a\r\nHost: elsewhere")},
    };
    for (Case& c : cases) {
        Answers answers;
        HttpRequestHandle handle = client.Send(c.request, answers.Record());
        // An answer from inside Send would run the callback before the caller has its handle, so
        // even a request that cannot start waits for a poll.
        EXPECT_FALSE(answers.Arrived()) << c.name << ": answered inside Send";
        EXPECT_TRUE(handle.pending()) << c.name;
        ASSERT_TRUE(PollUntil(client, [&] { return answers.Arrived(); })) << c.name;
        PollFor(client, 0.02);
        ASSERT_EQ(answers.results.size(), 1u) << c.name;
        const HttpResult& r = answers.results.front();
        EXPECT_EQ(r.outcome, Outcome::NetworkError) << c.name << " " << Show(r);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_FALSE(r.error.empty()) << c.name;
        EXPECT_FALSE(handle.pending()) << c.name;
    }
    EXPECT_EQ(client.inFlight(), 0u);
}

// ---- many at once -------------------------------------------------------

TEST(HttpClient, FiftyRequestsInFlightAreEachAnsweredExactlyOnce) {
    constexpr int COUNT = 50;
    TestServer server;
    server.routes().Get(R"(/egg/(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
        server.Hold(0.2);  // all fifty are held open together
        res.set_content(req.matches[1].str(), "text/plain");
    });
    server.Start();
    HttpClient client;

    std::map<int, int> answered;
    int failures = 0;
    // Kept alive until the end, since a handle that goes away cancels its request.
    std::vector<HttpRequestHandle> handles;
    const auto start = Clock::now();
    for (int i = 0; i < COUNT; ++i) {
        HttpRequest request = HttpRequest::Get(server.Url("/egg/" + std::to_string(i)));
        // i is captured by value because it changes with each turn of the loop; comparing the body
        // with it shows replies reaching the wrong callback.
        handles.push_back(client.Send(request, [&, i](const HttpResult& r) {
            ++answered[i];
            if (!r.ok() || r.body != std::to_string(i)) ++failures;
        }));
    }
    EXPECT_EQ(client.inFlight(), static_cast<std::size_t>(COUNT));
    // The map's size counts different requests, so one answered twice cannot stand in for one
    // still missing; the loop below finds the doubles.
    ASSERT_TRUE(PollUntil(client, [&] { return answered.size() == COUNT; }));
    // Held for 0.2 s each: one after another they would take 10 s.
    EXPECT_LT(SecondsSince(start), 3.0);
    PollFor(client, 0.1);
    EXPECT_EQ(failures, 0);
    for (int i = 0; i < COUNT; ++i) EXPECT_EQ(answered[i], 1) << "request " << i;
    EXPECT_EQ(client.inFlight(), 0u);
    for (const HttpRequestHandle& h : handles) EXPECT_FALSE(h.pending());
}

// ---- cancellation -------------------------------------------------------

TEST(HttpClient, ARequestWhoseOwnerIsGoneNeverCallsBack) {
    std::atomic<int> arrived{0}, served{0};
    TestServer server;
    server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        ++arrived;
        server.Hold(0.2);
        res.set_content("too late", "text/plain");
        ++served;
    });
    server.Start();
    HttpClient client;

    // The owner is a scene object holding its handle; what the callback
    // captures stands for the owner's state.
    struct Owner {
        HttpRequestHandle request;
    };
    // Its use count shows whether the callback still exists: 2 while the test and the callback
    // each hold a copy, 1 once the client has let go.
    auto state = std::make_shared<int>(0);
    int calls = 0;
    auto owner = std::make_unique<Owner>();
    owner->request = client.Send(HttpRequest::Get(server.Url("/slow")), [state, &calls](const HttpResult&) {
        ++calls;
        ++*state;
    });
    ASSERT_TRUE(PollUntil(client, [&] { return arrived == 1; }));  // the server is writing its reply
    EXPECT_EQ(state.use_count(), 2);
    owner.reset();
    EXPECT_EQ(client.inFlight(), 0u);
    EXPECT_EQ(state.use_count(), 1) << "the callback is let go of at once";
    PollFor(client, 0.4);  // the server's reply would have come by now
    // The route ran to its end, so the missing call comes from the cancelled request and not from
    // a server that never replied.
    EXPECT_EQ(served, 1);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(*state, 0);
}

TEST(HttpClient, CancelStopsARequestAndNothingElse) {
    TestServer server;
    server.routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    HttpClient client;

    // Cancel, a reassigned handle and Detach.
    int cancelledCalls = 0, replacedCalls = 0, keptCalls = 0, detachedCalls = 0;
    HttpRequestHandle cancelled = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++cancelledCalls; });
    HttpRequestHandle kept = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++keptCalls; });
    HttpRequestHandle replaced = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++replacedCalls; });
    // The handle here is a temporary that would cancel the request at the end of the statement;
    // Detach lets it run on without one.
    client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++detachedCalls; }).Detach();
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.pending());
    // Assigning over a handle cancels the request it held, so replacedCalls stays 0. The new
    // request counts into keptCalls, which therefore ends at 2.
    replaced = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++keptCalls; });
    EXPECT_EQ(client.inFlight(), 3u);
    ASSERT_TRUE(PollUntil(client, [&] { return keptCalls == 2 && detachedCalls == 1; }));
    PollFor(client, 0.05);
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(replacedCalls, 0);
    EXPECT_EQ(keptCalls, 2);
    EXPECT_EQ(detachedCalls, 1);
    cancelled.Cancel();  // twice, and after the end: nothing happens
    kept.Cancel();
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, ACallbackMayCancelAnotherRequestThatEndedInTheSamePoll) {
    TestServer server;
    server.routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    HttpClient client;

    int calls = 0;
    // Both exist before the first Send because each callback captures the other's handle by
    // reference.
    HttpRequestHandle first, second;
    first = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) {
        ++calls;
        second.Cancel();
    });
    second = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) {
        ++calls;
        first.Cancel();
    });
    // Both go out at the first poll; both replies are in before the next.
    client.Poll();
    // Sleeping without polling lets both replies wait, so one Poll finds both ended. Whichever
    // callback comes first cancels the other, whose answer must then be dropped although it is
    // already in: hence one call in all.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(PollUntil(client, [&] { return calls > 0; }));
    PollFor(client, 0.1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client.inFlight(), 0u);
}

TEST(HttpClient, ACallbackMaySendAgainAndSeesItsOwnRequestAnswered) {
    TestServer server;
    server.routes().Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    server.Start();
    HttpClient client;

    // Declared ahead so the callback can reach its own handle, and so next keeps the follow-up
    // request alive after the callback returns.
    HttpRequestHandle handle, next;
    bool pendingInside = true;
    int nextCalls = 0;
    handle = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) {
        pendingInside = handle.pending();
        handle.Cancel();  // too late to matter
        client.Poll();    // ignored from inside a callback
        next = client.Send(HttpRequest::Get(server.Url("/fast")), [&](auto&) { ++nextCalls; });
    });
    ASSERT_TRUE(PollUntil(client, [&] { return nextCalls == 1; }));
    EXPECT_FALSE(pendingInside);
}

TEST(HttpClient, HandlesOutliveTheirClientAndAGoneClientCallsNoOne) {
    // Keeps all three requests unanswered, so they are still open when the client is destroyed.
    SilentServer silent;
    int calls = 0;
    HttpRequestHandle handle;
    auto client = std::make_unique<HttpClient>();
    handle = client->Send(HttpRequest::Get(silent.Url("/")), [&](auto&) { ++calls; });
    // A callback holding another request's handle: dropping it cancels that
    // request while the client goes down.
    auto other = std::make_shared<HttpRequestHandle>(client->Send(HttpRequest::Get(silent.Url("/")), [&](auto&) { ++calls; }));
    // The callback copies the shared pointer, and after the reset below it is the only owner.
    HttpRequestHandle holder = client->Send(HttpRequest::Get(silent.Url("/")), [other, &calls](auto&) { ++calls; });
    other.reset();
    PollFor(*client, 0.05);
    client.reset();
    // The handle must notice that its client is gone: neither call may reach into freed memory.
    EXPECT_FALSE(handle.pending());
    handle.Cancel();
    EXPECT_EQ(calls, 0);
}

// ---- JSON replies -------------------------------------------------------

TEST(HttpClient, AJsonReplyIsParsedUnderTheLimitsOrRefused) {
    // Valid JSON, 100 arrays deep. It fails under the default limits and passes when the depth
    // limit is 100, so that limit is inclusive.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // Grows by two bytes at a time from 2 to 2000, and the closing bracket makes 2001: over the
    // limit of 1000 in one case and within the default in the other.
    std::string big = "[1";
    while (big.size() < 2000) big += ",1";
    big += "]";
    TestServer server;
    server.routes().Get("/deep", [&](auto&, httplib::Response& res) { res.set_content(deep, "application/json"); });
    server.routes().Get("/big", [&](auto&, httplib::Response& res) { res.set_content(big, "application/json"); });
    server.routes().Get("/broken", [](auto&, httplib::Response& res) { res.set_content("{\"a\":", "application/json"); });
    server.routes().Get("/fine", [](auto&, httplib::Response& res) { res.set_content("{\"Players\":[1,2]}", "application/json"); });
    server.routes().Get("/missing", [](auto&, httplib::Response& res) {
        res.status = 404;
        res.set_content("{}", "application/json");
    });
    server.Start();
    HttpClient client;

    struct Case {
        std::string path;
        Json::Limits limits;
        Outcome expected;
    };
    const std::vector<Case> cases{
        {"/fine", {}, Outcome::Success},
        {"/deep", {}, Outcome::BadJson},
        {"/deep", {100, Json::MAX_BYTES}, Outcome::Success},
        {"/big", {Json::MAX_DEPTH, 1000}, Outcome::TooLarge},
        {"/big", {}, Outcome::Success},
        {"/broken", {}, Outcome::BadJson},
        {"/missing", {}, Outcome::HttpError},
    };
    for (const Case& c : cases) {
        HttpResult r = SendAndWait(client, HttpRequest::Get(server.Url(c.path)), /*json=*/true, c.limits);
        EXPECT_EQ(r.outcome, c.expected) << c.path << " " << Show(r);
        // Parsed JSON comes with success alone; /missing sends valid JSON, yet its 404 leaves the
        // value discarded.
        EXPECT_EQ(r.json.is_discarded(), c.expected != Outcome::Success) << c.path;
        if (c.expected == Outcome::BadJson) {
            // The transfer itself went well, so status and body stay readable for the caller even
            // though parsing failed.
            EXPECT_EQ(r.status, 200);
            EXPECT_FALSE(r.body.empty());
            EXPECT_FALSE(r.error.empty());
        }
    }
    EXPECT_EQ(SendAndWait(client, HttpRequest::Get(server.Url("/fine")), true).json["Players"][1], 2);
}
