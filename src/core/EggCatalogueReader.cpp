/*
 * Turns catalogue JSON into race and egg records plus a list of problems. ReadFile loads the bytes
 * and hands them to ReadText, which checks size, nesting and syntax before a Reader walks the tree
 * from catalogue to race to egg to skin. The Reader's field helpers swap a bad value for a usable
 * one and report it, so reading carries on. Results gather in the Reader's `content`, whose count
 * of kept races also gives the next race its Index, so races must be appended in order. A last
 * pass checks the rules that span races.
 */
#include "core/EggCatalogueReader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/ContentProblem.h"
#include "platform/base/Log.h"

namespace kav {

namespace {

using Json = nlohmann::json;

// Authored prices are multiplied by 10 at start; a larger one would overflow.
constexpr std::int32_t MAX_AUTHORED_PRICE = std::numeric_limits<std::int32_t>::max() / 10;

// Serves one document: `content` collects races and problems while reading and is moved out at the
// end, so a Reader is not for reuse.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // An empty `entry` stands for the file as a whole.
    void Report(const std::string& entry, const std::string& what) {
        ContentProblem::Report(content.problems, source_, entry, what);
    }

    // Takes JSON integers that fit 32 bits; 3.0 is stored as a floating number and gets the
    // fallback. A missing field gives the fallback too, reported only when `required`. Limits of a
    // particular field are left to the caller, through AtLeast, Stat or a check of its own.
    std::int32_t Int(const Json& o, const char* name, const std::string& entry, std::int32_t fallback,
                     bool required = true) {
        auto it = o.find(name);
        if (it == o.end()) {
            if (required) Report(entry, std::string("missing ") + name + "; using " + std::to_string(fallback));
            return fallback;
        }
        if (it->is_number_integer() || it->is_number_unsigned()) {
            auto v = it->get<std::int64_t>();
            // Read as signed, a huge unsigned number would wrap: 18446744073709551615 would become
            // -1 and pass the range test. INT64_MAX makes that test fail instead.
            if (it->is_number_unsigned() && it->get<std::uint64_t>() > std::uint64_t(INT32_MAX)) v = INT64_MAX;
            if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<std::int32_t>(v);
        }
        Report(entry, std::string(name) + " " + it->dump() + " is not a whole number; using " +
                          std::to_string(fallback));
        return fallback;
    }

    // Whole numbers are accepted as well, so a weight may be written as 1 or 1.0.
    float Float(const Json& o, const char* name, const std::string& entry, float fallback, bool required = true) {
        auto it = o.find(name);
        if (it == o.end()) {
            if (required) Report(entry, std::string("missing ") + name + "; using " + Text(fallback));
            return fallback;
        }
        if (it->is_number()) {
            double v = it->get<double>();
            // Converting a double beyond float's range is undefined, so 1e39 is turned away before
            // the cast.
            if (std::isfinite(v) && std::abs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
        }
        Report(entry, std::string(name) + " " + it->dump() + " is not a number; using " + Text(fallback));
        return fallback;
    }

    // A missing flag is not reported, unlike a required number. Look-alikes such as 1 or "true"
    // are reported and give the fallback.
    bool Bool(const Json& o, const char* name, const std::string& entry, bool fallback) {
        auto it = o.find(name);
        if (it == o.end()) return fallback;
        if (it->is_boolean()) return it->get<bool>();
        Report(entry, std::string(name) + " " + it->dump() + " is not true or false; using " +
                          (fallback ? "true" : "false"));
        return fallback;
    }

    // Empty is the result for a missing field, for a value that is not text and for an authored
    // "". The last is not reported here, so a caller that cares has to test for it.
    std::string String(const Json& o, const char* name, const std::string& entry, bool required = true) {
        auto it = o.find(name);
        if (it == o.end()) {
            if (required) Report(entry, std::string("missing ") + name);
            return {};
        }
        if (it->is_string()) return it->get<std::string>();
        Report(entry, std::string(name) + " " + it->dump() + " is not text; left empty");
        return {};
    }

    Color Colour(const Json& o, const char* name, const std::string& entry, Color fallback, bool required = true) {
        auto it = o.find(name);
        if (it == o.end()) {
            if (required) Report(entry, std::string("missing ") + name + "; using white");
            return fallback;
        }
        // A value that is not text and text that ParseColour rejects both fall through to the
        // report below.
        if (it->is_string())
            if (auto c = ParseColour(it->get<std::string>())) return *c;
        Report(entry, std::string(name) + " " + it->dump() + " is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return fallback;
    }

    std::int32_t AtLeast(std::int32_t v, std::int32_t low, const char* name, const std::string& entry) {
        if (v >= low) return v;
        Report(entry, std::string(name) + " " + std::to_string(v) + " is below " + std::to_string(low) + "; using " +
                          std::to_string(low));
        return low;
    }

    // Clamps to the nearer end: 130 becomes 100 and -5 becomes 0.
    std::int32_t Stat(std::int32_t v, const char* name, const std::string& entry) {
        if (v >= 0 && v <= 100) return v;
        std::int32_t c = v < 0 ? 0 : 100;
        Report(entry, std::string(name) + " " + std::to_string(v) + " is outside 0..100; using " + std::to_string(c));
        return c;
    }

    // Limits both ends so that the later scaling by 10 stays within 32 bits: -5 becomes 0, and
    // 300000000 becomes 214748364, which scales to 2147483640.
    std::int32_t Price(std::int32_t v, const std::string& entry) {
        v = AtLeast(v, 0, "Price", entry);
        if (v <= MAX_AUTHORED_PRICE) return v;
        Report(entry, "Price " + std::to_string(v) + " is too large; using " + std::to_string(MAX_AUTHORED_PRICE));
        return MAX_AUTHORED_PRICE;
    }

    // `skin` arrives with its default values, and they double as the fallbacks, so a missing or
    // bad field leaves that part of the skin as it was. Having no Skin at all is allowed and not
    // reported.
    void ReadSkin(const Json& o, EggSkin& skin, const std::string& entry) {
        auto it = o.find("Skin");
        if (it == o.end()) return;
        if (!it->is_object()) {
            Report(entry, "Skin is not an object; using a plain skin");
            return;
        }
        const std::string e = entry + " Skin";
        if (auto p = String(*it, "Pattern", e, false); !p.empty()) {
            if (auto pattern = EggSkinPatternFromName(p)) skin.pattern = *pattern;
            else Report(e, "unknown Pattern \"" + p + "\"; using Plain");
        }
        skin.baseColor = Colour(*it, "BaseColor", e, skin.baseColor, false);
        skin.patternColor = Colour(*it, "PatternColor", e, skin.patternColor, false);
        // Negative seeds are raised to 0 before the cast, which would otherwise wrap -1 to
        // 4294967295. Going through Int also caps an authored seed at 2147483647.
        skin.seed = static_cast<std::uint32_t>(AtLeast(Int(*it, "Seed", e, 0, false), 0, "Seed", e));
    }

    // Has no way to fail: an egg whose fields are all bad still comes back, filled with fallbacks
    // and with its faults reported.
    EggGuyData ReadEgg(const Json& o, const std::string& entry) {
        EggGuyData egg;
        egg.MinLvlRequared = Int(o, "MinLvlRequared", entry, 0);
        egg.Price = Price(Int(o, "Price", entry, 0), entry);
        egg.TextureResourceName = String(o, "TextureResourceName", entry);
        egg.TailEffectColor = Colour(o, "TailEffectColor", entry, Color::White());
        egg.TierOverLoad = Int(o, "TierOverLoad", entry, -1, false);
        // -1 is a legal value that selects the formula, so AtLeast with a limit of 0 would not do
        // here; -3 becomes -1, while 0 and above stay as authored.
        if (egg.TierOverLoad < -1) {
            Report(entry, "TierOverLoad " + std::to_string(egg.TierOverLoad) + " is below -1; using -1 (the formula)");
            egg.TierOverLoad = -1;
        }
        ReadSkin(o, egg.Skin, entry);
        return egg;
    }

    // Returns false when the race cannot be used at all.
    bool ReadRace(const Json& o, std::size_t at, EggRaceData& race) {
        // `at` is the place in the file's list and counts races that were left out, so the label
        // leads an author to the right entry.
        std::string entry = "EggRace[" + std::to_string(at) + "]";
        if (!o.is_object()) {
            Report(entry, "is not an object; race left out");
            return false;
        }
        std::string typeName = String(o, "RaceType", entry);
        auto type = RaceTypeFromName(typeName);
        if (!type) {
            // An empty name may come from a field that String has already reported, so this line
            // adds just the outcome.
            if (!typeName.empty()) Report(entry, "unknown RaceType \"" + typeName + "\"; race left out");
            else Report(entry, "race left out");
            return false;
        }
        race.RaceType = *type;
        entry += " (" + typeName + ")";

        // The race's place among those kept, which holds because ReadCatalogue appends a race
        // after this method accepts it. If EggRace[1] was left out, the race at EggRace[2] gets
        // position 1, and an authored Index of 2 is reported and replaced by 1.
        const auto position = static_cast<std::int32_t>(content.races.size());
        // With the position as fallback, a missing Index is reported once and then passes the
        // comparison below.
        race.Index = Int(o, "Index", entry, position);
        if (race.Index != position) {
            Report(entry, "Index " + std::to_string(race.Index) + " is not the race's position; using " +
                              std::to_string(position));
            race.Index = position;
        }
        race.Jump = Stat(Int(o, "Jump", entry, 0), "Jump", entry);
        race.Damage = Stat(Int(o, "Damage", entry, 0), "Damage", entry);
        race.Armor = Stat(Int(o, "Armor", entry, 0), "Armor", entry);
        race.Weight = Float(o, "Weight", entry, 1.f);
        // Also catches a tiny value such as 1e-50, which passes Float's range test but becomes 0
        // as a float.
        if (!(race.Weight > 0.f)) {
            Report(entry, "Weight " + Text(race.Weight) + " is not above 0; using 1");
            race.Weight = 1.f;
        }
        race.Price = Price(Int(o, "Price", entry, 0), entry);
        race.MinLvlRequared = Int(o, "MinLvlRequared", entry, 0);
        race.InAppOnly = Bool(o, "InAppOnly", entry, false);
        race.isBonusRace = Bool(o, "isBonusRace", entry, false);
        race.MinutesNeededForFullFill = Int(o, "MinutesNeededForFullFill", entry, 60);
        if (race.MinutesNeededForFullFill <= 0) {
            Report(entry, "MinutesNeededForFullFill " + std::to_string(race.MinutesNeededForFullFill) +
                              " is not above 0; using 60");
            race.MinutesNeededForFullFill = 60;
        }
        race.EnergyNeededToClean = AtLeast(Int(o, "EnergyNeededToClean", entry, 1), 0, "EnergyNeededToClean", entry);
        race.ModelFull = String(o, "ModelFull", entry);
        race.ModelBreaking = String(o, "ModelBreaking", entry);
        race.FlyEffect = String(o, "FlyEffect", entry);
        race.RaceProfileImageName = String(o, "RaceProfileImageName", entry);
        race.YAdjustmentInCard = Float(o, "YAdjustmentInCard", entry, 0.f, false);

        // The list is optional and its absence is not reported. Unusable entries are skipped,
        // which moves later sounds down: a bad entry 0 puts the sound of entry 1 first.
        if (auto s = o.find("SoundList"); s != o.end()) {
            if (s->is_array()) {
                for (std::size_t k = 0; k < s->size(); ++k) {
                    if ((*s)[k].is_string() && !(*s)[k].get<std::string>().empty())
                        race.SoundList.push_back((*s)[k].get<std::string>());
                    else Report(entry, "SoundList[" + std::to_string(k) + "] is not a sound name; left out");
                }
            } else {
                Report(entry, "SoundList is not a list; the race has no attack sounds");
            }
        }

        // Unlike the fields above, this one decides whether the race is kept. It is read last, so
        // the other faults of a race that ends up left out are still reported.
        auto guys = o.find("GuyList");
        if (guys == o.end() || !guys->is_array()) {
            Report(entry, "GuyList is missing or not a list; race left out");
            return false;
        }
        for (std::size_t j = 0; j < guys->size(); ++j) {
            // `j` counts the authored entries; once one is left out, later eggs sit at a lower
            // index in race.GuyList than in the file.
            std::string eggEntry = entry + " GuyList[" + std::to_string(j) + "]";
            if (!(*guys)[j].is_object()) {
                Report(eggEntry, "is not an object; egg left out");
                continue;
            }
            race.GuyList.push_back(ReadEgg((*guys)[j], eggEntry));
        }
        // Reached by an authored empty list and by one whose entries were all left out.
        if (race.GuyList.empty()) {
            Report(entry, "has no eggs; race left out");
            return false;
        }
        return true;
    }

    // The early returns leave `content.races` empty and skip the check of the whole catalogue, so
    // a file of the wrong shape does not also draw complaints about missing races.
    void ReadCatalogue(const Json& root) {
        if (!root.is_object()) {
            Report("", "is not a JSON object; the catalogue is empty");
            return;
        }
        content.maxEggCountPerRace = Int(root, "MaxEggCountPerRace", "", 100, false);
        if (content.maxEggCountPerRace <= 0) {
            Report("", "MaxEggCountPerRace " + std::to_string(content.maxEggCountPerRace) + " is not above 0; using 100");
            content.maxEggCountPerRace = 100;
        }
        auto races = root.find("EggRace");
        if (races == root.end() || !races->is_array()) {
            Report("", "EggRace is missing or not a list; the catalogue is empty");
            return;
        }
        for (std::size_t p = 0; p < races->size(); ++p) {
            // A fresh record for each entry, so nothing from a race left out leaks into the next.
            EggRaceData race;
            if (ReadRace((*races)[p], p, race)) content.races.push_back(std::move(race));
        }
        CheckWholeCatalogue();
    }

    // Rules that need every race: what the tutorial, the daily objective and
    // the egg numbering rely on.
    void CheckWholeCatalogue() {
        // Counts eggs open from the start in races that are not InAppOnly. These checks report but
        // change nothing: races that repeat a type or hold too many eggs stay in the result.
        int gameEggsAtLevelOne = 0;
        std::vector<RaceTypes> seen;
        std::vector<std::string> textures;
        for (const auto& race : content.races) {
            const std::string entry = "EggRace[" + std::to_string(race.Index) + "] (" +
                                      std::string(RaceTypeName(race.RaceType)) + ")";
            for (RaceTypes t : seen)
                if (t == race.RaceType) Report(entry, "repeats a RaceType; only the first is found by type");
            seen.push_back(race.RaceType);
            // Exactly maxEggCountPerRace eggs still pass; with the default of 100, the report
            // starts at 101.
            if (static_cast<int>(race.GuyList.size()) > content.maxEggCountPerRace)
                Report(entry, "has more eggs than MaxEggCountPerRace " + std::to_string(content.maxEggCountPerRace) +
                                  "; egg numbers overlap the next race's");
            for (std::size_t j = 0; j < race.GuyList.size(); ++j) {
                const auto& egg = race.GuyList[j];
                // A missing MinLvlRequared was read as 0 and counts here too. The count has to
                // come before the skip below, or eggs without a texture name would be lost from
                // it.
                if (!race.InAppOnly && egg.MinLvlRequared <= 1) ++gameEggsAtLevelOne;
                // Eggs without a texture name are not compared, so two of them are not reported as
                // sharing one.
                if (egg.TextureResourceName.empty()) continue;
                for (const auto& t : textures)
                    if (t == egg.TextureResourceName)
                        Report(entry + " GuyList[" + std::to_string(j) + "]",
                               "TextureResourceName \"" + t + "\" is used by another egg");
                textures.push_back(egg.TextureResourceName);
            }
        }
        // An empty catalogue is tested first because its count is also 0 and would otherwise be
        // reported as having no unlocked egg. With 3 such eggs the last branch reports "only 3";
        // with 5 nothing is reported.
        if (content.races.empty()) {
            Report("", "holds no usable race");
        } else if (gameEggsAtLevelOne == 0) {
            Report("", "no game egg (race not InAppOnly) is unlocked at level 1; the daily objective has no race");
        } else if (gameEggsAtLevelOne < TUTORIAL_GAME_EGGS) {
            Report("", "only " + std::to_string(gameEggsAtLevelOne) + " game eggs are unlocked at level 1; the "
                       "tutorial needs " + std::to_string(TUTORIAL_GAME_EGGS));
        }
    }

    // Public so that ReadText and ReadFile can move it out.
    EggCatalogueContent content;

private:
    // The tutorial gives the player the fifth game egg in level order.
    static constexpr int TUTORIAL_GAME_EGGS = 5;

    // A stream gives the short form: 1.5 prints as "1.5", where std::to_string would give
    // "1.500000".
    static std::string Text(float v) {
        std::ostringstream s;
        s << v;
        return s.str();
    }

    // Reads two hex digits per byte, in either case. "#FF8000" runs the loop three times and gives
    // 255, 128 and 0, while alpha keeps its preset 255; the nine-character form fills alpha as
    // well. Accepting just these two lengths keeps `b` within the four bytes.
    static std::optional<Color> ParseColour(const std::string& text) {
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
        int bytes[4] = {0, 0, 0, 255};
        for (std::size_t b = 0; b < (text.size() - 1) / 2; ++b) {
            int v = 0;
            for (std::size_t k = 0; k < 2; ++k) {
                char c = text[1 + 2 * b + k];
                int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (d < 0) return std::nullopt;
                v = v * 16 + d;
            }
            bytes[b] = v;
        }
        return Color::Bytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    }

    std::string source_;
};

}  // namespace

EggCatalogueContent EggCatalogueReader::ReadText(std::string_view json, const std::string& source) {
    Reader reader(source);
    // Tested before parsing, so an oversized text costs no parse; exactly MAX_FILE_BYTES is still
    // accepted.
    if (json.size() > MAX_FILE_BYTES) {
        reader.Report("", "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes; the catalogue is empty");
        return std::move(reader.content);
    }
    bool tooDeep = false;
    // The parser calls this as it goes. Once the limit is passed the flag stays set and everything
    // after it is refused, so deep content is not built up in memory.
    Json::parser_callback_t limitDepth = [&tooDeep](int depth, Json::parse_event_t, Json&) {
        if (depth > MAX_DEPTH) tooDeep = true;
        return !tooDeep;
    };
    // Without exceptions, a syntax error comes back as a discarded value, which is tested below.
    Json root = Json::parse(json.begin(), json.end(), limitDepth, /*allow_exceptions=*/false);
    // Comes before the syntax test so that a file whose parts the callback refused is reported for
    // its nesting and not read with pieces missing.
    if (tooDeep) {
        reader.Report("", "nests deeper than " + std::to_string(MAX_DEPTH) + " levels; the catalogue is empty");
        return std::move(reader.content);
    }
    if (root.is_discarded()) {
        reader.Report("", "is not valid JSON; the catalogue is empty");
        return std::move(reader.content);
    }
    reader.ReadCatalogue(root);
    // `content` is a member of a local object, so without the explicit move the return would copy
    // it.
    return std::move(reader.content);
}

EggCatalogueContent EggCatalogueReader::ReadFile(const std::string& path) {
    // Problem lines carry the bare file name; the full path appears just in the report of a file
    // that cannot be opened.
    const std::string source = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Reader reader(source);
        reader.Report("", "cannot be read from " + path + "; the catalogue is empty");
        return std::move(reader.content);
    }
    std::string text;
    char buffer[4096];
    // The last block usually falls short, which fails the read but still sets gcount. A file of
    // 5000 bytes gives 4096, then 904 from a failed read, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops soon after the limit instead of loading a huge file; the text is then over the
        // limit, so ReadText refuses it with the usual report.
        if (text.size() > MAX_FILE_BYTES) break;
    }
    return ReadText(text, source);
}

// Builds the path without looking at the disk; a missing file shows up as a problem when ReadFile
// opens it.
std::string EggCatalogueReader::DefaultPath() { return std::string(KAVRONA_ASSETS_DIR) + "/" + FILE_NAME; }

}  // namespace kav
