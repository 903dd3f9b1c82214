/*
 * Reads a file in 4096-byte pieces until it ends or the text exceeds the limit.
 */
#include "platform/base/TextFile.h"

#include <fstream>

namespace kav::TextFile {

bool ReadBounded(const std::string& path, std::size_t maxBytes, std::string& text) {
    text.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    char buffer[4096];
    while (text.size() <= maxBytes && (in.read(buffer, sizeof buffer) || in.gcount() > 0))
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // With maxBytes 5000, two full reads give 8192 bytes, cut to 5001.
    if (text.size() > maxBytes + 1) text.resize(maxBytes + 1);
    return in.good() || in.eof();
}

}  // namespace kav::TextFile
