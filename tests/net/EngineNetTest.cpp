/*
 * Checks that a request sent through the shared HTTP client is answered only once engine frames
 * run, and that its callback is called once.
 */
#include "platform/engine/Engine.h"
#include "platform/net/HttpClient.h"

#include "net/TestServers.h"

#include <gtest/gtest.h>

using namespace kav;
using namespace kav::test;

// The game only sends and keeps handles: the frames bring the replies.
TEST(EngineNet, FramesAnswerTheRequestsOfTheSharedClient) {
    TestServer server;
    server.routes().Get("/hello", [](auto&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    server.Start();
    Engine& engine = Engine::Get();
    engine.Init({});

    std::string body;
    int calls = 0;
    HttpRequestHandle handle = HttpClient::Shared().Send(HttpRequest::Get(server.Url("/hello")), [&](const HttpResult& r) {
        body = r.body;
        ++calls;
    });
    // Without frames nothing moves.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(calls, 0);
    // Up to 2000 frames with a 1 ms sleep each: the server gets time to reply, and a reply that
    // never comes ends in a failed check instead of an endless loop.
    for (int frame = 0; frame < 2000 && calls == 0; ++frame) {
        engine.Frame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(body, "hi");
    EXPECT_EQ(HttpClient::Shared().inFlight(), 0u);
    engine.Shutdown();
}
