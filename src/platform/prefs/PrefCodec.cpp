/*
 * Converts one named value to the byte layout and back. Encode appends a header, the name and the
 * value to a vector, while EncodedSize adds up the same fields without writing them, so a layout
 * change has to be made in Encode, EncodedSize and Decode together. Decode pulls the fields
 * through a Reader whose failure state sticks, which lets it read straight on and judge the result
 * at the end.
 */
#include "platform/prefs/PrefCodec.h"

#include <algorithm>
#include <bit>

namespace kav {

namespace {

// Low byte first, whatever the machine's byte order: 300 (0x012C) is written as 2C 01.
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutU64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<std::uint8_t>& out, std::string_view s) {
    PutU32(out, static_cast<std::uint32_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
}

// Reads forward through untrusted bytes; every read checks what is left, and
// a failed read poisons the reader so the caller checks once at the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    // Needs ok_ as well, since a failed read leaves pos_ where it was, possibly at the end.
    bool AtEnd() const { return ok_ && pos_ == bytes_.size(); }

    // Take has already moved pos_ past the field, so its bytes start at pos_ - width. 2C 01 gives
    // 0x2C | 0x01 << 8 = 300. A failed read returns 0, which callers can't tell from a stored 0
    // without Ok or AtEnd.
    std::uint64_t Uint(int width) {
        if (!Take(width)) return 0;
        std::uint64_t v = 0;
        for (int i = 0; i < width; ++i) v |= std::uint64_t(bytes_[pos_ - width + i]) << (8 * i);
        return v;
    }
    std::string Bytes(std::size_t n) {
        if (!Take(n)) return {};
        return std::string(reinterpret_cast<const char*>(bytes_.data() + pos_ - n), n);
    }
    // If the length can't be read, Uint gives 0 and Bytes(0) still fails, because Take refuses
    // everything once ok_ is false.
    std::string LengthPrefixed() { return Bytes(static_cast<std::size_t>(Uint(4))); }
    std::size_t Left() const { return ok_ ? bytes_.size() - pos_ : 0; }

private:
    bool Take(std::size_t n) {
        // pos_ never exceeds the size, so the subtraction can't wrap, whereas pos_ + n could for a
        // huge n.
        if (!ok_ || n > bytes_.size() - pos_) {
            ok_ = false;
            return false;
        }
        pos_ += n;
        return true;
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

std::vector<std::uint8_t> PrefCodec::Encode(std::string_view name, const PrefValue& value) {
    if (name.size() > MAX_NAME_BYTES) name = name.substr(0, MAX_NAME_BYTES);
    std::vector<std::uint8_t> out;
    // 4 header bytes, the name and up to 8 value bytes: enough for every fixed-width type, while
    // strings and arrays may make the vector grow.
    out.reserve(4 + name.size() + 8);
    out.push_back(FORMAT);
    out.push_back(static_cast<std::uint8_t>(TypeOf(value)));
    PutU16(out, static_cast<std::uint16_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    switch (TypeOf(value)) {
        // The unsigned cast keeps the two's complement bits, so -1 becomes FF FF FF FF and
        // Decode's casts restore it.
        case PrefType::Int: PutU32(out, static_cast<std::uint32_t>(std::get<std::int32_t>(value))); break;
        case PrefType::Long: PutU64(out, static_cast<std::uint64_t>(std::get<std::int64_t>(value))); break;
        case PrefType::Float: PutU32(out, std::bit_cast<std::uint32_t>(std::get<float>(value))); break;
        case PrefType::Bool: out.push_back(std::get<bool>(value) ? 1 : 0); break;
        case PrefType::String: PutBytes(out, std::get<std::string>(value)); break;
        case PrefType::StringArray: {
            const auto& items = std::get<std::vector<std::string>>(value);
            PutU32(out, static_cast<std::uint32_t>(items.size()));
            for (const auto& item : items) PutBytes(out, item);
            break;
        }
    }
    return out;
}

// An Int named "hp" takes 4 + 2 + 4 = 10 bytes; the value part of the array {"a", "bcd"} takes 4 +
// (4 + 1) + (4 + 3) = 16.
std::size_t PrefCodec::EncodedSize(std::string_view name, const PrefValue& value) {
    std::size_t size = 4 + std::min(name.size(), MAX_NAME_BYTES);
    switch (TypeOf(value)) {
        case PrefType::Int:
        case PrefType::Float: return size + 4;
        case PrefType::Long: return size + 8;
        case PrefType::Bool: return size + 1;
        case PrefType::String: return size + 4 + std::get<std::string>(value).size();
        case PrefType::StringArray:
            size += 4;
            for (const auto& item : std::get<std::vector<std::string>>(value)) size += 4 + item.size();
            return size;
    }
    return size;
}

std::optional<PrefEntry> PrefCodec::Decode(std::span<const std::uint8_t> bytes) {
    Reader in(bytes);
    // Empty input ends here too, as the failed read yields 0 and FORMAT is 1.
    if (in.Uint(1) != FORMAT) return std::nullopt;
    auto type = PrefTypeFromTag(static_cast<std::uint8_t>(in.Uint(1)));
    if (!in.Ok() || !type) return std::nullopt;
    PrefEntry entry;
    entry.name = in.Bytes(static_cast<std::size_t>(in.Uint(2)));
    switch (*type) {
        case PrefType::Int: entry.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(in.Uint(4))); break;
        case PrefType::Long: entry.value = static_cast<std::int64_t>(in.Uint(8)); break;
        case PrefType::Float: entry.value = std::bit_cast<float>(static_cast<std::uint32_t>(in.Uint(4))); break;
        case PrefType::Bool: {
            auto b = in.Uint(1);
            // Accepting other non-zero bytes would give one value several encodings.
            if (b > 1) return std::nullopt;
            entry.value = b == 1;
            break;
        }
        case PrefType::String: entry.value = in.LengthPrefixed(); break;
        case PrefType::StringArray: {
            // With 16 bytes left, a count of 4 passes and 5 is refused. If the count itself can't
            // be read, both sides are 0 and the final AtEnd check rejects the entry.
            auto count = in.Uint(4);
            // Each item needs at least its length, so a huge count in a short
            // value is rejected before anything is reserved.
            if (count > in.Left() / 4) return std::nullopt;
            std::vector<std::string> items;
            items.reserve(static_cast<std::size_t>(count));
            for (std::uint64_t i = 0; i < count && in.Ok(); ++i) items.push_back(in.LengthPrefixed());
            entry.value = std::move(items);
            break;
        }
    }
    // The one check that catches every failed read above as well as leftover bytes.
    if (!in.AtEnd()) return std::nullopt;
    return entry;
}

}  // namespace kav
