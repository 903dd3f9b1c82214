#include "platform/sdk/Device.h"

#include "platform/base/Log.h"

#include <sys/sysinfo.h>

#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace kav {

namespace {

std::optional<int> memoryOverride;

int ReadSystemMemoryMB() {
    std::ifstream in("/proc/meminfo");
    if (in) {
        std::stringstream text;
        text << in.rdbuf();
        if (auto mb = Device::MemTotalMBFromMeminfo(text.str())) return *mb;
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0 && info.totalram > 0) {
        const std::uint64_t bytes = std::uint64_t{info.totalram} * (info.mem_unit ? info.mem_unit : 1);
        return static_cast<int>(bytes / (1024 * 1024));
    }
    Log::Warn("Device memory size is unknown (no MemTotal in /proc/meminfo, sysinfo failed)");
    return 0;
}

}  // namespace

int Device::SystemMemoryMB() {
    if (memoryOverride) return *memoryOverride;
    static const int megabytes = ReadSystemMemoryMB();
    return megabytes;
}

std::optional<int> Device::MemTotalMBFromMeminfo(std::string_view text) {
    constexpr std::string_view KEY = "MemTotal:";
    std::size_t at = 0;
    while ((at = text.find(KEY, at)) != std::string_view::npos) {
        if (at == 0 || text[at - 1] == '\n') break;
        at += KEY.size();
    }
    if (at == std::string_view::npos) return std::nullopt;
    std::size_t p = at + KEY.size();
    while (p < text.size() && (text[p] == ' ' || text[p] == '\t')) ++p;
    std::uint64_t kilobytes = 0;
    const auto [end, ec] = std::from_chars(text.data() + p, text.data() + text.size(), kilobytes);
    if (ec != std::errc() || end == text.data() + p) return std::nullopt;
    // The kernel always writes the unit; anything else is not the file we expect.
    std::string_view rest = text.substr(static_cast<std::size_t>(end - text.data()));
    if (rest.substr(0, 3) != " kB") return std::nullopt;
    const std::uint64_t megabytes = kilobytes / 1024;
    if (megabytes > static_cast<std::uint64_t>(INT32_MAX)) return std::nullopt;
    return static_cast<int>(megabytes);
}

Device::TestScope::TestScope(int megabytes) : previous_(memoryOverride) { memoryOverride = megabytes; }

Device::TestScope::~TestScope() { memoryOverride = previous_; }

}  // namespace kav
