#pragma once
// The encrypted store's cryptography, under one installation key:
// - a key name is stored only as its keyed BLAKE2b-256 hash (the key id);
// - a value is sealed with XChaCha20-Poly1305 under a fresh random nonce, with
//   the key id as associated data, so a sealed value moved to another key id
//   no longer opens.
// Two subkeys are derived from the installation key, one for hashing names and
// one for sealing, so neither use of the key can leak into the other.
// A sealed box is: nonce (24 bytes) | ciphertext | tag (16 bytes).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kav {

class PrefCipher {
public:
    static constexpr std::size_t KEY_BYTES = 32;
    static constexpr std::size_t ID_BYTES = 32;
    static constexpr std::size_t NONCE_BYTES = 24;
    static constexpr std::size_t TAG_BYTES = 16;
    using Key = std::array<std::uint8_t, KEY_BYTES>;
    using KeyId = std::array<std::uint8_t, ID_BYTES>;

    /// Initialises libsodium once per process; false (and logged once) when it
    /// cannot start, in which case nothing may be sealed or opened.
    static bool SodiumReady();
    /// A new random installation key. Requires SodiumReady().
    static Key NewKey();

    /// Requires SodiumReady().
    explicit PrefCipher(const Key& installationKey);
    ~PrefCipher();
    PrefCipher(const PrefCipher&) = delete;
    PrefCipher& operator=(const PrefCipher&) = delete;

    KeyId HashName(std::string_view name) const;
    std::vector<std::uint8_t> Seal(const KeyId& id, std::span<const std::uint8_t> plaintext) const;
    /// The plaintext, or nothing when the box was not sealed for `id` under
    /// this key (damaged, tampered, moved or too short).
    std::optional<std::vector<std::uint8_t>> Open(std::span<const std::uint8_t> id,
                                                  std::span<const std::uint8_t> box) const;

private:
    Key hashKey_{};
    Key sealKey_{};
};

}  // namespace kav
