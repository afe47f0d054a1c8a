/*
 * Builds the 10-character stored form of a password and checks a typed password against it. Both
 * routines go through hashChars, which runs Argon2id over the password with a salt block made from
 * a fixed prefix and three salt characters. hashPassword draws the salt at random, and
 * passwordMatches reads it back from the stored value.
 */
#include "access/passhash.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace bjadi::access {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789./";
// With kPassWidth 10 this gives one marker, three salt and six hash characters.
constexpr size_t kSaltChars = 3, kHashChars = kPassWidth - 1 - kSaltChars;
// Moderate Argon2id limits: a sign-in costs a fraction of a second.
constexpr unsigned long long kOps = 3;
constexpr size_t kMem = 32u << 20;

void initSodium() {
  // sodium_init returns 1 when the library is already started, so calling this before every hash
  // throws only on a real failure.
  if (sodium_init() < 0) throw std::runtime_error("libsodium tidak dapat dimulai");
}

std::string trimmed(std::string_view s) {
  // Only trailing blanks go, as in a blank-padded field, so leading blanks stay part of the
  // password.
  size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return std::string(s.substr(0, e));
}

// Hash characters of `password` under the salt characters.
std::string hashChars(const std::string& password, std::string_view salt) {
  std::array<unsigned char, crypto_pwhash_SALTBYTES> saltBytes{};
  // Domain prefix plus the salt characters fill the library's salt block.
  const char domain[] = "bjadi-pass:";
  size_t n = 0;
  for (char c : std::string_view(domain)) saltBytes[n++] = static_cast<unsigned char>(c);
  for (char c : salt) saltBytes[n++] = static_cast<unsigned char>(c);
  std::array<unsigned char, 16> out{};
  if (crypto_pwhash(out.data(), out.size(), password.data(), password.size(), saltBytes.data(), kOps,
                    kMem, crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("memori tidak cukup untuk memeriksa password");
  std::string chars;
  // Only the first six of the 16 output bytes are used, each by its low six bits as an index into
  // the 64-letter alphabet.
  for (size_t i = 0; i < kHashChars; ++i) chars += kAlphabet[out[i] & 63];
  sodium_memzero(out.data(), out.size());
  return chars;
}

}  // namespace

std::string hashPassword(std::string_view typed) {
  std::string password = trimmed(typed);
  if (password.empty()) return "";
  initSodium();
  std::string salt;
  for (size_t i = 0; i < kSaltChars; ++i) salt += kAlphabet[randombytes_uniform(64)];
  std::string stored = kPassMarker + salt + hashChars(password, salt);
  sodium_memzero(password.data(), password.size());
  return stored;
}

bool passwordMatches(std::string_view typed, std::string_view stored) {
  std::string password = trimmed(typed);
  std::string value = trimmed(stored);
  // The alphabet has no blank, so trimming a stored value removes only field padding, and a valid
  // value is exactly 10 characters.
  if (password.empty() || value.size() != kPassWidth || value[0] != kPassMarker) return false;
  initSodium();
  std::string salt = value.substr(1, kSaltChars);
  std::string expected = hashChars(password, salt);
  sodium_memzero(password.data(), password.size());
  // sodium_memcmp compares in constant time against the six characters after the marker and salt.
  return sodium_memcmp(expected.data(), value.data() + 1 + kSaltChars, kHashChars) == 0;
}

}  // namespace bjadi::access
