#pragma once
// ObjectivePool: the authored objectives (assets/objectives.json), read into
// the records the tracker draws from.
//
// The file is a JSON object:
//   { "ObjectiveList":      [ record, ... ],   regular objectives (slots 1, 2)
//     "DailyObjectiveList": [ record, ... ],   daily objectives (slot 0)
//     "DailyCompleteObj":   record }           slot 0's placeholder
// A record: { "MinLevel": int, "ObjectiveType": "Daily"|"Social"|"Main"
// (default "Main"), "Type": an ObjTypes name, "ValueConst": number,
// "ValueDivider": number }.
//
// Content that breaks a rule never stops the game: each fault is reported (a
// log line and an entry of `problems`) with the file and the entry, e.g.
// "objectives.json: ObjectiveList[3] (WinFight): ValueDivider is 0; using 1".
// A record whose kind is unknown, or that is not an object, is left out; a
// record in the wrong pool's group is moved to that pool's group; a bad
// number is replaced by a safe one; a missing or wrong placeholder is
// replaced by a plain DailyComplete record. A file that cannot be read gives
// empty pools (the tracker then logs each draw that finds nothing).

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "objectives/ObjectiveHolder.h"

namespace kav {

struct ObjectivePoolContent {
    std::vector<ObjectiveHolder> ObjectiveList;
    std::vector<ObjectiveHolder> DailyObjectiveList;
    ObjectiveHolder DailyCompleteObj{.MinLevel = 0,
                                     .ObjectiveType = ObjectiveHolder::ObjectiveGroupType::Daily,
                                     .Type = ObjectiveHolder::ObjTypes::DailyComplete,
                                     .ValueConst = 1,
                                     .ValueDivider = 1};
    /// One line per fault, in file order; empty for clean content.
    std::vector<std::string> problems;
};

class ObjectivePool {
public:
    static constexpr const char* FILE_NAME = "objectives.json";
    static constexpr std::size_t MAX_FILE_BYTES = 1 << 20;
    static constexpr int MAX_DEPTH = 8;
    /// Highest MinLevel accepted (the game's levels go well past 100, but a
    /// record nobody can reach is a typing error).
    static constexpr int MAX_MIN_LEVEL = 10000;

    static ObjectivePoolContent ReadFile(const std::string& path);
    /// `source` names the text in problem lines.
    static ObjectivePoolContent ReadText(std::string_view json, const std::string& source);
    /// assets/objectives.json.
    static std::string DefaultPath();
};

}  // namespace kav
