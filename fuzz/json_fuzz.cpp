// Fuzzes the reader of JSON from outside (server replies).
//
// Besides "never crash or throw", what is read must respect the limits and
// survive a round trip: writing it back out and reading that again gives the
// same document.

#include "platform/base/Json.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

std::size_t Depth(const nlohmann::json& value) {
    if (!value.is_structured()) return 0;
    std::size_t deepest = 0;
    for (const auto& item : value) deepest = std::max(deepest, Depth(item));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const kav::Json::Limits limits{16, 4096};
    const kav::Json::Parsed parsed = kav::Json::Parse(text, limits);
    Check(parsed.ok() != parsed.value.is_discarded());
    Check(parsed.ok() == parsed.error.empty());
    if (!parsed.ok()) return 0;
    Check(size <= limits.maxBytes);
    Check(Depth(parsed.value) <= limits.maxDepth);
    const kav::Json::Parsed again = kav::Json::Parse(kav::Json::Dump(parsed.value), {limits.maxDepth, SIZE_MAX});
    Check(again.ok());
    Check(again.value == parsed.value);
    return 0;
}
