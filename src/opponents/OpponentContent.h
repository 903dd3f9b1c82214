#pragma once
// OpponentContent: the opponent pool's authored content
// (assets/opponents.json) — the names of the placeholder opponents met
// before any online player arrives, and the offline icons: pictures for
// opponents without one of their own, painted as avatars.
//
//   { "LocalOpponentNames": [ "Deniz Kaya", ... ],
//     "OfflineOpponentIcons": [ { "name": "OpponentIcon0",
//         "disc": "#E8544A", "skin": "#F6D6AA", "hair": "#4A2E1C",
//         "shirt": "#FFFFFF", "hairStyle": "short",
//         "glasses": false, "beard": false, "freckles": false }, ... ] }
// Colours are "#RRGGBB"; hairStyle one of AvatarArt's names; the flags
// optional (false). The endless mode shows the icon at index 6, so at least
// ENDLESS_ICON_INDEX + 1 icons are needed.
//
// Content that breaks a rule never stops the game: each fault is reported
// (a log line and an entry of `problems`) with the file and the entry, and
// a safe value is used — a name that is not text is left out, a long name
// is cut (DisplayName), a bad colour or hair style takes the default, and
// missing icons are made up to the needed count from default looks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fight/hud/AvatarArt.h"

namespace kav {

struct OpponentIconContent {
    std::string name;
    AvatarLook look;
};

struct OpponentContentData {
    std::vector<std::string> LocalOpponentNames;
    std::vector<OpponentIconContent> OfflineOpponentIcons;
    /// One line per fault, in file order; empty for clean content.
    std::vector<std::string> problems;
};

class OpponentContent {
public:
    static constexpr const char* FILE_NAME = "opponents.json";
    static constexpr std::size_t MAX_FILE_BYTES = 256 * 1024;
    static constexpr int ENDLESS_ICON_INDEX = 6;

    static OpponentContentData ReadFile(const std::string& path);
    /// `source` names the text in problem lines.
    static OpponentContentData ReadText(std::string_view json, const std::string& source);
    /// assets/opponents.json.
    static std::string DefaultPath();
    /// Makes every icon known to Resources under its name.
    static void RegisterIcons(const OpponentContentData& content);
};

}  // namespace kav
