#pragma once
// A fresh engine, empty in-memory stores, a fake wall clock in UTC and a
// catalogue made from records written in the test.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/EggTypeManager.h"
#include "engine/EngineFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/base/TimeZone.h"
#include "platform/base/WallClock.h"
#include "platform/prefs/Prefs.h"

namespace kav::test {

/// A race of `eggCount` eggs with the given base stats; egg j needs level
/// `firstLevel` + j.
inline EggRaceData MakeRace(RaceTypes type, int eggCount, int firstLevel = 1, int stat = 50, int minutes = 60) {
    EggRaceData race;
    race.RaceType = type;
    race.Jump = race.Damage = race.Armor = stat;
    race.MinLvlRequared = firstLevel;
    race.MinutesNeededForFullFill = minutes;
    race.ModelFull = "TestEggModel";
    race.RaceProfileImageName = "Portrait" + std::to_string(static_cast<int>(type));
    for (int j = 0; j < eggCount; ++j) {
        EggGuyData egg;
        egg.MinLvlRequared = firstLevel + j;
        egg.Price = 10 * (j + 1);
        egg.TextureResourceName = "Skin" + std::to_string(static_cast<int>(type)) + "-" + std::to_string(j);
        race.GuyList.push_back(egg);
    }
    return race;
}

class CatalogueTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Prefs::Close();
    }
    void TearDown() override {
        Prefs::Close();
        EngineTest::TearDown();
    }

    /// Makes the catalogue manager from `races` (Index set to the position).
    EggTypeManager* MakeCatalogue(std::vector<EggRaceData> races, int maxEggCountPerRace = 100) {
        EggCatalogueContent content;
        for (std::size_t p = 0; p < races.size(); ++p) races[p].Index = static_cast<int>(p);
        content.races = std::move(races);
        content.maxEggCountPerRace = maxEggCountPerRace;
        GameObject* holder = GameObject::Create("Catalogue");
        return holder->AddComponent<EggTypeManager>(std::move(content));
    }

    WallClock::Fake clock{WallClock::FromUtc(2024, 3, 1, 12)};
    WallClock::TestScope clockScope{clock};
    TimeZone::TestScope zoneScope{TimeZone::Utc()};
};

}  // namespace kav::test
