#pragma once
// ProfilePictureService: the players' profile pictures, fetched by the id a
// player has online. Fetch answers with the decoded picture, or nothing when
// there is none to have (no service, an id that may not stand in an address,
// a failed download, bytes that are not a picture): the caller then keeps
// what it showed before.
//
// Every request is answered exactly once, through its callback, on the main
// thread: by a later frame for a real service, at once for the offline one
// and for an id that is refused. The process-wide service is the offline one
// until the host installs another with SetCurrent; tests install
// FakeProfilePictureService.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

#include "platform/render/RgbaImage.h"

namespace kav {

class ProfilePictureService {
public:
    using Callback = std::function<void(std::optional<RgbaImage>)>;
    /// The size asked of the server, pixels.
    static constexpr int PICTURE_SIZE = 120;

    virtual ~ProfilePictureService() = default;
    /// The picture of the player `id` (OnlineAddress::IsSafeId, else refused).
    virtual void Fetch(const std::string& id, Callback done) = 0;

    /// The service the game talks to (never null).
    static ProfilePictureService& Current();
    /// Makes `service` the current one (not owned; it must stay alive while
    /// installed). Null goes back to the offline service.
    static void SetCurrent(ProfilePictureService* service);
};

/// The service when no address is configured: answers nothing at once.
class OfflineProfilePictureService final : public ProfilePictureService {
public:
    void Fetch(const std::string& id, Callback done) override;
};

}  // namespace kav
