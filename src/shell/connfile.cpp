/*
 * Reads and writes the connection file as INI text, sealing the server, user and passwords one
 * value at a time. parseIni turns the text into a flat map keyed "section.key" in lower case.
 * readConnectionFile looks values up there and opens each sealed one with decipherValue, which
 * tries the configured key from iniKey and then the legacy key. encipherValue only ever uses the
 * configured key, so a file read under the legacy key is sealed under the configured one the next
 * time writeConnectionFile runs. Key buffers are wiped with sodium_memzero after use.
 */
#include "shell/connfile.h"

#include <sodium.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>

#include <cctype>
#include <fstream>
#include <map>
#include <stdexcept>
#include <vector>

namespace bjadi::shell {
namespace {

// Only spaces and tabs are cut from the front. The end also loses '\r', so lines of a file with
// CRLF endings read the same as LF ones.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// "section.key" (lower case) -> value; top-level keys have an empty section.
std::map<std::string, std::string> parseIni(std::istream& in) {
  std::map<std::string, std::string> values;
  std::string line, section;
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  while (std::getline(in, line)) {
    std::string t = trim(line);
    // Blank lines and lines starting with ';' or '#' are comments.
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      section = lower(trim(t.substr(1, t.size() - 2)));
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    // Section and key are lower-cased but the value keeps its case, so "[SourceData]" then
    // "Host_ID = abc" is stored as "sourcedata.host_id" -> "abc". Keys before any section get an
    // empty section ("Desc" becomes ".desc"). A repeated key keeps its last value, and a line
    // without '=' is skipped.
    values[section + "." + lower(trim(t.substr(0, eq)))] = trim(t.substr(eq + 1));
  }
  return values;
}

}  // namespace

std::string encipherValue(std::string_view plain) {
  unsigned char key[32];
  std::string problem;
  if (!iniKey(key, problem)) throw std::runtime_error(problem);
  // Layout: a 24-byte nonce, then the 16-byte MAC and the ciphertext as secretbox_easy writes
  // them. A 5-byte value makes 45 bytes, which is 60 base64 characters.
  std::vector<unsigned char> sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  unsigned char* nonce = sealed.data();
  // A fresh random nonce on each call, so sealing the same value twice gives different text.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                        reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce, key);
  sodium_memzero(key, sizeof key);
  std::string b64(sodium_base64_encoded_len(sealed.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(b64.data(), b64.size(), sealed.data(), sealed.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length counts the closing NUL; cutting at it leaves only the base64 characters.
  b64.resize(b64.find('\0'));
  return b64;
}

namespace {

bool openSealed(const std::vector<unsigned char>& sealed, size_t len, const unsigned char key[32],
                std::string& plain) {
  // boxLen is the MAC plus the ciphertext. decipherValue has already required len to cover the
  // nonce and the MAC.
  const size_t boxLen = len - crypto_secretbox_NONCEBYTES;
  // Allocating one byte more than the plain length keeps the buffer non-empty for an empty value.
  std::vector<unsigned char> out(boxLen - crypto_secretbox_MACBYTES + 1);
  const bool ok = crypto_secretbox_open_easy(out.data(), sealed.data() + crypto_secretbox_NONCEBYTES, boxLen,
                                             sealed.data(), key) == 0;
  // plain is assigned only when the MAC checks out; on failure it keeps its old content.
  if (ok) plain.assign(reinterpret_cast<const char*>(out.data()), boxLen - crypto_secretbox_MACBYTES);
  sodium_memzero(out.data(), out.size());
  return ok;
}

}  // namespace

bool decipherValue(std::string_view sealedText, std::string& plain, bool* legacy) {
  unsigned char key[32];
  std::string problem;
  // Without a usable key setting the result is false and *legacy is left untouched.
  if (!iniKey(key, problem)) return false;
  // Decoded bytes are always fewer than the base64 characters, so the text length is room enough.
  std::vector<unsigned char> sealed(sealedText.size());
  size_t len = 0;
  bool ok = sodium_base642bin(sealed.data(), sealed.size(), sealedText.data(), sealedText.size(), nullptr,
                              &len, nullptr, sodium_base64_VARIANT_ORIGINAL) == 0 &&
            len >= crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
  bool old = false;
  // The legacy key is tried only when the configured key fails. old becomes true just when that
  // second attempt opens the value.
  if (ok && !openSealed(sealed, len, key, plain)) {
    legacyIniKey(key);
    ok = old = openSealed(sealed, len, key, plain);
  }
  if (legacy) *legacy = old;
  sodium_memzero(key, sizeof key);
  return ok;
}

ConnectionFile readConnectionFile(const std::filesystem::path& file) {
  ConnectionFile result;
  std::error_code ec;
  // A file that does not exist, or whose existence cannot be checked, gives Missing.
  // connectionStep then shows the form.
  if (!std::filesystem::exists(file, ec)) return result;
  std::ifstream in(file);
  if (!in) {
    result.status = ConnectionFile::Status::Bad;
    result.problem = file.string() + " tidak dapat dibaca";
    return result;
  }
  auto values = parseIni(in);
  unsigned char key[32];
  // The key is fetched here so that an unusable key setting is reported as the problem itself,
  // instead of as each value failing to open. It is wiped at once.
  if (!iniKey(key, result.problem)) {
    result.status = ConnectionFile::Status::Bad;
    return result;
  }
  sodium_memzero(key, sizeof key);
  struct Sealed {
    const char* name;
    std::string* target;
  } sealed[] = {{"Host_ID", &result.data.server},
                {"User_ID", &result.data.user},
                {"Pass_ID", &result.data.password}};
  // Each entry is looked up under its lower-cased name in [SourceData]. The first entry that is
  // missing or will not open makes the whole file Bad, and the problem names that entry.
  for (auto& s : sealed) {
    std::string lowerName = s.name;
    for (char& c : lowerName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto it = values.find("sourcedata." + lowerName);
    bool old = false;
    if (it == values.end() || !decipherValue(it->second, *s.target, &old)) {
      result.status = ConnectionFile::Status::Bad;
      result.problem = std::string(s.name) + " di " + kConnectionFileName +
                       " tidak dapat dibuka (kunci beda/file rusak)";
      return result;
    }
    // legacyKey stays set if any one value needed the legacy key.
    result.legacyKey = result.legacyKey || old;
  }
  // The data root is kept as plain text. When it is absent it stays empty, which rootProblem in
  // connect.cpp reports.
  auto db = values.find("sourcedata.database");
  result.data.directory = db == values.end() ? "" : db->second;
  auto plainValue = [&](const char* key) {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };
  result.sql.server = plainValue("mysql.server");
  result.sql.user = plainValue("mysql.user");
  result.sql.database = plainValue("mysql.database");
  // The MySql password is opened only when it is present, so a file without a [MySql] section
  // still reads Ok.
  if (const std::string sealedPassword = plainValue("mysql.password"); !sealedPassword.empty()) {
    bool old = false;
    if (!decipherValue(sealedPassword, result.sql.password, &old)) {
      result.status = ConnectionFile::Status::Bad;
      result.problem = std::string("Password MySql di ") + kConnectionFileName + " tidak dapat dibuka (kunci beda/file rusak)";
      return result;
    }
    result.legacyKey = result.legacyKey || old;
  }
  result.status = ConnectionFile::Status::Ok;
  return result;
}

void writeConnectionFile(const std::filesystem::path& file, const ConnectionData& d, const SqlConnectionData& sql) {
  // All sealing happens before anything is written, so an unusable key setting throws and leaves
  // the old file untouched.
  std::string host = encipherValue(d.server), user = encipherValue(d.user),
              pass = encipherValue(d.password);
  std::string text = "; Start comment\nDesc=Aplikasi Penjualan\nVer=Version (2018)\n[SourceData]\nHost_ID=" +
                     host + "\nUser_ID=" + user + "\nPass_ID=" + pass + "\nDatabase=" + d.directory + "\n";
  // The [MySql] section is written only when its server, user or database is set; a password alone
  // is not kept.
  if (!sql.server.empty() || !sql.user.empty() || !sql.database.empty())
    text += "[MySql]\nServer=" + sql.server + "\nUser=" + sql.user + "\nPassword=" + encipherValue(sql.password) +
            "\nDatabase=" + sql.database + "\n";
  text += "; End comment\n";
  // Written whole beside the old file and renamed over it, so a cut-short
  // write never leaves a half file; the values are sealed, but the file is
  // still nobody else's business (mode 0600 from its first byte).
  std::string draft = file.string() + ".XXXXXX";
  // mkstemp replaces the X's and creates the draft exclusively, with mode 0600.
  const int fd = ::mkstemp(draft.data());
  bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size()) && ::fsync(fd) == 0;
  // A failed close also counts as a failed write.
  if (fd >= 0) ok = ::close(fd) == 0 && ok;
  // rename replaces the old file in one step within the same directory.
  if (ok) ok = ::rename(draft.c_str(), file.c_str()) == 0;
  if (!ok) {
    // The draft is removed on any failure, including a failed rename.
    if (fd >= 0) ::unlink(draft.c_str());
    throw std::runtime_error(file.string() + " tidak dapat ditulis");
  }
}

}  // namespace bjadi::shell
