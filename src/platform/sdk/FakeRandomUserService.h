#pragma once
// FakeRandomUserService: a random-user service for tests. It records every
// request and holds its callback until the test answers it (Succeed / Fail).
// Installs itself as the current service; puts the previous one back when
// destroyed.

#include <cstddef>
#include <string>
#include <vector>

#include "platform/sdk/RandomUserService.h"

namespace kav {

class FakeRandomUserService final : public RandomUserService {
public:
    struct Request {
        int count = 0;
        Callback done;
        bool answered = false;
    };

    FakeRandomUserService();
    ~FakeRandomUserService() override;
    FakeRandomUserService(const FakeRandomUserService&) = delete;
    FakeRandomUserService& operator=(const FakeRandomUserService&) = delete;

    void GetRandomUsers(int count, Callback done) override;

    const std::vector<Request>& requests() const { return requests_; }
    /// Answers request `index` once with `text` as the reply's body.
    void Succeed(std::size_t index, const std::string& text);
    void Fail(std::size_t index, const std::string& error = "test failure");

private:
    void Answer(std::size_t index, RandomUsersResponse response);

    std::vector<Request> requests_;
    RandomUserService* previous_;
};

}  // namespace kav
