// Fuzzes the zone file reader and the POSIX rule parser: whatever the bytes,
// reading them and asking for offsets must neither crash nor give an offset
// no zone can have.

#include "platform/base/TimeZone.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace {

void CheckOffsets(const kav::TimeZone& zone) {
    constexpr std::int64_t INSTANTS[] = {std::numeric_limits<std::int64_t>::min(), -10'000'000'000'000, -1, 0,
                                         1'397'520'000, 1'719'835'200, 4'118'083'200, 10'000'000'000'000,
                                         std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t t : INSTANTS) {
        const int offset = zone.OffsetAt(t);
        if (offset < -26 * 3600 || offset > 26 * 3600) std::abort();
        (void)zone.IsSummerTimeAt(t);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (auto zone = kav::TimeZone::FromTzif(bytes, "fuzz")) CheckOffsets(*zone);
    if (auto zone = kav::TimeZone::FromPosixRule(bytes)) CheckOffsets(*zone);
    return 0;
}
