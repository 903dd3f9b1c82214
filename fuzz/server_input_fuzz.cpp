// Fuzzes what kavrona-server reads from players before anything is stored:
// request bodies and their fields, account names, uploaded JPEGs.
//
// Besides "never crash or throw": a name's key is a valid name with itself
// as its key (folding is settled after one pass), and a JPEG that passes
// starts as one.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/AccountNames.h"
#include "server/BodyFields.h"
#include "server/Jpeg.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using namespace kav::server;

    if (auto key = AccountNames::Key(text)) Check(AccountNames::Key(*key) == key);
    (void)AccountNames::IsPassword(text);

    if (Jpeg::Problem(text).empty()) Check(Jpeg::LooksLikeJpeg(text));

    std::string why;
    if (auto body = BodyFields::Object(text, 4096, why)) {
        Check(body->is_object());
        (void)BodyFields::Whole(*body, "value", 0, INT64_MAX, why);
        if (auto name = BodyFields::Text(*body, "name", 64, why)) Check(name->size() <= 64);
    } else {
        Check(!why.empty());
    }
    return 0;
}
