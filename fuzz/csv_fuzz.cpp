// Fuzzes the CSV reader and the localisation table built on it (its lookups
// and its formats).
//
// Besides "never crash", a cleanly read input must survive a round trip:
// writing its records back out with every field quoted and reading that again
// gives the same records.

#include "core/Localization.h"
#include "platform/base/CsvReader.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string Quoted(const kav::CsvReader::Result& result) {
    std::string out;
    for (const auto& record : result.records) {
        for (std::size_t i = 0; i < record.fields.size(); ++i) {
            if (i) out += ',';
            out += '"';
            for (char c : record.fields[i]) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kav::CsvReader::Result result = kav::CsvReader::Parse(text);

    int line = 0;
    for (const auto& record : result.records) {
        Check(!record.fields.empty());
        Check(record.line > line);
        line = record.line;
    }
    if (!result.ok) Check(result.error.line >= 1 && result.error.line >= line);

    const kav::CsvReader::Result again = kav::CsvReader::Parse(Quoted(result));
    Check(again.ok);
    Check(again.records.size() == result.records.size());
    for (std::size_t r = 0; r < result.records.size(); ++r) Check(again.records[r].fields == result.records[r].fields);

    kav::Localization::LoadText(text, "fuzz");
    for (auto language : {kav::Localization::Language::English, kav::Localization::Language::Turkish}) {
        kav::Localization::SetLanguage(language);
        for (const auto& record : result.records) {
            const std::string found = kav::Localization::Get(record.fields.front());
            // Texts are formats too: filling them never reads past an argument.
            (void)kav::Localization::Format(found, {"a", "b"});
        }
    }
    return 0;
}
