#pragma once
// AccountNames: the names and passwords accounts are made with.
//
// A name is 3 to 32 characters, each a letter of any language, a digit or
// one of _ - . ("Şükrü", "ali_42", "Анна"). Names are compared without case:
// their key folds every letter to one case, and the four Turkish i's (I ı İ i)
// to one "i", so "ŞAHİN", "şahin" and "ŞahIn" name the same account
// whatever the locale of the player who typed them.
//
// A password is 8 to 128 bytes of any UTF-8 text. Pure; safe from any thread.

#include <optional>
#include <string>
#include <string_view>

namespace kav::server::AccountNames {

constexpr std::size_t MIN_NAME_CHARACTERS = 3;
constexpr std::size_t MAX_NAME_CHARACTERS = 32;
constexpr std::size_t MIN_PASSWORD_BYTES = 8;
constexpr std::size_t MAX_PASSWORD_BYTES = 128;

/// The key `name` is stored and compared under, or empty when `name` is not
/// a valid account name.
std::optional<std::string> Key(std::string_view name);
bool IsPassword(std::string_view password);

}  // namespace kav::server::AccountNames
