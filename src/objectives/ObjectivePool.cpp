/*
 * Turns JSON text into two objective lists and a placeholder record. ReadFile loads the bytes and
 * passes them to ReadText, which checks size and syntax and hands the root to a Reader. ReadPools
 * then walks both lists and the placeholder, with ReadRecord building single records. Faults do
 * not stop the walk: a bad record is dropped, a bad field gets a fallback, and each is noted in
 * the same content object that carries the results out.
 */
#include "objectives/ObjectivePool.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/base/Json.h"
#include "platform/base/Log.h"

namespace kav {

namespace {

using Group = ObjectiveHolder::ObjectiveGroupType;
using Kind = ObjectiveHolder::ObjTypes;

// Holds the state of one read. Use a new one for each text, since content gathers records and
// problems and is moved out at the end.
class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    ObjectivePoolContent content;

    // An empty entry stands for the text as a whole and drops its part of the line, giving
    // "objectives.json: is not a JSON object; ...". The line is logged before it is moved into
    // problems.
    void Report(const std::string& entry, const std::string& what) {
        std::string line = source_ + (entry.empty() ? "" : ": " + entry) + ": " + what;
        Log::Error("{}", line);
        content.problems.push_back(std::move(line));
    }

    void ReadPools(const nlohmann::json& root) {
        if (!root.is_object()) {
            Report("", "is not a JSON object; the pools are empty");
            return;
        }
        ReadList(root, "ObjectiveList", content.ObjectiveList, false);
        ReadList(root, "DailyObjectiveList", content.DailyObjectiveList, true);
        ReadPlaceholder(root);
    }

private:
    void ReadList(const nlohmann::json& root, const char* name, std::vector<ObjectiveHolder>& out, bool daily) {
        auto it = root.find(name);
        if (it == root.end() || !it->is_array()) {
            Report(name, "is missing or not an array; that pool is empty");
            return;
        }
        for (std::size_t i = 0; i < it->size(); ++i) {
            // i counts entries of the source array, not of `out`, so the index in a message still
            // points at the right entry after earlier ones were left out.
            const std::string entry = std::string(name) + "[" + std::to_string(i) + "]";
            ObjectiveHolder record;
            if (!ReadRecord((*it)[i], entry, record)) continue;
            const std::string named = entry + " (" + std::string(ObjectiveHolder::TypeName(record.Type)) + ")";
            if (record.Type == Kind::DailyComplete) {
                Report(named, "the placeholder kind cannot be drawn; left out");
                continue;
            }
            // The group is corrected while kind and numbers are kept. In the regular list Social
            // and Main both pass.
            if (daily && record.ObjectiveType != Group::Daily) {
                Report(named, "a daily objective must be of group Daily; using Daily");
                record.ObjectiveType = Group::Daily;
            } else if (!daily && record.ObjectiveType == Group::Daily) {
                Report(named, "a regular objective cannot be of group Daily; using Main");
                record.ObjectiveType = Group::Main;
            }
            out.push_back(record);
        }
    }

    // Each early return leaves content.DailyCompleteObj at its default member values, which is the
    // plain record the messages speak of, so a failure needs no assignment here.
    void ReadPlaceholder(const nlohmann::json& root) {
        auto it = root.find("DailyCompleteObj");
        ObjectiveHolder record;
        if (it == root.end()) {
            Report("DailyCompleteObj", "is missing; using a plain DailyComplete record");
            return;
        }
        if (!ReadRecord(*it, "DailyCompleteObj", record)) return;
        if (record.Type != Kind::DailyComplete) {
            // A saved slot 0 is recognised as the placeholder by its kind.
            Report("DailyCompleteObj", "must be of kind DailyComplete; using a plain DailyComplete record");
            return;
        }
        record.ObjectiveType = Group::Daily;
        content.DailyCompleteObj = record;
    }

    // False means the record cannot be used and the reason is already reported; true may still
    // come with reported fallbacks. Type is read first because nothing is kept without a kind, and
    // because the later messages name it.
    bool ReadRecord(const nlohmann::json& j, const std::string& entry, ObjectiveHolder& record) {
        if (!j.is_object()) {
            Report(entry, "is not an object; left out");
            return false;
        }
        auto type = j.find("Type");
        if (type == j.end() || !type->is_string()) {
            Report(entry, "has no Type; left out");
            return false;
        }
        auto kind = ObjectiveHolder::TypeFromName(type->get<std::string>());
        if (!kind) {
            Report(entry, "Type " + type->dump() + " is not an objective kind; left out");
            return false;
        }
        record.Type = *kind;
        const std::string named = entry + " (" + std::string(ObjectiveHolder::TypeName(*kind)) + ")";
        // An absent group is accepted silently and keeps the default of ObjectiveHolder. A value
        // that is not a string ends as nullopt and is reported like an unknown name.
        if (auto g = j.find("ObjectiveType"); g != j.end()) {
            auto group = g->is_string() ? ObjectiveHolder::GroupFromName(g->get<std::string>()) : std::nullopt;
            if (group) record.ObjectiveType = *group;
            else Report(named, "ObjectiveType " + g->dump() + " is not Daily, Social or Main; using Main");
        }
        record.MinLevel = ReadInt(j, "MinLevel", named, 0);
        record.ValueConst = ReadFloat(j, "ValueConst", named, 1);
        record.ValueDivider = ReadFloat(j, "ValueDivider", named, 1);
        // Tested after narrowing to float: 1e-60 passes ReadFloat as a non-zero double but becomes
        // 0.0f, and is caught here too.
        if (record.ValueDivider == 0.0f) {
            Report(named, "ValueDivider is 0; using 1");
            record.ValueDivider = 1;
        }
        return true;
    }

    // A missing or wrongly typed value gives the fallback, while one out of range goes to the
    // nearest bound: -5 becomes 0 and 20000 becomes 10000. JSON 3.0 is a floating-point number, so
    // it counts as not whole.
    std::int32_t ReadInt(const nlohmann::json& j, const char* field, const std::string& entry, std::int32_t fallback) {
        auto it = j.find(field);
        if (it == j.end() || !it->is_number_integer()) {
            Report(entry, std::string(field) + " is missing or not a whole number; using " + std::to_string(fallback));
            return fallback;
        }
        const auto v = it->get<std::int64_t>();
        if (v < 0 || v > ObjectivePool::MAX_MIN_LEVEL) {
            const std::int32_t held = v < 0 ? 0 : ObjectivePool::MAX_MIN_LEVEL;
            Report(entry, std::string(field) + " " + std::to_string(v) + " is outside 0 … " +
                              std::to_string(ObjectivePool::MAX_MIN_LEVEL) + "; using " + std::to_string(held));
            return held;
        }
        return static_cast<std::int32_t>(v);
    }

    float ReadFloat(const nlohmann::json& j, const char* field, const std::string& entry, float fallback) {
        auto it = j.find(field);
        if (it == j.end() || !it->is_number()) {
            Report(entry, std::string(field) + " is missing or not a number; using " + std::to_string(fallback));
            return fallback;
        }
        // The range is checked on the double, before narrowing. Unlike ReadInt, a value out of
        // range takes the fallback and not the bound: 2500000 gives 1 for ValueConst. Negative
        // values down to -1000000 are accepted.
        const double v = it->get<double>();
        // Targets are whole numbers of matches, seconds or gold: a value past
        // a million is a typing error, and far ones would not fit an int.
        if (!std::isfinite(v) || std::fabs(v) > 1e6) {
            Report(entry, std::string(field) + " " + it->dump() + " is outside ±1000000; using " +
                              std::to_string(fallback));
            return fallback;
        }
        return static_cast<float>(v);
    }

    std::string source_;
};

}  // namespace

ObjectivePoolContent ObjectivePool::ReadText(std::string_view json, const std::string& source) {
    Reader reader(source);
    if (json.size() > MAX_FILE_BYTES) {
        reader.Report("", "is larger than " + std::to_string(MAX_FILE_BYTES) + " bytes; the pools are empty");
        // The explicit move matters: returning a member of a local object would otherwise copy it.
        return std::move(reader.content);
    }
    Json::Parsed parsed = Json::Parse(json, {.maxDepth = MAX_DEPTH, .maxBytes = MAX_FILE_BYTES});
    if (!parsed.ok()) {
        reader.Report("", "cannot be read (" + parsed.error + "); the pools are empty");
        return std::move(reader.content);
    }
    reader.ReadPools(parsed.value);
    return std::move(reader.content);
}

ObjectivePoolContent ObjectivePool::ReadFile(const std::string& path) {
    const std::string source = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Reader reader(source);
        reader.Report("", "cannot be read from " + path + "; the pools are empty");
        return std::move(reader.content);
    }
    std::string text;
    char buffer[4096];
    // The last block is usually short, which makes read() fail although bytes arrived, so gcount()
    // is needed to keep the tail. A file of 5000 bytes comes as 4096, then 904, then 0, which ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        // Stops at most one buffer past the limit. The text is then still too long, so ReadText
        // reports it as too large and does not parse a cut-off piece.
        if (text.size() > MAX_FILE_BYTES) break;
    }
    return ReadText(text, source);
}

std::string ObjectivePool::DefaultPath() { return std::string(KAVRONA_ASSETS_DIR) + "/" + FILE_NAME; }

}  // namespace kav
