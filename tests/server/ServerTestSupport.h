#pragma once
// A small client of kavrona-server for its tests: signs devices in, sends
// events, reads replies as JSON.

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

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
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return From(http_.Post(path.c_str(), headers, body, "application/json"));
    }
    Reply Get(const std::string& path) { return From(http_.Get(path.c_str())); }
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

    httplib::Client& Http() { return http_; }

private:
    httplib::Client http_;
};

/// A device id of the form the game makes (hex), different for each `n`.
inline std::string DeviceId(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%032x", 0xd3u * 1000003u + static_cast<unsigned>(n));
    return text;
}

}  // namespace kav::test
