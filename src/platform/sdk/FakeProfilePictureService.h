#pragma once
// FakeProfilePictureService: a picture service for tests. It records the id
// of every fetch and when it was asked for (the engine's unscaled time), and
// holds each callback until the test answers it. Installs itself as the
// current service; puts the previous one back when destroyed.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/ProfilePictureService.h"

namespace kav {

class FakeProfilePictureService final : public ProfilePictureService {
public:
    struct Request {
        std::string id;
        /// Time::unscaledTime when the fetch was asked for.
        double askedAt = 0;
        Callback done;
        bool answered = false;
    };

    FakeProfilePictureService();
    ~FakeProfilePictureService() override;
    FakeProfilePictureService(const FakeProfilePictureService&) = delete;
    FakeProfilePictureService& operator=(const FakeProfilePictureService&) = delete;

    void Fetch(const std::string& id, Callback done) override;

    const std::vector<Request>& requests() const { return requests_; }
    /// Answers request `index` once, with a picture or (nullopt) with nothing.
    void Answer(std::size_t index, std::optional<RgbaImage> picture);

private:
    std::vector<Request> requests_;
    ProfilePictureService* previous_;
};

}  // namespace kav
