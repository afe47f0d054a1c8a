// The connection file "Penjualan.ini" in the start directory: the file
// server, the network user and password (enciphered) and the data root.
//
// The three enciphered values are sealed with libsodium's secretbox
// (XSalsa20-Poly1305, random nonce); the INI value is base64 of nonce +
// sealed bytes. The key is a setting, looked up in this order:
//   1. the environment variable BJADI_INI_KEY (a passphrase);
//   2. the key file named by BJADI_INI_KEYFILE, else
//      $XDG_CONFIG_HOME/bjadi/ini.key (default ~/.config/bjadi/ini.key),
//      which must be readable by its owner only; when there is none, the
//      first use makes one (mode 0600) holding a random passphrase.
// The passphrase is turned into the 32-byte key with BLAKE2b. The
// passphrase built into earlier programs (kLegacyIniKey) is known to anyone
// holding the program: it only opens files written before, and such a file
// is sealed under the key setting the next time it is written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bjadi::shell {

inline constexpr const char* kConnectionFileName = "Penjualan.ini";
inline constexpr const char* kLegacyIniKey = "bjadi-penjualan-ini";

struct ConnectionData {
  std::string server, user, password, directory;
};

// Section [MySql]: the production database (the password sealed too); a
// file without the section leaves them empty.
struct SqlConnectionData {
  std::string server, user, password, database;
};

struct ConnectionFile {
  enum class Status { Missing, Ok, Bad };
  Status status = Status::Missing;
  ConnectionData data;
  SqlConnectionData sql;
  std::string problem;  // for Bad: what is wrong, in the operator's words
  // Ok, but opened with the built-in passphrase of earlier programs.
  bool legacyKey = false;
};

// Reads and deciphers the file (Missing when it does not exist).
ConnectionFile readConnectionFile(const std::filesystem::path& file);
// Writes the file; throws std::runtime_error when the key setting is unusable
// or the file cannot be written.
void writeConnectionFile(const std::filesystem::path& file, const ConnectionData& data,
                         const SqlConnectionData& sql = {});

// Enciphering of one value under the configured key (exposed for tests and
// for the admin tool). decipherValue returns false for a value that is not
// valid base64, was sealed under another key, or was altered; a value that
// only the built-in passphrase opens sets *legacy.
std::string encipherValue(std::string_view plain);
bool decipherValue(std::string_view sealed, std::string& plain, bool* legacy = nullptr);

// The key setting (making the key file when there is none). Returns false
// with a message when the key file is unusable (readable by others,
// unreadable, empty) or cannot be made.
bool iniKey(unsigned char key[32], std::string& problem);
// The built-in passphrase of earlier programs, for reading their files only.
void legacyIniKey(unsigned char key[32]);

}  // namespace bjadi::shell
