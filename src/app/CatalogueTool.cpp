#include "app/CatalogueTool.h"

#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/EggTypeManager.h"
#include "objectives/ObjManager.h"
#include "platform/base/StopSignal.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/prefs/EncryptedStore.h"
#include "platform/prefs/Prefs.h"

namespace kav {

namespace {

using Json = nlohmann::ordered_json;

std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(Mathf::Clamp01(v) * 255.f + 0.5f); };
    std::ostringstream s;
    s << '#' << std::uppercase << std::hex << std::setfill('0') << std::setw(2) << byte(c.r) << std::setw(2)
      << byte(c.g) << std::setw(2) << byte(c.b) << std::setw(2) << byte(c.a);
    return s.str();
}

// The shortest text that reads back as the same float ("0.33333334", not the
// double's 0.3333333432674408), so the figures read as the game computes them.
double Single(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::strtod(std::string(text, end).c_str(), nullptr);
}

Json EggJson(const EggGuyData& egg) {
    Json j;
    j["MinLvlRequared"] = egg.MinLvlRequared;
    j["Price"] = egg.Price;
    j["TextureResourceName"] = egg.TextureResourceName;
    j["TailEffectColor"] = Hex(egg.TailEffectColor);
    j["TierOverLoad"] = egg.TierOverLoad;
    j["Skin"] = {{"Pattern", EggSkinPatternName(egg.Skin.pattern)},
                 {"BaseColor", Hex(egg.Skin.baseColor)},
                 {"PatternColor", Hex(egg.Skin.patternColor)},
                 {"Seed", egg.Skin.seed}};
    j["indexInRace"] = egg.indexInRace;
    j["indexAll"] = egg.indexAll;
    j["Tier"] = egg.Tier;
    j["TierMultiplier"] = Single(egg.GetTierMultiplier());
    j["Jump"] = egg.Jump;
    j["Damage"] = egg.Damage;
    j["Armor"] = egg.Armor;
    j["HeatPerEnergy"] = Single(egg.HeatPerEnergy);
    j["MinsPerEnergy"] = Single(egg.MinsPerEnergy);
    j["isBought"] = egg.isBought();
    j["isUnlocked"] = egg.isUnlocked();
    j["CurrentHeat"] = Single(egg.CurrentHeat());
    j["isCool"] = egg.isCool();
    j["RemainingMinsToCool"] = Single(egg.GetRemainingMinsToCool());
    return j;
}

Json RaceJson(const EggRaceData& race) {
    Json j;
    j["Index"] = race.Index;
    j["RaceType"] = RaceTypeName(race.RaceType);
    j["Jump"] = race.Jump;
    j["Damage"] = race.Damage;
    j["Armor"] = race.Armor;
    j["Weight"] = Single(race.Weight);
    j["Price"] = race.Price;
    j["MinLvlRequared"] = race.MinLvlRequared;
    j["InAppOnly"] = race.InAppOnly;
    j["isBonusRace"] = race.isBonusRace;
    j["MinutesNeededForFullFill"] = race.MinutesNeededForFullFill;
    j["EnergyNeededToClean"] = race.EnergyNeededToClean;
    j["ModelFull"] = race.ModelFull;
    j["ModelBreaking"] = race.ModelBreaking;
    j["FlyEffect"] = race.FlyEffect;
    j["SoundList"] = race.SoundList;
    j["RaceProfileImageName"] = race.RaceProfileImageName;
    j["YAdjustmentInCard"] = Single(race.YAdjustmentInCard);
    j["CoolEnergyCount"] = race.CoolEnergyCount();
    j["isBought"] = race.isBought();
    j["isUnlocked"] = race.isUnlocked();
    j["LastChoosenGuyIndex"] = race.LastChoosenGuyIndex();
    j["GuyList"] = Json::array();
    for (const EggGuyData& egg : race.GuyList) j["GuyList"].push_back(EggJson(egg));
    return j;
}

std::string Text(const Json& value) {
    if (!value.is_object()) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    std::string inner;
    for (const auto& [name, v] : value.items()) inner += (inner.empty() ? "" : " ") + name + "=" + Text(v);
    return "{" + inner + "}";
}

// One line of name=value pairs (text quoted); the egg list gets lines of its own.
void PrintPairs(std::ostream& out, const std::string& indent, const Json& object) {
    std::string line;
    for (const auto& [name, value] : object.items())
        if (name != "GuyList") line += (line.empty() ? "" : "  ") + name + "=" + Text(value);
    out << indent << line << '\n';
}

// The tool must not write to a save folder the game may be using: the stored
// values are read without changing anything there (a damaged store is
// reported, not repaired) and copied into the in-memory store the catalogue
// reads, and whatever the build writes stays there. false (reported on
// `err`) when a store is there but could not be read.
bool LoadSavedStateReadOnly(const std::string& dir, std::ostream& err) {
    Prefs::Close();
    if (dir.empty()) return true;
    EncryptedStore disk;
    const bool read = disk.OpenReadOnly(dir);
    if (!read) err << "saved state: " << disk.Problem() << "; shown as a new player's\n";
    for (const PrefEntry& entry : disk.Entries()) Prefs::Encrypted().Set(entry.name, entry.value);
    disk.Close();
    return read;
}

}  // namespace

int RunCatalogueTool(const CatalogueToolOptions& options, std::ostream& out, std::ostream& err) {
    // The saved state is read through copies; one that does not fit under a
    // file-size limit fails (and says so) instead of killing the tool.
    StopSignal::IgnoreFileSizeLimit();
    const bool savedStateRead = LoadSavedStateReadOnly(options.dataDir, err);
    const std::string file = options.catalogueFile.empty() ? EggCatalogueReader::DefaultPath() : options.catalogueFile;

    Engine& engine = Engine::Get();
    const bool ownEngine = !engine.initialized();
    if (ownEngine) engine.Init({});
    GameObject* holder = GameObject::Create("CatalogueTool");
    auto* catalogue = holder->AddComponent<EggTypeManager>(EggCatalogueReader::ReadFile(file));

    for (const std::string& problem : catalogue->contentProblems) err << problem << '\n';
    Json all;
    all["file"] = file;
    all["level"] = ObjManager::CurrentLevel();
    all["MaxEggCountPerRace"] = catalogue->MaxEggCountPerRace;
    all["problems"] = catalogue->contentProblems;
    all["EggRace"] = Json::array();
    for (const EggRaceData& race : catalogue->EggRace) all["EggRace"].push_back(RaceJson(race));

    if (options.json) {
        out << all.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
    } else {
        out << "catalogue " << file << "  level=" << all["level"] << "  MaxEggCountPerRace="
            << catalogue->MaxEggCountPerRace << '\n';
        for (const Json& race : all["EggRace"]) {
            out << "race " << race["Index"] << ' ' << race["RaceType"].get<std::string>() << '\n';
            PrintPairs(out, "  ", race);
            for (const Json& egg : race["GuyList"]) {
                out << "  egg " << egg["indexInRace"] << '\n';
                PrintPairs(out, "    ", egg);
            }
        }
    }
    const int code = catalogue->contentProblems.empty() && savedStateRead ? 0 : 1;

    GameObject::Destroy(holder);
    if (ownEngine) engine.Shutdown();
    else engine.Frame(0);
    Prefs::Encrypted().Close();
    Prefs::Plain().Close();
    return code;
}

}  // namespace kav
