// The catalogue content file: the shipped catalogue keeps the game's rules,
// and content that breaks one is reported with the file and the entry.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "core/EggCatalogueReader.h"
#include "platform/base/Log.h"

using namespace kav;

namespace {

// Checks the catalogue reader from two sides: the shipped file is held against the game's content
// rules, and small texts with one fault show what the reader repairs, drops and reports. Race
// writes a valid race with one field changed or removed, ReadText turns the text into races and
// problem lines, and AnyProblemContains searches those lines. The whole list is searched because
// one text can give several problems. Faults come back in the result together with the races that
// could be kept, so the tests look at both.
bool AnyProblemContains(const EggCatalogueContent& c, const std::string& text) {
    return std::any_of(c.problems.begin(), c.problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
}

TEST(ShippedCatalogue, HoldsTheEightRacesInOrderWithoutProblems) {
    EggCatalogueContent c = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(c.problems.empty()) << c.problems.front();
    // A race's position is part of its save keys, as in RaceBought2. Changing the order would hand
    // a player's purchases and heat to other races.
    const RaceTypes order[] = {RaceTypes::Chicken, RaceTypes::Duck,   RaceTypes::Chameleon, RaceTypes::Parrot,
                               RaceTypes::Penguin, RaceTypes::Owl,    RaceTypes::Snake,     RaceTypes::Eagle};
    // Stops the test here on a wrong count, since the loop below reads eight entries without
    // checking.
    ASSERT_EQ(c.races.size(), 8u);
    for (int p = 0; p < 8; ++p) {
        EXPECT_EQ(c.races[p].RaceType, order[p]);
        EXPECT_EQ(c.races[p].Index, p);
        EXPECT_EQ(c.races[p].GuyList.size(), 4u);
        EXPECT_FALSE(c.races[p].SoundList.empty());
        // Whole minutes per cooling step.
        EXPECT_EQ(c.races[p].MinutesNeededForFullFill % 3, 0) << RaceTypeName(order[p]);
    }
}

TEST(ShippedCatalogue, SomethingNewComesWithinReachEveryLevelOrTwo) {
    EggCatalogueContent c = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    // The set sorts the levels and drops repeats, so two neighbours in it are two successive
    // unlocks.
    std::set<int> unlocks;
    int atLevelOne = 0;
    for (const auto& race : c.races) {
        // A new race counts as something new just as an egg does.
        unlocks.insert(race.MinLvlRequared);
        for (const auto& egg : race.GuyList) {
            unlocks.insert(egg.MinLvlRequared);
            // Eggs of an InAppOnly race are left out of the count. Levels 0 and 1 both count as
            // open from the start.
            if (!race.InAppOnly && egg.MinLvlRequared <= 1) ++atLevelOne;
        }
    }
    EXPECT_GE(atLevelOne, 5);  // the tutorial fights with the fifth game egg
    EXPECT_GE(*unlocks.rbegin(), 50);
    // Starts at the second level because each is compared with the one before it. Unlocks at 10
    // and 12 pass; 10 and 13 leave two levels empty and fail.
    for (auto it = std::next(unlocks.begin()); it != unlocks.end(); ++it)
        EXPECT_LE(*it - *std::prev(it), 2) << "nothing new between level " << *std::prev(it) << " and " << *it;
}

TEST(ShippedCatalogue, PricesRiseWithinEachRaceAndTheFirstEggIsAffordable) {
    EggCatalogueContent c = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    // The comparison starts with the third egg against the second, so the price of the first egg,
    // which the player owns from the start, is free of the rule.
    for (const auto& race : c.races)
        for (std::size_t j = 2; j < race.GuyList.size(); ++j)
            EXPECT_GT(race.GuyList[j].Price, race.GuyList[j - 1].Price) << RaceTypeName(race.RaceType) << " " << j;
    // A new player's 1000 gold buys the cheapest egg on sale (prices are
    // scaled by 10 at start).
    EXPECT_LE(c.races[0].GuyList[1].Price * 10, 1000);
}

TEST(ShippedCatalogue, EveryAttackSoundIsAClipOfTheGame) {
    EggCatalogueContent c = EggCatalogueReader::ReadFile(EggCatalogueReader::DefaultPath());
    // The catalogue names sounds without an extension, so a clip may be stored as either kind of
    // file.
    const std::filesystem::path sounds = std::filesystem::path(KAVRONA_ASSETS_DIR) / "sounds";
    for (const auto& race : c.races)
        for (const std::string& name : race.SoundList)
            EXPECT_TRUE(std::filesystem::exists(sounds / (name + ".ogg")) ||
                        std::filesystem::exists(sounds / (name + ".wav")))
                << RaceTypeName(race.RaceType) << ": " << name;
}

// One faulty text with the problem line it must give and the number of races that must survive it.
struct FaultCase {
    const char* what;
    std::string json;
    const char* reported;  // part of the problem line
    // Tells a repair from a removal: a repaired race still counts, a dropped one does not.
    int races;             // races kept
};

// One race, with a field replaced by the case.
std::string Race(const std::string& override_ = "", const std::string& type = "Chicken") {
    // The values are raw JSON, so text carries its own quotes and a case can put in a value of the
    // wrong kind. The two eggs open at levels 0 and 1, and their texture names contain the race
    // type, so races of different types don't share them.
    std::map<std::string, std::string> fields = {
        {"Index", "0"}, {"RaceType", "\"" + type + "\""}, {"Jump", "50"}, {"Damage", "40"}, {"Armor", "40"},
        {"Weight", "1.0"}, {"Price", "0"}, {"MinLvlRequared", "0"}, {"MinutesNeededForFullFill", "60"},
        {"EnergyNeededToClean", "1"}, {"ModelFull", "\"M\""}, {"ModelBreaking", "\"B\""}, {"FlyEffect", "\"F\""},
        {"RaceProfileImageName", "\"P\""}, {"SoundList", "[\"s\"]"},
        {"GuyList", R"([{"MinLvlRequared":0,"Price":0,"TextureResourceName":"T)" + type +
                        R"(0","TailEffectColor":"#FFFFFF"},)"
                        R"({"MinLvlRequared":1,"Price":5,"TextureResourceName":"T)" + type +
                        R"(1","TailEffectColor":"#FFFFFF"}])"}};
    // "Index:7" replaces the value of Index, and a bare "EnergyNeededToClean" removes the field.
    // An empty override leaves the race valid.
    if (!override_.empty()) {
        // The split is at the first colon, so the value may hold colons of its own, as the GuyList
        // cases do.
        auto colon = override_.find(':');
        std::string key = override_.substr(0, colon);
        if (colon == std::string::npos) fields.erase(key);
        else fields[key] = override_.substr(colon + 1);
    }
    std::string out = "{";
    // Once something follows the opening brace, a comma goes first. The map gives the fields in
    // alphabetical order, which makes no difference in a JSON object.
    for (const auto& [k, v] : fields) out += (out.size() > 1 ? "," : "") + ("\"" + k + "\":" + v);
    return out + "}";
}

TEST(CatalogueReader, ReportsFaultsWithTheFileAndTheEntry) {
    // The second Duck is reported by its own position, 2, but kept, so three races remain.
    const std::string dup = "{\"EggRace\":[" + Race() + "," + Race("", "Duck") + "," + Race("", "Duck") + "]}";
    // The second race stands at position 1 but claims 7; the position wins.
    const std::string two = "{\"EggRace\":[" + Race() + "," + Race("Index:7", "Duck") + "]}";
    const std::string one = "{\"EggRace\":[" + Race() + "]}";
    // A case expects 0 races when the text can't be used or its one race is left out, and the full
    // number when a value is repaired. The price of 2000000000 fits an int as written, but ten
    // times that, as the build scales it, does not. The last case is a valid race: its two eggs
    // are all that level 1 offers, fewer than the tutorial needs.
    const FaultCase cases[] = {
        {"not JSON", "{\"EggRace\": [", "cat.json: is not valid JSON", 0},
        {"not an object", "[1,2]", "cat.json: is not a JSON object", 0},
        {"no races", "{}", "EggRace is missing", 0},
        {"too deep", "{\"a\":[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]}", "nests deeper than 16", 0},
        {"unknown race", ("{\"EggRace\":[" + Race("", "Unicorn") + "]}"),
         "EggRace[0]: unknown RaceType \"Unicorn\"; race left out", 0},
        {"no eggs", ("{\"EggRace\":[" + Race("GuyList:[]") + "]}"),
         "EggRace[0] (Chicken): has no eggs; race left out", 0},
        {"index is not the position", two,
         "EggRace[1] (Duck): Index 7 is not the race's position; using 1", 2},
        {"repeated race type", dup, "EggRace[2] (Duck): repeats a RaceType", 3},
        {"no cooling time", ("{\"EggRace\":[" + Race("MinutesNeededForFullFill:0") + "]}"),
         "MinutesNeededForFullFill 0 is not above 0; using 60", 1},
        {"stat above 100", ("{\"EggRace\":[" + Race("Jump:140") + "]}"),
         "Jump 140 is outside 0..100; using 100", 1},
        {"weightless", ("{\"EggRace\":[" + Race("Weight:0") + "]}"), "Weight 0 is not above 0; using 1", 1},
        {"negative price", ("{\"EggRace\":[" + Race("Price:-5") + "]}"), "Price -5 is below 0; using 0", 1},
        {"price that overflows when scaled", ("{\"EggRace\":[" + Race("Price:2000000000") + "]}"),
         "Price 2000000000 is too large", 1},
        {"text for a number", ("{\"EggRace\":[" + Race("Armor:\"lots\"") + "]}"),
         "Armor \"lots\" is not a whole number", 1},
        {"missing field", ("{\"EggRace\":[" + Race("EnergyNeededToClean") + "]}"),
         "EggRace[0] (Chicken): missing EnergyNeededToClean; using 1", 1},
        {"bad egg colour",
         "{\"EggRace\":[" +
             Race(R"(GuyList:[{"MinLvlRequared":0,"Price":0,"TextureResourceName":"t","TailEffectColor":"red"}])") + "]}",
         "EggRace[0] (Chicken) GuyList[0]: TailEffectColor \"red\" is not a colour", 1},
        {"tier override below -1",
         "{\"EggRace\":[" +
          Race(R"(GuyList:[{"MinLvlRequared":0,"Price":0,"TextureResourceName":"t","TailEffectColor":"#FFF000","TierOverLoad":-3}])") +
          "]}",
         "GuyList[0]: TierOverLoad -3 is below -1", 1},
        {"unknown skin pattern",
         "{\"EggRace\":[" +
          Race(R"(GuyList:[{"MinLvlRequared":0,"Price":0,"TextureResourceName":"t","TailEffectColor":"#FFF000","Skin":{"Pattern":"Plaid"}}])") +
          "]}",
         "GuyList[0] Skin: unknown Pattern \"Plaid\"", 1},
        {"too few eggs for the tutorial", one, "only 2 game eggs are unlocked at level 1", 1},
    };
    for (const FaultCase& c : cases) {
        EggCatalogueContent content = EggCatalogueReader::ReadText(c.json, "cat.json");
        // A race on its own also brings the report of too few eggs, so the expected line need not
        // be the first.
        EXPECT_TRUE(AnyProblemContains(content, c.reported))
            << c.what << ": " << (content.problems.empty() ? "(no problems)" : content.problems.front());
        EXPECT_EQ(content.races.size(), static_cast<std::size_t>(c.races)) << c.what;
    }
}

TEST(CatalogueReader, KeepsTheRepairedValuesAndTheRestOfTheRace) {
    // Each race has one fault, so the checks show that a repair touches neither the other fields
    // nor the other race.
    EggCatalogueContent c = EggCatalogueReader::ReadText(
        "{\"EggRace\":[" + Race("MinutesNeededForFullFill:-10") + "," + Race("Jump:-3", "Duck") + "]}", "cat.json");
    ASSERT_EQ(c.races.size(), 2u);
    // A time that is not above 0 is replaced by the default of 60, not moved to the nearest
    // allowed value.
    EXPECT_EQ(c.races[0].MinutesNeededForFullFill, 60);
    // Stats are moved to the nearest end of 0..100, so -3 becomes 0.
    EXPECT_EQ(c.races[1].Jump, 0);
    EXPECT_EQ(c.races[1].Damage, 40);
    // The faulty Jump costs the race none of its eggs.
    EXPECT_EQ(c.races[1].GuyList.size(), 2u);
    EXPECT_EQ(c.races[1].GuyList[1].Price, 5);  // as authored: the build scales it
}

TEST(CatalogueReader, ReadsEggLooks) {
    EggCatalogueContent c = EggCatalogueReader::ReadText(
        "{\"EggRace\":[" +
            Race(R"(GuyList:[{"MinLvlRequared":0,"Price":0,"TextureResourceName":"t","TailEffectColor":"#FF800080",)"
                 R"("Skin":{"Pattern":"Stripes","BaseColor":"#102030","PatternColor":"#FFFFFF","Seed":9}}])") +
            "]}",
        "cat.json");
    ASSERT_EQ(c.races.size(), 1u);
    const EggGuyData& egg = c.races[0].GuyList[0];
    // Eight digits are red, green, blue and alpha: FF 80 00 80 gives 255, 128, 0, 128.
    EXPECT_EQ(egg.TailEffectColor, Color::Bytes(255, 128, 0, 128));
    // The text has no TierOverLoad. It then reads as -1, which leaves the tier to race and
    // position; a default of 0 would force tier 0.
    EXPECT_EQ(egg.TierOverLoad, -1);
    EXPECT_EQ(egg.Skin.pattern, EggSkin::Pattern::Stripes);
    // Six digits carry no alpha, so the colour equals one made from three bytes.
    EXPECT_EQ(egg.Skin.baseColor, Color::Bytes(0x10, 0x20, 0x30));
    EXPECT_EQ(egg.Skin.seed, 9u);
}

TEST(CatalogueReader, AMissingFileGivesAnEmptyCatalogue) {
    EggCatalogueContent c = EggCatalogueReader::ReadFile("/nonexistent/catalogue.json");
    EXPECT_TRUE(c.races.empty());
    // A file that can't be read is reported like any other problem, with an empty list of races,
    // and nothing is thrown.
    EXPECT_TRUE(AnyProblemContains(c, "catalogue.json: cannot be read"));
}

}  // namespace
