#pragma once
// Finds the game's font file through fontconfig: DejaVu Sans, which covers
// the Turkish letters İ ı Ğ ğ Ş ş.

#include <string>

namespace kav {

class FontFinder {
public:
    /// The file of DejaVu Sans (Book, or Bold when `bold`), as fontconfig
    /// matches it; falls back to Debian's path, and to "" (logged) when
    /// neither exists. Asks fontconfig each call; callers keep the answer.
    static std::string Find(bool bold);
};

}  // namespace kav
