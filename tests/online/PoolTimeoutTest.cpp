// A backend that never answers no longer stops the pool from refilling: the
// request fails after its timeout and the pool goes on.

#include "core/CatalogueFixture.h"
#include "net/TestServers.h"
#include "opponents/OpponentManager.h"
#include "platform/sdk/FakeRandomUserService.h"
#include "platform/sdk/HttpGameBackend.h"

using namespace kav;
using namespace kav::test;

namespace {

class PoolTimeout : public CatalogueTest {};

TEST_F(PoolTimeout, AGetPlayersThatNeverAnswersFailsAndThePoolAsksAgainLater) {
    MakeCatalogue({MakeRace(RaceTypes::Chicken, 4)});
    SilentServer silent;
    HttpClient client;
    HttpGameBackend backend({.baseUrl = silent.Url(""), .timeoutSeconds = 0.5}, client);
    GameBackend::SetCurrent(&backend);
    FakeRandomUserService randomUsers;
    // As after a sign-in.
    Prefs::Encrypted().SetString(HttpGameBackend::TOKEN_KEY, std::string(64, 'a'));

    OpponentContentData content;
    content.LocalOpponentNames = {"A", "B", "C"};
    auto* pool = GameObject::Create("Pool")->AddComponent<OpponentManager>(std::move(content));
    pool->StartOpponentPull();
    EXPECT_TRUE(pool->UpdateInProgress);
    PollFor(client, 0.3);
    EXPECT_TRUE(pool->UpdateInProgress);
    ASSERT_TRUE(PollUntil(client, [&] { return !pool->UpdateInProgress; }, 5));
    EXPECT_TRUE(Log::CapturedContains("GetPlayerListFromParse errors: "));
    ASSERT_EQ(randomUsers.requests().size(), 1u);
    EXPECT_EQ(randomUsers.requests()[0].count, 17);
    // The next refill goes to the backend again.
    pool->StartOpponentPull();
    EXPECT_EQ(backend.inFlight(), 1u);
    GameBackend::SetCurrent(nullptr);
}

}  // namespace
