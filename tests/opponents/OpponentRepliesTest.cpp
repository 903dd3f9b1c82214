// The online replies: the backend's players, the random users, their
// pictures, and everything untrusted in them.

#include "PoolFixture.h"

#include "core/EggGuyData.h"
#include "core/SocialIdentity.h"
#include "platform/base/Log.h"
#include "platform/engine/Time.h"

using namespace kav;
using namespace kav::test;

namespace {

// Feeds the pool good, faulty and late answers and checks what reaches the queue. A test opens a
// request through StartOpponentPull or PullFromKestoDirectly and then answers it on the fake. A
// usable reply first removes the placeholders, then adds profiles, and pictures are asked for by
// id. A reply that cannot be used is logged and leaves the queue as it was. Backend profiles are
// shuffled, so the tests find them by id and not by position; random users keep the order of their
// reply.
class Replies : public PoolTest {
protected:
    // Leaves the backend request open, so that the test decides when and how it is answered.
    OpponentManager* PoolAfterPull(int names = 20) {
        OpponentManager* pool = MakePool(Names(names));
        pool->StartOpponentPull();
        return pool;
    }
    // Answers the newest request, because tests that make several pools in a loop share one fake
    // backend and its growing list.
    void AnswerPull(const nlohmann::json& players) { backend.Succeed(LastGetPlayers(), PlayersReply(players)); }
    static RgbaImage Picture() {
        RgbaImage img(4, 4);
        img.pixels.assign(img.pixels.size(), 200);
        return img;
    }
};

TEST_F(Replies, HowManyRandomUsersAReplyLeavesToAskFor) {
    struct Case {
        int players;
        int kestoCount;  // 0: none asked
    };
    // The number asked for is 20 less the players received, so 17 leaves 3. With 18 the gap of 2
    // is let go and nothing is asked.
    const Case cases[] = {{18, 0}, {25, 0}, {17, 3}, {0, 20}};
    for (const Case& c : cases) {
        OpponentManager* pool = PoolAfterPull();
        const std::size_t before = randomUsers.requests().size();
        AnswerPull(ManyPlayers(c.players));
        // The placeholders go with the first reply, even an empty one.
        EXPECT_EQ(LocalsIn(*pool), 0) << c.players;
        EXPECT_FALSE(pool->LocalsAreInside);
        // All 25 players of the second case are kept: the limit of 20 sent with the request does
        // not cut the reply.
        EXPECT_EQ(pool->OpponentList.size(), static_cast<std::size_t>(c.players));
        EXPECT_FALSE(pool->UpdateInProgress);
        if (c.kestoCount == 0) {
            EXPECT_EQ(randomUsers.requests().size(), before) << c.players;
        } else {
            ASSERT_EQ(randomUsers.requests().size(), before + 1) << c.players;
            EXPECT_EQ(randomUsers.requests().back().count, c.kestoCount);
        }
        GameObject::Destroy(pool->gameObject());
        Frames(1);
    }
}

TEST_F(Replies, ABackendErrorKeepsTheQueueAndAsksForRandomUsers) {
    OpponentManager* pool = PoolAfterPull(5);
    backend.Fail(LastGetPlayers(), "{\"error\":\"down\"}");
    EXPECT_TRUE(Log::CapturedContains("GetPlayerListFromParse errors: "));
    EXPECT_EQ(LocalsIn(*pool), 5);
    ASSERT_EQ(randomUsers.requests().size(), 1u);
    // The five placeholders stay and count towards the 20, so 15 are asked for.
    EXPECT_EQ(randomUsers.requests()[0].count, 15);
}

TEST_F(Replies, ARecordIsReadFromTheCatalogueAndARaceIndexPastTheEndIsTheLastRace) {
    OpponentManager* pool = PoolAfterPull();
    // Race 99 becomes index 2, the last of three. Bora's level 7 is below the 10 that the first
    // duck egg needs, yet the record keeps that egg: the two are not checked against each other.
    AnswerPull(nlohmann::json::array({Player("Ayşe Yılmaz", "ayse", 33, 99, 3), Player("Bora", "bora", 7, 1, 0)}));
    ASSERT_EQ(pool->OpponentList.size(), 2u);
    for (const auto& p : pool->OpponentList) {
        if (p->FacebookID == "ayse") {
            EXPECT_EQ(p->FullName, "Ayşe Yılmaz");
            EXPECT_EQ(p->Level, 33);
            EXPECT_EQ(p->OpponentEggGuy, &catalogue->EggRace[2].GuyList[3]);
        } else {
            EXPECT_EQ(p->OpponentEggGuy, &catalogue->EggRace[1].GuyList[0]);
        }
        EXPECT_EQ(p->ProfilePic, SocialIdentity::DEFAULT_PICTURE);
        EXPECT_FALSE(p->isLocalPlaceholder);
    }
}

TEST_F(Replies, UntrustedRecordsAreSkippedWithALog) {
    OpponentManager* pool = PoolAfterPull();
    nlohmann::json bad = nlohmann::json::array();
    // Both helpers begin with a valid record and spoil one field, so a skip can only come from
    // that field.
    auto without = [](const char* key) {
        nlohmann::json p = Player("x", "x");
        p.erase(key);
        return p;
    };
    auto with = [](const char* key, nlohmann::json v) {
        nlohmann::json p = Player("x", "x");
        p[key] = std::move(v);
        return p;
    };
    bad.push_back(without("level"));
    bad.push_back(with("level", "12"));
    bad.push_back(with("level", 12.5));
    // A negative race is refused, although one past the end is moved back to the last race.
    bad.push_back(with("RaceIndex", -1));
    bad.push_back(with("EggIndex", -2));
    // An egg index has no such correction: past the end of the race, the whole record is skipped.
    bad.push_back(with("EggIndex", 4));  // the race has eggs 0 to 3
    bad.push_back(without("EggIndex"));
    bad.push_back(with("name", 5));
    bad.push_back(with("userId", nullptr));
    bad.push_back("not a record");
    bad.push_back(Player("Good", "good"));
    AnswerPull(bad);
    ASSERT_EQ(pool->OpponentList.size(), 1u);
    EXPECT_EQ(pool->OpponentList[0]->FullName, "Good");
    // The number in the log is the record's place in the reply, which is the order of the lines
    // above, 0 to 9.
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(Log::CapturedContains("GetPlayers: record " + std::to_string(i) + " is skipped")) << i;
}

TEST_F(Replies, AReplyOfTheWrongShapeChangesNothing) {
    // The last reply is valid JSON with an empty list, padded to more than 300 KiB. An empty list
    // would normally remove the placeholders, so their staying shows that the reply was refused
    // for its size.
    const std::string replies[] = {"not json", "[]", R"({"scriptData":{}})", R"({"scriptData":{"Players":{}}})",
                                   R"({"scriptData":{"Players":[)" + std::string(300 * 1024, ' ') + "]}}"};
    for (const std::string& reply : replies) {
        OpponentManager* pool = PoolAfterPull(4);
        Log::StartCapture();
        backend.Succeed(LastGetPlayers(), reply);
        // Only the first 40 characters are printed, which keeps the padded reply out of a failure
        // message.
        EXPECT_EQ(LocalsIn(*pool), 4) << reply.substr(0, 40);
        EXPECT_TRUE(pool->LocalsAreInside);
        EXPECT_FALSE(pool->UpdateInProgress);
        EXPECT_TRUE(Log::CapturedContains("GetPlayerListFromParse errors: ")) << reply.substr(0, 40);
        GameObject::Destroy(pool->gameObject());
        Frames(1);
    }
}

// Placeholders are removed by their flag and not by name, so a real player called "Deniz Kaya"
// must survive while the placeholder of that name goes.
TEST_F(Replies, APlayerWhoSharesAPlaceholdersNameStays) {
    OpponentManager* pool = MakePool({"Deniz Kaya", "Mira Holt"});
    pool->StartOpponentPull();
    AnswerPull(nlohmann::json::array({Player("Deniz Kaya", "deniz")}));
    ASSERT_EQ(pool->OpponentList.size(), 1u);
    EXPECT_EQ(pool->OpponentList[0]->FacebookID, "deniz");
}

TEST_F(Replies, ThePlayersOwnRecordIsLeftOut) {
    SocialIdentity::ID = "me";
    OpponentManager* pool = PoolAfterPull();
    AnswerPull(nlohmann::json::array({Player("Me", "me"), Player("You", "you")}));
    // The id is shared static state; it is cleared before the ASSERT, which would leave the test
    // early on a failure.
    SocialIdentity::ID.clear();
    ASSERT_EQ(pool->OpponentList.size(), 1u);
    EXPECT_EQ(pool->OpponentList[0]->FacebookID, "you");
}

TEST_F(Replies, NamesAreCutToTwentyFourWholeCharacters) {
    OpponentManager* pool = PoolAfterPull();
    // The second name has more bytes than characters. Up to the cut it counts 6, 5, 4 and 6
    // letters with three spaces between them, 24 in all.
    AnswerPull(nlohmann::json::array({Player(std::string(30, 'a'), "a"), Player("Çağlar Şükrü Öğüt Yıldırımoğlu", "b")}));
    for (const auto& p : pool->OpponentList) {
        if (p->FacebookID == "a") EXPECT_EQ(p->FullName, std::string(24, 'a'));
        else EXPECT_EQ(p->FullName, "Çağlar Şükrü Öğüt Yıldır");
    }
}

// Records 0 to 9 ask for their picture at once and record i from 10 on after i * 0.3 seconds. The
// last four are thus due at 3.0, 3.3, 3.6 and 3.9 seconds. Fourteen players also lead to a request
// for random users, but it stays unanswered and adds no pictures.
TEST_F(Replies, PicturesOfTheFirstTenAtOnceAndRecordIAfterIPointThreeSeconds) {
    PoolAfterPull();
    Frames(1);
    const double t0 = Time::unscaledTime;
    AnswerPull(ManyPlayers(14));
    ASSERT_EQ(pictures.requests().size(), 10u);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pictures.requests()[static_cast<std::size_t>(i)].id, "p" + std::to_string(i));
    // This stops just before record 10 is due; the next run ends at 4.3 seconds, after record 13.
    RunFor(2.9f);
    EXPECT_EQ(pictures.requests().size(), 10u);
    RunFor(1.4f);
    ASSERT_EQ(pictures.requests().size(), 14u);
    for (std::size_t k = 10; k < 14; ++k) {
        const auto& r = pictures.requests()[k];
        const int i = std::stoi(r.id.substr(1));
        // The queue was shuffled: the id says which record it was.
        EXPECT_NEAR(r.askedAt - t0, i * 0.3, 0.021) << r.id;
    }
}

TEST_F(Replies, APictureReplacesTheOldOnlyWhenOneArrives) {
    OpponentManager* pool = PoolAfterPull();
    AnswerPull(nlohmann::json::array({Player("A", "a"), Player("B", "b")}));
    ASSERT_EQ(pictures.requests().size(), 2u);
    // Looks a profile up again each time, since its place in the queue is random; an unknown id
    // gives an empty pointer.
    auto profileOf = [&](const std::string& id) {
        for (const auto& p : pool->OpponentList)
            if (p->FacebookID == id) return p;
        return std::shared_ptr<OpponentHolder>();
    };
    // Player "a" is made current before the picture arrives, so the new picture has to be passed
    // on to OpponentFacts as well.
    pool->SetCurrentOpponent(profileOf("a"));
    pictures.Answer(0, Picture());
    // An answer without a picture must leave the default one in place.
    pictures.Answer(1, std::nullopt);
    EXPECT_NE(profileOf("a")->ProfilePic, SocialIdentity::DEFAULT_PICTURE);
    EXPECT_EQ(profileOf("b")->ProfilePic, SocialIdentity::DEFAULT_PICTURE);
    // The fight shows the current opponent's new picture.
    EXPECT_EQ(OpponentFacts::ProfilePic, profileOf("a")->ProfilePic);
    // Two players asked for random users; once that fails too, nothing is under way.
    EXPECT_FALSE(pool->Settled());
    randomUsers.Fail(0);
    EXPECT_TRUE(pool->Settled());
}

// An id passes here with letters, digits, underscore and hyphen, up to 64 characters. The slash,
// the dots, the question mark, the empty id and the one of 65 characters get no request.
TEST_F(Replies, OnlyIdsThatMayStandInAnAddressGetAPicture) {
    PoolAfterPull();
    AnswerPull(nlohmann::json::array({Player("A", "../admin"), Player("B", "a/b"), Player("C", std::string(65, 'x')),
                                      Player("D", ""), Player("E", "a?b"), Player("F", std::string(64, 'x')),
                                      Player("G", "Ok_id-9")}));
    ASSERT_EQ(pictures.requests().size(), 2u);
    EXPECT_EQ(pictures.requests()[0].id, std::string(64, 'x'));
    EXPECT_EQ(pictures.requests()[1].id, "Ok_id-9");
}

TEST_F(Replies, RandomUsersJoinHalfASecondApartOnceTheQueueHoldsMoreThanFive) {
    OpponentManager* pool = MakePool(Names(3));
    pool->PullFromKestoDirectly();
    EXPECT_TRUE(Log::CapturedContains("Fallback to Kesto Opponents"));
    nlohmann::json users = nlohmann::json::array();
    for (int i = 0; i < 9; ++i) users.push_back({{"userId", "k" + std::to_string(i)}, {"userName", "Kesto " + std::to_string(i)}});
    users.push_back(7);                                    // not a user: skipped
    // A user whose name is not text is kept with an empty name, whereas the bare number before it
    // is skipped; nine good users and this one make ten.
    users.push_back({{"userId", "k9"}, {"userName", 12}});  // no name
    randomUsers.Succeed(0, users.dump());
    EXPECT_EQ(LocalsIn(*pool), 0);
    ASSERT_EQ(pool->OpponentList.size(), 6u);
    EXPECT_EQ(pool->OpponentList[0]->FullName, "Kesto 0");
    EXPECT_EQ(pool->OpponentList[0]->FacebookID, "k0");
    // The pool is not settled while users still wait to join, even though their request has been
    // answered.
    EXPECT_FALSE(pool->Settled());
    RunFor(0.48f);
    EXPECT_EQ(pool->OpponentList.size(), 6u);
    RunFor(0.04f);
    EXPECT_EQ(pool->OpponentList.size(), 7u);
    RunFor(2.0f);
    ASSERT_EQ(pool->OpponentList.size(), 10u);
    EXPECT_EQ(pool->OpponentList.back()->FullName, "");
    EXPECT_EQ(pictures.requests().size(), 10u);
    EXPECT_TRUE(Log::CapturedContains("entry 9 is skipped"));
}

TEST_F(Replies, ARandomUserReplyThatIsNotAListChangesNothing) {
    // The padded list would be valid JSON, so its size alone makes it unusable.
    const std::string replies[] = {"<html>", R"({"userId":"a"})", "[" + std::string(300 * 1024, ' ') + "]"};
    for (std::size_t k = 0; k < std::size(replies); ++k) {
        OpponentManager* pool = MakePool(Names(3));
        pool->PullFromKestoDirectly();
        // Each pool adds one request to the shared fake, so the newest is at the end of the list.
        randomUsers.Succeed(randomUsers.requests().size() - 1, replies[k]);
        EXPECT_EQ(LocalsIn(*pool), 3) << k;
        // Nothing follows a refused reply, so the pool is settled at once and the placeholders
        // remain.
        EXPECT_TRUE(pool->Settled());
        GameObject::Destroy(pool->gameObject());
        Frames(1);
    }
    EXPECT_TRUE(Log::CapturedContains("Problem getting random playerlist "));
    OpponentManager* pool = MakePool(Names(3));
    pool->PullFromKestoDirectly();
    randomUsers.Fail(randomUsers.requests().size() - 1, "timed out");
    EXPECT_TRUE(Log::CapturedContains("Problem getting random playerlist \"timed out\""));
    EXPECT_EQ(LocalsIn(*pool), 3);
}

}  // namespace
