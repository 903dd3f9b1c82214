/*
 * Gives the pool tests one repeatable world. SetUp prepares the catalogue and the random seed, a
 * test then calls MakePool, and the pool's requests collect in the fakes, which answer when the
 * test tells them to. The JSON helpers build replies in the shape the pool reads, and the
 * remaining helpers count or find what a test wants to check.
 */
#pragma once
// The opponent pool with its outside services faked: a catalogue of three
// races of four eggs, a fixed seed, and a pool made from names given by the
// test (eight painted icons).

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "core/CatalogueFixture.h"
#include "core/OpponentFacts.h"
#include "core/PlayerLevel.h"
#include "opponents/OpponentManager.h"
#include "platform/engine/Random.h"
#include "platform/sdk/FakeGameBackend.h"
#include "platform/sdk/FakeProfilePictureService.h"
#include "platform/sdk/FakeRandomUserService.h"

namespace kav::test {

class PoolTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The seed is set before a pool exists, so the draws made while it is built repeat from
        // run to run.
        Random::Seed(7);
        // Race indexes 0, 1 and 2 follow this order, each with eggs 0 to 3; the last argument is
        // the level of the race's first egg.
        catalogue = MakeCatalogue({MakeRace(RaceTypes::Chicken, 4, 1), MakeRace(RaceTypes::Duck, 4, 10),
                                   MakeRace(RaceTypes::Owl, 4, 30)});
    }
    void TearDown() override {
        // OpponentFacts is static and would otherwise carry the chosen opponent into the next
        // test.
        OpponentFacts::Forget();
        CatalogueTest::TearDown();
    }

    static std::vector<std::string> Names(int n) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back("Local " + std::to_string(i));
        return names;
    }

    // The content is filled in directly and skips the checks of OpponentContent, so even an empty
    // list of names reaches the pool. The pointer is valid until its game object is destroyed.
    OpponentManager* MakePool(std::vector<std::string> names) {
        OpponentContentData content;
        content.LocalOpponentNames = std::move(names);
        for (int i = 0; i < 8; ++i) content.OfflineOpponentIcons.push_back({"TestIcon" + std::to_string(i), AvatarLook{}});
        return GameObject::Create("Pool")->AddComponent<OpponentManager>(std::move(content));
    }

    // The defaults form a record the pool accepts, so a test need only state the field it is
    // about.
    static nlohmann::json Player(const std::string& name, const std::string& id, int level = 12, int race = 0, int egg = 1) {
        return {{"name", name}, {"userId", id}, {"level", level}, {"RaceIndex", race}, {"EggIndex", egg}};
    }
    static std::string PlayersReply(const nlohmann::json& players) {
        return nlohmann::json{{"scriptData", {{"Players", players}}}}.dump();
    }
    // The number in the name and in the id is the same, so an id such as "p12" tells which record
    // it was.
    static nlohmann::json ManyPlayers(int n, int from = 0) {
        nlohmann::json players = nlohmann::json::array();
        for (int i = from; i < from + n; ++i) players.push_back(Player("Player " + std::to_string(i), "p" + std::to_string(i)));
        return players;
    }
    // Selects by the kind of request and not by event key, so it counts any logged event.
    std::vector<const FakeGameBackend::Request*> GetPlayersRequests() const {
        return backend.RequestsOf(FakeGameBackend::Kind::LogEvent);
    }
    /// Index in backend.requests() of the last "GetPlayers".
    std::size_t LastGetPlayers() const {
        // The index is unsigned, so it is compared before it is lowered: from a size of 3 the body
        // sees 2, 1 and 0, and an empty list is not entered.
        for (std::size_t i = backend.requests().size(); i-- > 0;)
            if (backend.requests()[i].event.eventKey == "GetPlayers") return i;
        return SIZE_MAX;
    }
    static int LocalsIn(const OpponentManager& pool) {
        int n = 0;
        for (const auto& p : pool.OpponentList) n += p->isLocalPlaceholder;
        return n;
    }

    EggTypeManager* catalogue = nullptr;
    FakeGameBackend backend;
    FakeRandomUserService randomUsers;
    FakeProfilePictureService pictures;
};

}  // namespace kav::test
