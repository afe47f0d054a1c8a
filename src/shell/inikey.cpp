/*
 * Produces the 32-byte key that seals connection file values. iniKey takes the passphrase from
 * BJADI_INI_KEY if it is set. Otherwise it reads the key file found by keyFilePath, creating that
 * file with a random passphrase the first time. derive turns the passphrase into the key with an
 * unkeyed BLAKE2b hash. legacyIniKey derives the key from kLegacyIniKey the same way.
 */
#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "shell/connfile.h"

namespace bjadi::shell {
namespace {

std::filesystem::path keyFilePath() {
  // Path order: BJADI_INI_KEYFILE, then XDG_CONFIG_HOME, then HOME, with empty variables counted
  // as unset. When none is set the path is empty.
  if (const char* f = std::getenv("BJADI_INI_KEYFILE"); f && *f) return f;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::filesystem::path(x) / "bjadi" / "ini.key";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".config" / "bjadi" / "ini.key";
  return {};
}

void derive(const std::string& passphrase, unsigned char key[32]) {
  // The same passphrase always gives the same key.
  crypto_generichash(key, 32, reinterpret_cast<const unsigned char*>(passphrase.data()),
                     passphrase.size(), nullptr, 0);
}

// A fresh random passphrase in a new key file readable by its owner only.
// The file is written whole under another name and linked into place, so a
// second program starting at the same moment either makes it or finds the
// one made first, never a half-written one. False with the reason otherwise.
bool makeKeyFile(const std::filesystem::path& file, std::string& problem) {
  std::error_code ec;
  const std::filesystem::path dir = file.parent_path().empty() ? "." : file.parent_path();
  if (!std::filesystem::exists(dir, ec)) {
    // Only a directory created here is set to 0700.
    std::filesystem::create_directories(dir, ec);
    ::chmod(dir.c_str(), 0700);
  }
  unsigned char random[32];
  randombytes_buf(random, sizeof random);
  // 32 random bytes encode to 44 base64 characters, followed by a newline.
  std::string text(sodium_base64_encoded_len(sizeof random, sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), random, sizeof random, sodium_base64_VARIANT_ORIGINAL);
  sodium_memzero(random, sizeof random);
  text.resize(text.find('\0'));
  text += '\n';
  std::string draft = (dir / (file.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(draft.data());  // mode 0600
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
  sodium_memzero(text.data(), text.size());
  if (fd >= 0) ::close(fd);
  // EEXIST means another program linked its key file first. That file is kept, and iniKey reads
  // it.
  if (ok && ::link(draft.c_str(), file.c_str()) != 0 && errno != EEXIST) ok = false;
  // errno is saved before unlink can change it, so the message names the step that failed.
  const int saved = errno;
  // The draft name is removed either way; a linked key file stays under its own name.
  if (fd >= 0) ::unlink(draft.c_str());
  if (!ok) problem = "File kunci " + file.string() + " tidak dapat dibuat (" + std::strerror(saved) + ")";
  return ok;
}

}  // namespace

bool iniKey(unsigned char key[32], std::string& problem) {
  // libsodium must be started before hashing or drawing random bytes.
  if (sodium_init() < 0) {
    problem = "libsodium tidak dapat dimulai";
    return false;
  }
  if (const char* env = std::getenv("BJADI_INI_KEY"); env && *env) {
    derive(env, key);
    return true;
  }
  std::filesystem::path file = keyFilePath();
  if (file.empty()) {
    problem = "Tidak ada tempat untuk file kunci (isi BJADI_INI_KEYFILE atau HOME)";
    return false;
  }
  struct stat st {};
  // A key file that cannot be stat'ed is created. The stat is then repeated on the new file.
  if (::stat(file.c_str(), &st) != 0 && !makeKeyFile(file, problem)) return false;
  // Any group or other permission bit refuses the file.
  if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO))) {
    problem = "File kunci " + file.string() + " dapat dibaca pengguna lain (chmod 600)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (!in || text.empty()) {
    problem = "File kunci " + file.string() + " kosong atau tidak dapat dibaca";
    return false;
  }
  derive(text, key);
  sodium_memzero(text.data(), text.size());
  return true;
}

void legacyIniKey(unsigned char key[32]) {
  // If libsodium cannot start, key is left unchanged.
  if (sodium_init() < 0) return;
  derive(kLegacyIniKey, key);
}

}  // namespace bjadi::shell
