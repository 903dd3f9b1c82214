/*
 * Reads opponent names and avatar icons from JSON, replacing or dropping what does not fit, and
 * registers the icons as pictures. ReadFile loads the bytes for ReadText, which parses them and
 * lets a Reader fill the content, names first and icons second. Whatever happens to the input,
 * ReadIcons runs and tops the icon list up, so the index used by endless mode exists in the
 * result. The name list has no such filling and can come back empty. RegisterIcons is a separate
 * step for the caller.
 */
#include "opponents/OpponentContent.h"

#include <filesystem>
#include <fstream>

#include "core/ContentProblem.h"
#include "opponents/DisplayName.h"
#include "platform/base/Json.h"

namespace kav {

namespace {

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    void Report(const std::string& entry, const std::string& what) {
        ContentProblem::Report(content.problems, source_, entry, what);
    }

    // Expects an object, which ReadText has checked. Names are cleaned before they are stored, so
    // what is kept can differ from the file.
    void ReadNames(const nlohmann::json& all) {
        if (!all.contains("LocalOpponentNames") || !all["LocalOpponentNames"].is_array()) {
            Report("LocalOpponentNames", "is not a list; there are no placeholder opponents");
            return;
        }
        const auto& names = all["LocalOpponentNames"];
        for (std::size_t i = 0; i < names.size(); ++i) {
            const std::string entry = "LocalOpponentNames[" + std::to_string(i) + "]";
            if (!names[i].is_string()) {
                Report(entry, "is not a text; left out");
                continue;
            }
            const std::string& raw = names[i].get_ref<const std::string&>();
            std::string name = DisplayName::Clean(raw);
            // Tested after cleaning, so a name made of blanks or broken bytes is left out as well
            // as "".
            if (name.empty()) {
                Report(entry, "is empty; left out");
                continue;
            }
            // Cleaning also trims and shortens, so " Ada " is reported and kept as "Ada".
            if (name != raw) Report(entry, "is not a name fit to show; shown as \"" + name + "\"");
            content.LocalOpponentNames.push_back(std::move(name));
        }
    }

    // Also called with an empty object when the text could not be parsed. The missing list is then
    // reported and the default icons are still made.
    void ReadIcons(const nlohmann::json& all) {
        if (all.contains("OfflineOpponentIcons") && all["OfflineOpponentIcons"].is_array()) {
            const auto& icons = all["OfflineOpponentIcons"];
            for (std::size_t i = 0; i < icons.size(); ++i) ReadIcon(icons[i], "OfflineOpponentIcons[" + std::to_string(i) + "]");
        } else {
            Report("OfflineOpponentIcons", "is not a list");
        }
        // Index 6 must exist, so 7 icons are needed.
        const std::size_t needed = OpponentContent::ENDLESS_ICON_INDEX + 1;
        if (content.OfflineOpponentIcons.size() < needed) {
            Report("OfflineOpponentIcons", "has " + std::to_string(content.OfflineOpponentIcons.size()) + " icons, " +
                                               std::to_string(needed) + " are needed; default ones are added");
            while (content.OfflineOpponentIcons.size() < needed) {
                // The name takes the position the icon gets. With 4 usable icons in the file,
                // OpponentIconDefault4, 5 and 6 are added, and the loop ends at 7.
                const std::size_t n = content.OfflineOpponentIcons.size();
                content.OfflineOpponentIcons.push_back({"OpponentIconDefault" + std::to_string(n), AvatarLook{}});
            }
        }
    }

    OpponentContentData content;

private:
    // An icon needs a non-empty name, because it is registered and looked up under it. The look is
    // optional: it starts from AvatarLook's defaults, and an absent key leaves its default without
    // a report.
    void ReadIcon(const nlohmann::json& icon, const std::string& entry) {
        if (!icon.is_object() || !icon.contains("name") || !icon["name"].is_string() ||
            icon["name"].get_ref<const std::string&>().empty()) {
            Report(entry, "has no name; left out");
            return;
        }
        OpponentIconContent out{icon["name"].get<std::string>(), AvatarLook{}};
        const std::string named = entry + " (" + out.name + ")";
        ReadColour(icon, "disc", named, out.look.disc);
        ReadColour(icon, "skin", named, out.look.skin);
        ReadColour(icon, "hair", named, out.look.hair);
        ReadColour(icon, "shirt", named, out.look.shirt);
        if (icon.contains("hairStyle")) {
            const auto& style = icon["hairStyle"];
            if (!style.is_string() || !AvatarArt::HairFromName(style.get<std::string>(), out.look.hairStyle))
                Report(named, "hairStyle is not one of none, short, crest, curls, long, cap; using short");
        }
        ReadFlag(icon, "glasses", named, out.look.glasses);
        ReadFlag(icon, "beard", named, out.look.beard);
        ReadFlag(icon, "freckles", named, out.look.freckles);
        content.OfflineOpponentIcons.push_back(std::move(out));
    }

    void ReadColour(const nlohmann::json& icon, const char* key, const std::string& entry, Color& colour) {
        if (!icon.contains(key)) return;
        const auto& v = icon[key];
        // ParseHex writes to colour on success alone, so after a failure the default is still in
        // place.
        if (v.is_string() && ParseHex(v.get<std::string>(), colour)) return;
        Report(entry, std::string(key) + " is not a colour \"#RRGGBB\"; using the default");
    }

    void ReadFlag(const nlohmann::json& icon, const char* key, const std::string& entry, bool& flag) {
        if (!icon.contains(key)) return;
        if (icon[key].is_boolean()) flag = icon[key].get<bool>();
        else Report(entry, std::string(key) + " is not true or false; using false");
    }

    // Takes exactly "#" and six hex digits in either case, and reads them as three pairs.
    // "#E8544A" gives 14*16+8 = 232, 5*16+4 = 84 and 4*16+10 = 74. The colour is set after the
    // last digit has passed, so a bad digit leaves it untouched.
    static bool ParseHex(const std::string& text, Color& colour) {
        if (text.size() != 7 || text[0] != '#') return false;
        int bytes[3];
        for (int i = 0; i < 3; ++i) {
            int value = 0;
            for (int k = 0; k < 2; ++k) {
                const char c = text[static_cast<std::size_t>(1 + i * 2 + k)];
                int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                if (digit < 0) return false;
                value = value * 16 + digit;
            }
            bytes[i] = value;
        }
        colour = Color::Bytes(bytes[0], bytes[1], bytes[2]);
        return true;
    }

    std::string source_;
};

}  // namespace

OpponentContentData OpponentContent::ReadText(std::string_view json, const std::string& source) {
    Reader reader(source);
    Json::Parsed parsed = Json::Parse(json, {.maxDepth = 8, .maxBytes = MAX_FILE_BYTES});
    // An array or a plain number is valid JSON but has no keys to look up, so it is refused here,
    // before the Reader methods rely on an object.
    if (!parsed.ok() || !parsed.value.is_object()) {
        reader.Report("", "cannot be read (" + (parsed.ok() ? std::string("not an object") : parsed.error) + ")");
        reader.ReadIcons(nlohmann::json::object());
        return std::move(reader.content);
    }
    reader.ReadNames(parsed.value);
    reader.ReadIcons(parsed.value);
    return std::move(reader.content);
}

OpponentContentData OpponentContent::ReadFile(const std::string& path) {
    const std::string source = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    std::string text;
    if (in) {
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            text.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (text.size() > MAX_FILE_BYTES) break;
        }
    }
    // Reading to the end sets both the fail and the eof bit, while a file that did not open has
    // just the fail bit; that tells the two apart. The empty text then fails to parse, and the
    // path put into the source name shows the cause in each problem line.
    if (!in && !in.eof()) return ReadText("", source + " (cannot be read from " + path + ")");
    return ReadText(text, source);
}

std::string OpponentContent::DefaultPath() { return std::string(KAVRONA_ASSETS_DIR) + "/" + FILE_NAME; }

// Needs to run before a picture is looked up by one of these names; OpponentManager::Awake does so
// before it builds profiles.
void OpponentContent::RegisterIcons(const OpponentContentData& content) {
    for (const OpponentIconContent& icon : content.OfflineOpponentIcons) AvatarArt::Register(icon.name, icon.look);
}

}  // namespace kav
