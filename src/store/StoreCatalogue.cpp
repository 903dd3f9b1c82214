/*
 * Turns the store's JSON text into a StoreCatalogueData that can be used whatever the text holds.
 * ReadFile loads the text and hands it to ReadText, which parses it and runs a Reader over the
 * root object, first the settings and then the card list. The Reader starts from the struct's
 * defaults and overwrites a field only once its value has passed the checks, so a fault leaves the
 * default standing and travels with the result as a problem line.
 */
#include "store/StoreCatalogue.h"

#include <cctype>
#include <filesystem>
#include <set>

#include "core/ContentProblem.h"
#include "platform/base/Json.h"
#include "platform/base/TextFile.h"

namespace kav {

namespace {

// Only a plain web address is handed to the browser.
bool IsWebAddress(const std::string& url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() <= url.find("://") + 3) return false;
    // Blanks, control characters and DEL are refused anywhere. The bytes are read as unsigned, so
    // those of UTF-8 text, 0x80 and up, do not turn negative and fail the first test.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

bool IsAppKey(const std::string& key) {
    if (key.size() != 8) return false;
    for (unsigned char c : key)
        if (!std::isxdigit(c)) return false;
    return true;
}

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    void Report(const std::string& entry, const std::string& what) {
        ContentProblem::Report(content.problems, source_, entry, what);
    }

    void ReadSettings(const nlohmann::json& all) {
        ReadText(all, "instagramLink", content.instagramLink, &IsWebAddress, "is not a web address");
        ReadText(all, "adAppKey", content.adAppKey, &IsAppKey, "is not 8 hexadecimal digits");
        ReadText(all, "goldPackCurrencyIcon", content.goldPackCurrencyIcon, nullptr, "");
        ReadText(all, "energyPackCurrencyIcon", content.energyPackCurrencyIcon, nullptr, "");
        ReadAmount(all, "RewardedGoldAmount", content.RewardedGoldAmount);
        ReadAmount(all, "RewardedEnergyAmount", content.RewardedEnergyAmount);
        ReadAmount(all, "InstagramEnergyAmount", content.InstagramEnergyAmount);
    }

    void ReadItems(const nlohmann::json& all) {
        if (!all.contains("storeItemsArray") || !all["storeItemsArray"].is_array()) {
            Report("storeItemsArray", "is not a list; the store shows no cards");
            return;
        }
        const auto& items = all["storeItemsArray"];
        std::set<std::string> ids;
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Problem lines give the position in the file, while a store index counts only the
            // entries kept: if entry 0 is left out, storeItemsArray[1] here becomes store index 0.
            const std::string entry = "storeItemsArray[" + std::to_string(i) + "]";
            const auto& item = items[i];
            if (!item.is_object() || !item.contains("Id") || !item["Id"].is_string() ||
                item["Id"].get_ref<const std::string&>().empty()) {
                Report(entry, "has no Id; left out");
                continue;
            }
            StoreItemObject out;
            out.Id = item["Id"].get<std::string>();
            const std::string named = entry + " (" + out.Id + ")";
            const std::string type = item.contains("Type") && item["Type"].is_string() ? item["Type"].get<std::string>() : "";
            if (type == "RewardedAds") {
                out.Type = StoreItemType::RewardedAds;
            } else if (type == "FollowInstagram") {
                out.Type = StoreItemType::FollowInstagram;
            } else {
                Report(named, "has no card kind (RewardedAds or FollowInstagram); left out");
                continue;
            }
            // The Id is claimed only after the kind check, so an entry left out for its kind does
            // not block a later valid entry with the same Id.
            if (!ids.insert(out.Id).second) {
                Report(named, "uses an Id given before; left out");
                continue;
            }
            content.storeItemsArray.push_back(std::move(out));
        }
    }

    StoreCatalogueData content;

private:
    void ReadText(const nlohmann::json& all, const char* key, std::string& into, bool (*valid)(const std::string&),
                  const char* fault) {
        if (!all.contains(key)) return;
        const auto& v = all[key];
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) {
            Report(key, "is not a text; using \"" + into + "\"");
            return;
        }
        if (valid && !valid(v.get_ref<const std::string&>())) {
            Report(key, std::string(fault) + "; using \"" + into + "\"");
            return;
        }
        into = v.get<std::string>();
    }

    void ReadAmount(const nlohmann::json& all, const char* key, int& into) {
        if (!all.contains(key)) return;
        const auto& v = all[key];
        // 1000.0 is a floating-point number in JSON and is refused. The range is tested as long
        // long before the value is narrowed to int, so 5000000000 is reported instead of being cut
        // down to some other amount.
        if (!v.is_number_integer() || v.get<long long>() <= 0 || v.get<long long>() > 1000000) {
            Report(key, "is not a positive whole number up to 1000000; using " + std::to_string(into));
            return;
        }
        into = v.get<int>();
    }

    std::string source_;
};

}  // namespace

StoreCatalogueData StoreCatalogue::ReadText(std::string_view json, const std::string& source) {
    Reader reader(source);
    Json::Parsed parsed = Json::Parse(json, {.maxDepth = 6, .maxBytes = MAX_FILE_BYTES});
    if (!parsed.ok() || !parsed.value.is_object()) {
        reader.Report("", "cannot be read (" + (parsed.ok() ? std::string("not an object") : parsed.error) +
                              "); the store shows no cards");
        // content is a member, which a plain return would copy; the move hands over its strings
        // and lists.
        return std::move(reader.content);
    }
    reader.ReadSettings(parsed.value);
    reader.ReadItems(parsed.value);
    return std::move(reader.content);
}

StoreCatalogueData StoreCatalogue::ReadFile(const std::string& path) {
    const std::string source = std::filesystem::path(path).filename().string();
    std::string text;
    // Empty text is not valid JSON, so an unreadable file takes ReadText's failure path and ends
    // with the defaults, no cards and one problem line that carries the path.
    if (!TextFile::ReadBounded(path, MAX_FILE_BYTES, text)) return ReadText("", source + " (cannot be read from " + path + ")");
    return ReadText(text, source);
}

std::string StoreCatalogue::DefaultPath() { return std::string(KAVRONA_ASSETS_DIR) + "/" + FILE_NAME; }

}  // namespace kav
