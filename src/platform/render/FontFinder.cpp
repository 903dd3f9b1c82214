/*
 * Turns a weight, regular or bold, into a font file path in two steps. Fontconfig is asked first
 * and its answer counts only when it names the wanted family; after that a fixed path is tried and
 * used if a file exists there. An empty string means failure, both between the two steps and to
 * the caller.
 */
#include "platform/render/FontFinder.h"

#include "platform/base/Log.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

namespace kav {

namespace {

constexpr const char* FAMILY = "DejaVu Sans";
constexpr const char* DEBIAN_REGULAR = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* DEBIAN_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string AskFontconfig(bool bold) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string found;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(FAMILY));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitutions come before FcFontMatch, which expects a pattern already completed by the
    // configuration's rules and the defaults.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The match is a separate pattern to destroy. `file` and `family` point into it, so the path
    // is copied to `found` first.
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
        FcChar8* file = nullptr;
        FcChar8* family = nullptr;
        // fontconfig always answers with some font; only DejaVu is known to
        // cover the Turkish letters, so anything else falls through to the
        // fixed path below.
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            std::string(reinterpret_cast<char*>(family)) == FAMILY &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            found = reinterpret_cast<char*>(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    return found;
}

}  // namespace

std::string FontFinder::Find(bool bold) {
    std::string file = AskFontconfig(bold);
    if (!file.empty()) return file;
    const char* fallback = bold ? DEBIAN_BOLD : DEBIAN_REGULAR;
    std::error_code ec;
    // With an error_code, a failed lookup counts as "not there" instead of throwing.
    if (std::filesystem::exists(fallback, ec)) {
        Log::Warn("fontconfig did not find {}{}; using {}", FAMILY, bold ? " Bold" : "", fallback);
        return fallback;
    }
    Log::Error("No font file for {}{} (install fonts-dejavu-core); text will not show", FAMILY, bold ? " Bold" : "");
    return {};
}

}  // namespace kav
