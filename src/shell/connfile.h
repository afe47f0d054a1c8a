// The connection file "Penjualan.ini" in the start directory: the file
// server, the network user and password (enciphered) and the data root.
//
// The three enciphered values are sealed with libsodium's secretbox
// (XSalsa20-Poly1305, random nonce); the INI value is base64 of nonce +
// sealed bytes. The key is a setting, looked up in this order:
//   1. the environment variable BJADI_INI_KEY (a passphrase);
//   2. the key file named by BJADI_INI_KEYFILE, else
//      $XDG_CONFIG_HOME/bjadi/ini.key (default ~/.config/bjadi/ini.key),
//      which must be readable by its owner only;
//   3. the default passphrase of a fresh installation, kDefaultIniKey.
// The passphrase is turned into the 32-byte key with BLAKE2b.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace bjadi::shell {

inline constexpr const char* kConnectionFileName = "Penjualan.ini";
inline constexpr const char* kDefaultIniKey = "bjadi-penjualan-ini";

struct ConnectionData {
  std::string server, user, password, directory;
};

struct ConnectionFile {
  enum class Status { Missing, Ok, Bad };
  Status status = Status::Missing;
  ConnectionData data;
  std::string problem;  // for Bad: what is wrong, in the operator's words
};

// Reads and deciphers the file (Missing when it does not exist).
ConnectionFile readConnectionFile(const std::filesystem::path& file);
// Writes the file; throws std::runtime_error when the key setting is unusable
// or the file cannot be written.
void writeConnectionFile(const std::filesystem::path& file, const ConnectionData& data);

// Enciphering of one value under the configured key (exposed for tests and
// for the admin tool). decipherValue returns false for a value that is not
// valid base64, was sealed under another key, or was altered.
std::string encipherValue(std::string_view plain);
bool decipherValue(std::string_view sealed, std::string& plain);

// The key setting. Returns false with a message when the key file exists
// but is unusable (readable by others, unreadable, empty).
bool iniKey(unsigned char key[32], std::string& problem);

}  // namespace bjadi::shell
