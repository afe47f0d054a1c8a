#include <sodium.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "shell/connfile.h"

namespace bjadi::shell {
namespace {

std::filesystem::path keyFilePath() {
  if (const char* f = std::getenv("BJADI_INI_KEYFILE"); f && *f) return f;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    return std::filesystem::path(x) / "bjadi" / "ini.key";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".config" / "bjadi" / "ini.key";
  return {};
}

void derive(const std::string& passphrase, unsigned char key[32]) {
  crypto_generichash(key, 32, reinterpret_cast<const unsigned char*>(passphrase.data()),
                     passphrase.size(), nullptr, 0);
}

}  // namespace

bool iniKey(unsigned char key[32], std::string& problem) {
  if (sodium_init() < 0) {
    problem = "libsodium tidak dapat dimulai";
    return false;
  }
  if (const char* env = std::getenv("BJADI_INI_KEY"); env && *env) {
    derive(env, key);
    return true;
  }
  std::filesystem::path file = keyFilePath();
  struct stat st {};
  if (!file.empty() && ::stat(file.c_str(), &st) == 0) {
    if (st.st_mode & (S_IRWXG | S_IRWXO)) {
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
  derive(kDefaultIniKey, key);
  return true;
}

}  // namespace bjadi::shell
