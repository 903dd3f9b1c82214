#pragma once
// Device: facts about the machine the game runs on that the game's rules
// depend on (for now its memory size, which decides the low-end switches).
//
// Main thread only. Values are read from the system once and cached; tests
// replace them with TestScope.

#include <optional>
#include <string_view>

namespace kav {

class Device {
public:
    /// Total system memory in megabytes (1 MB = 1024 × 1024 bytes), as the
    /// system reports it (MemTotal of /proc/meminfo, else sysinfo). 0 when the
    /// system does not say; that is logged once.
    static int SystemMemoryMB();

    /// Reads MemTotal from the text of /proc/meminfo, in whole megabytes
    /// (rounded down). Nothing when the line is missing or malformed.
    static std::optional<int> MemTotalMBFromMeminfo(std::string_view text);

    /// Makes SystemMemoryMB() report `megabytes` for the lifetime of the
    /// scope; the previous value comes back on exit (scopes nest).
    class TestScope {
    public:
        explicit TestScope(int megabytes);
        ~TestScope();
        TestScope(const TestScope&) = delete;
        TestScope& operator=(const TestScope&) = delete;

    private:
        std::optional<int> previous_;
    };
};

}  // namespace kav
