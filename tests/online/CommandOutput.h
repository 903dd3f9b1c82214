#pragma once
// What a shell command writes to its standard output (the command's exit
// status is not looked at).

#include <cstdio>
#include <string>

namespace kav::test {

inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace kav::test
