/*
 * Turns key names into keyed hashes and values into sealed boxes with libsodium. The constructor
 * derives both subkeys once, and the const methods then only read them, so one object serves any
 * number of calls. HashName gives the id that Seal binds into a box, and Open needs that same id
 * to get the plaintext back. SodiumReady has to return true before a key is made or an object
 * constructed.
 */
#include "platform/prefs/PrefCipher.h"

#include "platform/base/Log.h"

#include <sodium.h>

namespace kav {

namespace {

// Exactly the 8 context bytes plus the terminating NUL. Changing the text or the subkey numbers
// changes both subkeys, so existing boxes no longer open and names hash to other ids.
constexpr char KDF_CONTEXT[crypto_kdf_CONTEXTBYTES + 1] = "KavPrefs";
constexpr std::uint64_t HASH_SUBKEY = 1;
constexpr std::uint64_t SEAL_SUBKEY = 2;

static_assert(PrefCipher::KEY_BYTES == crypto_kdf_KEYBYTES);
static_assert(PrefCipher::KEY_BYTES == crypto_aead_xchacha20poly1305_ietf_KEYBYTES);
static_assert(PrefCipher::NONCE_BYTES == crypto_aead_xchacha20poly1305_ietf_NPUBBYTES);
static_assert(PrefCipher::TAG_BYTES == crypto_aead_xchacha20poly1305_ietf_ABYTES);
static_assert(PrefCipher::ID_BYTES >= crypto_generichash_BYTES_MIN && PrefCipher::ID_BYTES <= crypto_generichash_BYTES_MAX);

}  // namespace

bool PrefCipher::SodiumReady() {
    // The static runs the start-up once and keeps its result, so a failure is neither retried nor
    // logged again. sodium_init returns 1 when already initialised, hence the test for negative
    // only.
    static const bool ready = [] {
        if (sodium_init() < 0) {
            Log::Error("libsodium cannot start: the encrypted store keeps its values in memory only");
            return false;
        }
        return true;
    }();
    return ready;
}

PrefCipher::Key PrefCipher::NewKey() {
    Key key;
    randombytes_buf(key.data(), key.size());
    return key;
}

PrefCipher::PrefCipher(const Key& installationKey) {
    crypto_kdf_derive_from_key(hashKey_.data(), hashKey_.size(), HASH_SUBKEY, KDF_CONTEXT, installationKey.data());
    crypto_kdf_derive_from_key(sealKey_.data(), sealKey_.size(), SEAL_SUBKEY, KDF_CONTEXT, installationKey.data());
}

PrefCipher::~PrefCipher() {
    sodium_memzero(hashKey_.data(), hashKey_.size());
    sodium_memzero(sealKey_.data(), sealKey_.size());
}

PrefCipher::KeyId PrefCipher::HashName(std::string_view name) const {
    KeyId id;
    crypto_generichash(id.data(), id.size(), reinterpret_cast<const unsigned char*>(name.data()), name.size(),
                       hashKey_.data(), hashKey_.size());
    return id;
}

std::vector<std::uint8_t> PrefCipher::Seal(const KeyId& id, std::span<const std::uint8_t> plaintext) const {
    // A 10-byte plaintext takes 24 + 10 + 16 = 50 bytes.
    std::vector<std::uint8_t> box(NONCE_BYTES + plaintext.size() + TAG_BYTES);
    randombytes_buf(box.data(), NONCE_BYTES);
    unsigned long long sealedLength = 0;
    // The id is authenticated but not written into the box, so the caller has to keep it
    // alongside.
    crypto_aead_xchacha20poly1305_ietf_encrypt(box.data() + NONCE_BYTES, &sealedLength, plaintext.data(),
                                               plaintext.size(), id.data(), id.size(), nullptr, box.data(),
                                               sealKey_.data());
    box.resize(NONCE_BYTES + static_cast<std::size_t>(sealedLength));
    return box;
}

std::optional<std::vector<std::uint8_t>> PrefCipher::Open(std::span<const std::uint8_t> id,
                                                           std::span<const std::uint8_t> box) const {
    // Keeps the subtraction below from wrapping; a box of exactly 40 bytes is valid and holds an
    // empty plaintext.
    if (box.size() < NONCE_BYTES + TAG_BYTES) return std::nullopt;
    std::vector<std::uint8_t> plaintext(box.size() - NONCE_BYTES - TAG_BYTES);
    unsigned long long length = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(plaintext.data(), &length, nullptr, box.data() + NONCE_BYTES,
                                                   box.size() - NONCE_BYTES, id.data(), id.size(), box.data(),
                                                   sealKey_.data()) != 0)
        return std::nullopt;
    plaintext.resize(static_cast<std::size_t>(length));
    return plaintext;
}

}  // namespace kav
