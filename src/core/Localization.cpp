/*
 * Turns CSV records into one process-wide table that maps each key to an array of texts, one per
 * language, and answers lookups from it. Load and LoadText differ only in where the records come
 * from; both hand them to Fill, which empties the table, checks the header and then copies the
 * rows. Lookups return copies, so a text already handed out survives a later load. The language in
 * use sits in the same table, but loading and clearing leave it alone: they touch only the texts
 * and the set of keys already reported.
 */
#include "core/Localization.h"

#include "platform/base/CsvReader.h"
#include "platform/base/Log.h"

#include <array>
#include <charconv>
#include <map>
#include <set>

#ifndef KAVRONA_ASSETS_DIR
#define KAVRONA_ASSETS_DIR "assets"
#endif

namespace kav {

Event<> Localization::LanguageChanged;

namespace {

using Language = Localization::Language;

// The enumerators' values 0 and 1 index the text arrays through IndexOf, so a new language needs
// this count, LANGUAGES, LanguageName and the check in SetLanguage changed together.
constexpr std::size_t LANGUAGE_COUNT = 2;
constexpr std::array<Language, LANGUAGE_COUNT> LANGUAGES = {Language::English, Language::Turkish};

struct Table {
    // The transparent std::less<> lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, std::array<std::string, LANGUAGE_COUNT>, std::less<>> texts;
    Language language = Language::English;
    std::set<std::string, std::less<>> reportedMissing;
};

Table& TheTable() {
    static Table table;
    return table;
}

std::size_t IndexOf(Language language) { return static_cast<std::size_t>(language); }

// The header is matched without the locale: under a Turkish locale "KEY" and
// "key" would not be the same word.
bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// Both containers are emptied before any check, so a load that fails on its header leaves no old
// texts behind, and a key reported missing earlier can be reported again.
bool Fill(Table& table, const CsvReader::Result& csv, const std::string& source) {
    table.texts.clear();
    table.reportedMissing.clear();
    if (!csv.ok && csv.error.line == 0) {
        Log::Error("Localisation table {}: {}", source, csv.error.message);
        return false;
    }
    if (csv.records.empty()) {
        Log::Error("Localisation table {} has no header row", source);
        return false;
    }
    const auto& header = csv.records.front().fields;
    if (!EqualsAsciiNoCase(header.front(), "key")) {
        Log::Error("Localisation table {}: the first column must be \"key\", not \"{}\"", source, header.front());
        return false;
    }
    // Language columns may stand in any order and unknown ones are ignored:
    // "key,Turkish,Note,English" gives English 3 and Turkish 1. Unlike "key", these names must
    // match in exact case, and the first of two equal names wins.
    std::array<std::optional<std::size_t>, LANGUAGE_COUNT> column;
    for (std::size_t c = 1; c < header.size(); ++c)
        for (Language language : LANGUAGES)
            if (header[c] == Localization::LanguageName(language) && !column[IndexOf(language)])
                column[IndexOf(language)] = c;
    if (!column[IndexOf(Language::English)]) {
        Log::Error("Localisation table {} has no English column", source);
        return false;
    }
    for (Language language : LANGUAGES)
        if (!column[IndexOf(language)])
            Log::Warn("Localisation table {} has no {} column; English is shown instead", source,
                      Localization::LanguageName(language));

    // The views point into csv.records, which outlives this map, so the keys need no copies.
    std::map<std::string_view, int, std::less<>> firstLine;
    for (std::size_t r = 1; r < csv.records.size(); ++r) {
        const CsvReader::Record& row = csv.records[r];
        const std::string& key = row.fields.front();
        if (key.empty()) {
            // A row whose cells are all empty is skipped silently; a warning is given only when
            // texts would be lost.
            bool blank = true;
            for (const std::string& field : row.fields) blank = blank && field.empty();
            if (!blank) Log::Warn("Localisation table {} line {}: a row without a key is ignored", source, row.line);
            continue;
        }
        if (auto seen = firstLine.find(key); seen != firstLine.end()) {
            Log::Warn("Localisation table {} line {}: key \"{}\" was already given on line {}; the first is kept",
                      source, row.line, key, seen->second);
            continue;
        }
        firstLine.emplace(key, row.line);
        auto& texts = table.texts[key];
        for (Language language : LANGUAGES) {
            const auto c = column[IndexOf(language)];
            // A row shorter than the header leaves its remaining texts empty, which Get later
            // treats like an empty cell.
            if (c && *c < row.fields.size()) texts[IndexOf(language)] = row.fields[*c];
        }
    }
    if (!csv.ok) {
        Log::Error("Localisation table {} line {}: {}; the rows from there on are not read", source, csv.error.line,
                   csv.error.message);
        return false;
    }
    return true;
}

}  // namespace

bool Localization::Load(const std::string& path) { return Fill(TheTable(), CsvReader::ReadFile(path), path); }

bool Localization::LoadText(std::string_view csv, const std::string& source) {
    return Fill(TheTable(), CsvReader::Parse(csv), source);
}

void Localization::Clear() {
    TheTable().texts.clear();
    TheTable().reportedMissing.clear();
}

std::string Localization::DefaultPath() { return std::string(KAVRONA_ASSETS_DIR) + "/" + FILE_NAME; }

std::string Localization::Get(std::string_view key) { return GetIn(key, TheTable().language); }

std::string Localization::GetIn(std::string_view key, Language language) {
    Table& table = TheTable();
    const auto found = table.texts.find(key);
    if (found == table.texts.end()) {
        // Once per key: a label may ask for its text every frame.
        if (!key.empty() && table.reportedMissing.insert(std::string(key)).second)
            Log::Warn("Localisation key \"{}\" is not in the table; the key is shown", key);
        return std::string(key);
    }
    const std::string& text = found->second[IndexOf(language)];
    // When the English cell is empty too, the result is an empty string, not the key; only a key
    // without a row is shown as itself.
    return text.empty() ? found->second[IndexOf(Language::English)] : text;
}

std::optional<std::string> Localization::Find(std::string_view key, Language language) {
    const Table& table = TheTable();
    const auto found = table.texts.find(key);
    if (found == table.texts.end() || found->second[IndexOf(language)].empty()) return std::nullopt;
    return found->second[IndexOf(language)];
}

// Scans once from left to right. With the arguments "3" and "5", "{0} of {1}, {2}" becomes "3 of
// 5, {2}", because 2 is not below the argument count.
std::string Localization::Format(std::string_view format, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(format.size());
    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t close = format[i] == '{' ? format.find('}', i + 1) : std::string_view::npos;
        if (close != std::string_view::npos && close > i + 1) {
            const std::string_view digits = format.substr(i + 1, close - i - 1);
            std::size_t n = 0;
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
            // The number must fill the whole space between the braces, so "{1a}" and "{-1}" stay
            // as written.
            if (ec == std::errc() && end == digits.data() + digits.size() && n < args.size()) {
                // The argument goes straight to the output and is not scanned again, so a "{1}"
                // inside it stays literal.
                out += *(args.begin() + n);
                i = close + 1;
                continue;
            }
        }
        // Only one character is copied, even after a failed brace, so a placeholder starting right
        // behind it is still found: "{{0}" gives "{" followed by the first argument.
        out += format[i++];
    }
    return out;
}

// A key without a row counts once, not once per language; a key whose row has both cells empty
// counts twice.
int Localization::ReportMissingTexts(const std::vector<std::string>& keys, std::string_view user) {
    int missing = 0;
    for (const std::string& key : keys) {
        if (!Has(key)) {
            Log::Warn("Localisation table has no key \"{}\" ({} needs it)", key, user);
            ++missing;
            continue;
        }
        for (Language language : LANGUAGES)
            if (!Find(key, language)) {
                Log::Warn("Localisation key \"{}\" has no {} text ({} needs it)", key, LanguageName(language), user);
                ++missing;
            }
    }
    return missing;
}

bool Localization::Has(std::string_view key) { return TheTable().texts.find(key) != TheTable().texts.end(); }

std::size_t Localization::Count() { return TheTable().texts.size(); }

void Localization::SetLanguage(Language language) {
    // An enum class can carry any number through a cast, and such a value would index past the end
    // of the text arrays.
    if (language != Language::English && language != Language::Turkish) {
        Log::Warn("Language {} is not one the game has; the language stays {}", static_cast<int>(language),
                  LanguageName(TheTable().language));
        return;
    }
    // The language is switched before the event, so subscribers that call Get from their handler
    // receive the new texts.
    TheTable().language = language;
    LanguageChanged.Raise();
}

Localization::Language Localization::CurrentLanguage() { return TheTable().language; }

const char* Localization::LanguageName(Language language) {
    switch (language) {
        case Language::English: return "English";
        case Language::Turkish: return "Turkish";
    }
    return "English";
}

int Localization::ToSystemLanguage(Language language) {
    return language == Language::Turkish ? SYSTEM_LANGUAGE_TURKISH : SYSTEM_LANGUAGE_ENGLISH;
}

Localization::Language Localization::FromSystemLanguage(int systemLanguage) {
    return systemLanguage == SYSTEM_LANGUAGE_TURKISH ? Language::Turkish : Language::English;
}

}  // namespace kav
