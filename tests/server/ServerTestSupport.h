#pragma once
// A small client of kavrona-server for its tests: signs devices in, sends
// events, reads replies as JSON.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "server/ServerProcess.h"

namespace kav::test {

struct Reply {
    int status = 0;  ///< 0 when no reply came
    nlohmann::json body;
    std::string text;
};

struct Player {
    std::string playerId;
    std::string token;
};

class ServerClient {
public:
    explicit ServerClient(const ServerProcess& server) : http_(server.Host(), server.Port()) {
        EXPECT_TRUE(server.Started()) << server.StartError();
        http_.set_connection_timeout(5);
        http_.set_read_timeout(10);
        http_.set_tcp_nodelay(true);
    }

    static Reply From(const httplib::Result& result) {
        Reply reply;
        if (!result) return reply;
        reply.status = result->status;
        reply.text = result->body;
        reply.body = nlohmann::json::parse(result->body, nullptr, false);
        return reply;
    }

    Reply Post(const std::string& path, const std::string& body, const std::string& token = "") {
        return From(http_.Post(path.c_str(), Bearer(token), body, "application/json"));
    }
    Reply Get(const std::string& path, const std::string& token = "") {
        return From(http_.Get(path.c_str(), Bearer(token)));
    }
    Reply Put(const std::string& path, const std::string& body, const std::string& token) {
        return From(http_.Put(path.c_str(), Bearer(token), body, "application/json"));
    }
    /// Any request, with the headers as given (no token added) and a body
    /// even where the method usually has none.
    Reply Send(const std::string& method, const std::string& path, const std::string& body,
               const httplib::Headers& headers = {}) {
        httplib::Request req;
        req.method = method;
        req.path = path;
        req.headers = headers;
        req.body = body;
        if (!body.empty() && !req.has_header("Content-Type")) req.set_header("Content-Type", "application/json");
        return From(http_.send(req));
    }
    Reply PutPicture(const std::string& png, const std::string& token) {
        httplib::Headers headers{{"Authorization", "Bearer " + token}};
        return From(http_.Put("/me/picture", headers, png, "image/png"));
    }

    Player SignIn(const std::string& deviceId) {
        Reply r = Post("/auth/device", nlohmann::json{{"deviceId", deviceId}}.dump());
        EXPECT_EQ(r.status, 200) << r.text;
        if (r.status != 200) return {};
        return {r.body.value("playerId", ""), r.body.value("token", "")};
    }

    Reply Event(const std::string& token, const nlohmann::json& event) { return Post("/event", event.dump(), token); }

    /// Uploads a profile; the reply's status.
    int Upload(const Player& p, const std::string& name, int level, int race = 0, int egg = 0) {
        return Event(p.token, {{"eventKey", "UserData"}, {"userId", p.playerId}, {"name", name}, {"level", level},
                               {"RaceIndex", race}, {"EggIndex", egg}})
            .status;
    }

    /// The "Players" GetPlayers answers `asker`.
    nlohmann::json Players(const Player& asker, int minLevel, int maxLevel, int limit = 20) {
        Reply r = Event(asker.token, {{"eventKey", "GetPlayers"}, {"minLevel", minLevel}, {"maxLevel", maxLevel},
                                      {"limit", limit}});
        EXPECT_EQ(r.status, 200) << r.text;
        if (r.status != 200) return nlohmann::json::array();
        return r.body["scriptData"]["Players"];
    }

    /// Registers `name`; the reply (201 with playerId and token when made).
    Reply Register(const std::string& name, const std::string& password, const std::string& token = "") {
        return Post("/auth/register", nlohmann::json{{"name", name}, {"password", password}}.dump(), token);
    }
    Reply Login(const std::string& name, const std::string& password) {
        return Post("/auth/login", nlohmann::json{{"name", name}, {"password", password}}.dump());
    }
    /// A new account's player (the test fails when it cannot be made).
    Player Account(const std::string& name, const std::string& password = "a long password") {
        Reply r = Register(name, password);
        EXPECT_EQ(r.status, 201) << name << ": " << r.text;
        if (r.status != 201) return {};
        return {r.body.value("playerId", ""), r.body.value("token", "")};
    }

    httplib::Client& Http() { return http_; }

private:
    static httplib::Headers Bearer(const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return headers;
    }

    httplib::Client http_;
};

/// The status of the reply to `request` (raw HTTP, as sent) on a new
/// connection to the server; 0 when the server closed it without a reply.
inline int RawStatus(const ServerProcess& server, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(server.Port()));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    std::string head;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        // The server may answer and close before it has read all: a failed
        // write is not the end, its reply is what counts.
        for (std::size_t sent = 0; sent < request.size();) {
            ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<std::size_t>(n);
        }
        // Nothing more comes: a server waiting for more reads the end at once.
        ::shutdown(fd, SHUT_WR);
        char buffer[256];
        ssize_t n = 0;
        while (head.find("\r\n") == std::string::npos && (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            head.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const std::string prefix = "HTTP/1.1 ";
    return head.compare(0, prefix.size(), prefix) == 0 ? std::atoi(head.c_str() + prefix.size()) : 0;
}

/// The server still answers a plain request (a list of random users).
inline void ExpectServing(ServerClient& client) {
    Reply r = client.Get("/stress/getRandomUsers.php?count=1");
    EXPECT_EQ(r.status, 200) << "the server no longer serves: " << r.text;
}

/// A clock the server reads (its --clock-file) that the test sets: Unix
/// seconds in a file of its own, removed at the end.
class TestClock {
public:
    explicit TestClock(std::int64_t unixSeconds) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kavrona-clock-XXXXXX").string();
        int fd = ::mkstemp(pattern.data());
        if (fd >= 0) ::close(fd);
        path_ = pattern;
        Set(unixSeconds);
    }
    ~TestClock() {
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void Set(std::int64_t unixSeconds) {
        now_ = unixSeconds;
        std::ofstream(path_, std::ios::trunc) << unixSeconds << "\n";
    }
    void Advance(std::int64_t seconds) { Set(now_ + seconds); }
    std::int64_t Now() const { return now_; }
    /// The server's arguments that make it read this clock, with cheap
    /// password hashes.
    std::vector<std::string> ServerArgs() const { return {"--clock-file", path_, "--minimal-password-limits"}; }

private:
    std::string path_;
    std::int64_t now_ = 0;
};

/// Unix seconds of a UTC date and time.
inline std::int64_t UnixTime(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
    const std::chrono::sys_days date{std::chrono::year{year} / month / day};
    return date.time_since_epoch().count() * 86400 + hour * 3600 + minute * 60 + second;
}

/// A device id of the form the game makes (hex), different for each `n`.
inline std::string DeviceId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", 0xd3u * 1000003u + static_cast<unsigned>(n));
    return text;
}

}  // namespace kav::test
