#pragma once
// TextFile: reading a whole small text file (content, settings) with a size
// limit, so a huge or endless file cannot exhaust memory.

#include <cstddef>
#include <string>

namespace kav::TextFile {

/// Reads at most `maxBytes` + 1 bytes of `path` into `text` (so a caller can
/// tell "too large" from "fits"). False when the file cannot be read.
bool ReadBounded(const std::string& path, std::size_t maxBytes, std::string& text);

}  // namespace kav::TextFile
