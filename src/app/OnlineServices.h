#pragma once
// OnlineServices: the game's HTTP services against one backend address —
// the backend (device sign-in, "UserData", "GetPlayers"), the random-user
// service, the profile pictures and the social network — installed as the current ones while
// this object lives, the offline ones put back when it goes.
//
// The address a run uses: `--backend URL` when given, else the plain store's
// "BackendAddress", else none (the game plays offline).
//
// Main thread only.

#include <memory>
#include <string>

#include "platform/sdk/HttpGameBackend.h"
#include "platform/sdk/HttpProfilePictureService.h"
#include "platform/sdk/HttpRandomUserService.h"
#include "platform/sdk/HttpSocialNetwork.h"

namespace kav {

class OnlineServices {
public:
    /// Plain-store key of the saved backend address.
    static constexpr const char* ADDRESS_KEY = "BackendAddress";

    /// The address to play against: `option` when not empty, else the saved
    /// setting when it is an http(s) address (another is logged and not
    /// used), else empty.
    static std::string ChooseAddress(const std::string& option);
    /// The services against `address`, installed; null (offline, nothing
    /// installed) for an empty address.
    static std::unique_ptr<OnlineServices> Start(const std::string& address);

    explicit OnlineServices(const HttpServiceSettings& settings);
    ~OnlineServices();
    OnlineServices(const OnlineServices&) = delete;
    OnlineServices& operator=(const OnlineServices&) = delete;

    HttpGameBackend backend;
    HttpRandomUserService randomUsers;
    HttpProfilePictureService pictures;
    HttpSocialNetwork social;
};

}  // namespace kav
