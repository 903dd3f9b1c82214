#pragma once
// The plaintext of one sealed value of the encrypted store: the value's type,
// its key name and the value, so that a store can be listed by name once it is
// opened.
//
// Layout (all integers little-endian):
//   u8 format (1) | u8 PrefType tag | u16 name length | name bytes | value
// where the value is i32 (Int), i64 (Long), the IEEE bits of a float as u32
// (Float), one byte 0 or 1 (Bool), u32 length + bytes (String), or u32 count
// followed by u32 length + bytes per item (StringArray). Nothing may follow.

#include "platform/prefs/PrefEntry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kav {

struct PrefCodec {
    static constexpr std::uint8_t FORMAT = 1;
    /// Longest key name the layout holds.
    static constexpr std::size_t MAX_NAME_BYTES = 0xFFFF;

    /// The plaintext of `value` stored under `name`. Names longer than
    /// MAX_NAME_BYTES are cut to it (no key of the game comes near).
    static std::vector<std::uint8_t> Encode(std::string_view name, const PrefValue& value);
    /// Encode(name, value).size(), without making the bytes.
    static std::size_t EncodedSize(std::string_view name, const PrefValue& value);
    /// The entry in `bytes`; nothing when the bytes do not follow the layout
    /// exactly (unknown format or tag, lengths past the end, bytes left over).
    /// Safe on any input.
    static std::optional<PrefEntry> Decode(std::span<const std::uint8_t> bytes);
};

}  // namespace kav
