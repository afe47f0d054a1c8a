// Stored form of operator passwords (TRANSAK.PASS, 10 characters).
//
// A typed password is never stored. The field holds a marker byte that no
// keyboard entry can produce, three salt characters and six characters of
// an Argon2id hash of the password under that salt, all in a 64-letter
// printable alphabet. Sign-in, password change and operator creation all go
// through these two routines.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::access {

// Width of the PASS field and the marker that begins every stored value.
inline constexpr size_t kPassWidth = 10;
inline constexpr char kPassMarker = '\xF8';

// Stored form of a new password with a fresh random salt; empty for an
// empty (or all-blank) password, which is never saved.
std::string hashPassword(std::string_view typed);
// True when the typed password matches the stored form. An empty password,
// an empty stored value or a value not in the stored form never matches.
bool passwordMatches(std::string_view typed, std::string_view stored);

}  // namespace bjadi::access
