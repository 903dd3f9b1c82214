/*
 * Makes random hex values and keyed hashes with libsodium, and compares the hashes. Init must
 * succeed before the other functions are used.
 */
#include "server/Secrets.h"

#include <sodium.h>

#include <vector>

#include "platform/base/Log.h"

namespace kav::server {

bool Secrets::Init() {
    if (sodium_init() < 0) {
        Log::Error("libsodium cannot be initialised: no tokens can be made");
        return false;
    }
    return true;
}

std::string Secrets::RandomHex(std::size_t bytes) {
    std::vector<unsigned char> raw(bytes);
    randombytes_buf(raw.data(), raw.size());
    // sodium_bin2hex also writes a closing zero byte, hence one character more, taken off again
    // below.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
    hex.pop_back();
    // Unlike a plain fill, sodium_memzero is not optimised away, so the raw bytes do not linger in
    // freed memory.
    sodium_memzero(raw.data(), raw.size());
    return hex;
}

Secrets::Hash Secrets::HashOf(std::string_view purpose, std::string_view text) {
    // A key of libsodium's size made from the purpose, so the purposes hash
    // apart without a secret of their own.
    unsigned char key[crypto_generichash_KEYBYTES] = {};
    // The purpose is hashed to the key's fixed size, so it may have any length.
    crypto_generichash(key, sizeof key, reinterpret_cast<const unsigned char*>(purpose.data()), purpose.size(),
                       nullptr, 0);
    Hash hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       key, sizeof key);
    return hash;
}

bool Secrets::Same(const Hash& a, const Hash& b) { return sodium_memcmp(a.data(), b.data(), a.size()) == 0; }

}  // namespace kav::server
