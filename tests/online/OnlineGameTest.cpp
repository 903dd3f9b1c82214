// The game online against a real kavrona-server: the device signs in, the
// player's profile goes up, the opponent pool fills with a real player of the
// player's level, random users and their pictures — and when the server stops
// in the middle of a game, the game goes on with what the pool has.

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/OnlineServices.h"
#include "core/CatalogueFixture.h"
#include "core/OpponentFacts.h"
#include "core/PlayerLevel.h"
#include "core/SocialIdentity.h"
#include "core/UserManager.h"
#include "fight/GameManager.h"
#include "opponents/OpponentManager.h"
#include "platform/base/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/ImageFile.h"
#include "platform/sdk/OnlineAddress.h"
#include "server/ServerProcess.h"

using namespace kav;
using namespace kav::test;
using nlohmann::json;

namespace {

class OnlineGame : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        ASSERT_TRUE(server.Started()) << server.StartError();
        catalogue = MakeCatalogue({MakeRace(RaceTypes::Chicken, 4, 1), MakeRace(RaceTypes::Duck, 4, 5),
                                   MakeRace(RaceTypes::Owl, 4, 20)});
    }
    void TearDown() override {
        if (holder) GameObject::Destroy(holder);
        Frames(1);
        online.reset();
        OpponentFacts::Forget();
        CatalogueTest::TearDown();
    }

    /// Frames as the game runs them (the shared HTTP client is polled by each),
    /// until `done` or `seconds` of real time.
    bool RunUntil(const std::function<bool()>& done, double seconds = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= until) return false;
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    void StartGame() {
        online = std::make_unique<OnlineServices>(HttpServiceSettings{.baseUrl = server.Url()});
        UserManager::BackendSignedIn.Subscribe(this, &OnlineGame::SignedIn);
        holder = GameObject::Create("Managers");
        holder->AddComponent<UserManager>();
        pool = holder->AddComponent<OpponentManager>();
    }
    void SignedIn() {
        signedIn = true;
        UserManager::BackendSignedIn.Unsubscribe(this, &OnlineGame::SignedIn);
    }

    // Another player of the game, signed in and with a profile and a picture of its own.
    struct Rival {
        std::string playerId, token;
    };
    Rival UploadRival(const std::string& png) {
        httplib::Client http(server.Host(), server.Port());
        auto auth = http.Post("/auth/device", R"({"deviceId":"rival-device-0123456789"})", "application/json");
        EXPECT_TRUE(auth && auth->status == 200);
        const json signedIn = json::parse(auth ? auth->body : "{}", nullptr, false);
        Rival rival{signedIn.value("playerId", ""), signedIn.value("token", "")};
        httplib::Headers bearer{{"Authorization", "Bearer " + rival.token}};
        const json profile = {{"eventKey", "UserData"}, {"userId", ""}, {"name", "Çağla Rival"},
                              {"level", 10},            {"RaceIndex", 1}, {"EggIndex", 2}};
        auto up = http.Post("/event", bearer, profile.dump(), "application/json");
        EXPECT_TRUE(up && up->status == 200);
        auto picture = http.Put("/me/picture", bearer, png, "image/png");
        EXPECT_TRUE(picture && picture->status == 200);
        return rival;
    }
    json PlayersSeenBy(const Rival& rival) {
        httplib::Client http(server.Host(), server.Port());
        httplib::Headers bearer{{"Authorization", "Bearer " + rival.token}};
        const json ask = {{"eventKey", "GetPlayers"}, {"minLevel", 0}, {"maxLevel", 100}, {"limit", 100}};
        auto reply = http.Post("/event", bearer, ask.dump(), "application/json");
        return reply && reply->status == 200 ? json::parse(reply->body)["scriptData"]["Players"] : json::array();
    }
    static std::string Png(int side, std::uint8_t shade) {
        RgbaImage img(side, side);
        img.pixels.assign(img.pixels.size(), shade);
        const std::string path = (std::filesystem::temp_directory_path() / "kavrona-online-rival.png").string();
        EXPECT_TRUE(ImageFile::SavePng(img, path));
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::shared_ptr<OpponentHolder> Find(const std::string& id) const {
        for (const auto& p : pool->OpponentList)
            if (p->FacebookID == id) return p;
        return nullptr;
    }

    ServerProcess server;
    EggTypeManager* catalogue = nullptr;
    std::unique_ptr<OnlineServices> online;
    GameObject* holder = nullptr;
    OpponentManager* pool = nullptr;
    bool signedIn = false;
};

TEST_F(OnlineGame, ThePoolFillsFromTheServerAndThePlayersProfileGoesUp) {
    const Rival rival = UploadRival(Png(64, 90));
    ASSERT_FALSE(rival.playerId.empty());
    PlayerLevel::Set(5);  // "GetPlayers" from level 10 to level 10: the rival's
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return signedIn && pool->Settled() && pool->OpponentList.size() >= 20; }));

    // The rival, as it uploaded itself, with its own picture.
    auto found = Find(rival.playerId);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->FullName, "Çağla Rival");
    EXPECT_EQ(found->Level, 10);
    EXPECT_EQ(found->OpponentEggGuy, &catalogue->EggRace[1].GuyList[2]);
    ASSERT_NE(found->ProfilePic, SocialIdentity::DEFAULT_PICTURE);
    auto picture = Resources::TryLoad<RgbaImage>(found->ProfilePic);
    ASSERT_NE(picture, nullptr);
    EXPECT_GT(picture->width, 0);

    // Random users fill the queue to 20, each with a picture of the server's.
    EXPECT_FALSE(pool->LocalsAreInside);
    EXPECT_EQ(pool->OpponentList.size(), 20u);
    for (const auto& p : pool->OpponentList) {
        EXPECT_FALSE(p->isLocalPlaceholder);
        EXPECT_TRUE(OnlineAddress::IsSafeId(p->FacebookID)) << p->FacebookID;
        EXPECT_FALSE(p->FullName.empty());
        EXPECT_EQ(p->ProfilePic.rfind("opponents/picture/", 0), 0u) << p->FullName;
    }

    // The player's profile goes up when the level changes, and the rival sees it.
    PlayerLevel::Set(6);
    ASSERT_TRUE(RunUntil([&] { return HttpClient::Shared().inFlight() == 0; }));
    bool seen = false;
    for (const json& p : PlayersSeenBy(rival))
        seen |= p["name"] == SocialIdentity::FullName && p["level"] == 6;
    EXPECT_TRUE(seen);
}

TEST_F(OnlineGame, WhenTheServerStopsTheGameGoesOnWithWhatThePoolHas) {
    UploadRival(Png(32, 40));
    PlayerLevel::Set(5);
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return signedIn && pool->Settled() && pool->OpponentList.size() >= 20; }));
    const auto queue = pool->OpponentList;

    EXPECT_EQ(server.Stop(), 0);
    // The next match takes its opponent; a refill asks the stopped server and
    // fails, and so does a request for random users.
    OpponentFacts::MatchOpponentWanted.Raise();
    pool->StartOpponentPull();
    pool->PullFromKestoDirectly();
    PlayerLevel::Set(7);  // the profile upload fails as well
    ASSERT_TRUE(RunUntil([&] { return pool->Settled() && HttpClient::Shared().inFlight() == 0; }));
    EXPECT_TRUE(Log::CapturedContains("GetPlayerListFromParse errors: "));
    EXPECT_TRUE(Log::CapturedContains("Problem getting random playerlist "));
    EXPECT_TRUE(Log::CapturedContains("UpdateFullData error:"));

    EXPECT_EQ(pool->OpponentList.size(), queue.size() - 1);
    EXPECT_EQ(pool->CurrentOpponent(), queue.front());
    ASSERT_NE(OpponentFacts::OpponentEggGuy(), nullptr);
    EXPECT_EQ(GameManager::ChooseOpponentEgg(), queue.front()->OpponentEggGuy);
    // And the one after it too.
    OpponentFacts::MatchOpponentWanted.Raise();
    EXPECT_EQ(pool->CurrentOpponent(), queue[1]);
    EXPECT_EQ(GameManager::ChooseOpponentEgg(), queue[1]->OpponentEggGuy);
}

}  // namespace
