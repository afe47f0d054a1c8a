/*
 * Tests the connection file writer and reader and the value sealing beneath them.
 * writeConnectionFile lays out a fixed text with the server and passwords sealed, written readable
 * by the owner only, and readConnectionFile reports Ok, Missing or Bad with a problem text.
 * Sealing takes its key from BJADI_INI_KEY when it is set, and otherwise from the key file named
 * by BJADI_INI_KEYFILE. That file is made on first use with owner-only permissions and is refused
 * when others can read it. Values sealed under the built-in kLegacyIniKey still open, are flagged
 * legacyKey, and are sealed anew when the file is next written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "shell/connfile.h"

namespace fs = std::filesystem;
using namespace bjadi::shell;

namespace {

class ConnFile : public ::testing::Test {
 protected:
  // Each process gets its own temp directory named by pid, the key file is looked for inside it,
  // and BJADI_INI_KEY is cleared, so no passphrase comes from the environment.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bjadi-conn-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ::setenv("BJADI_INI_KEYFILE", (dir / "ini.key").c_str(), 1);
    ::unsetenv("BJADI_INI_KEY");
  }
  // Removes the directory, key file included, and clears both variables so no key carries into the
  // next test.
  void TearDown() override {
    fs::remove_all(dir);
    ::unsetenv("BJADI_INI_KEYFILE");
    ::unsetenv("BJADI_INI_KEY");
  }
  std::string text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path dir;
};

}  // namespace

TEST_F(ConnFile, WritesTheLayoutAndReadsItBack) {
  fs::path ini = dir / kConnectionFileName;
  EXPECT_EQ(readConnectionFile(ini).status, ConnectionFile::Status::Missing);
  writeConnectionFile(ini, {"FILESRV", "gudang", "s3cret", "F:\\DATA"});
  std::string t = text(ini);
  // rfind at position 0 checks that the file starts with this header up to Host_ID=, whose value
  // follows in sealed form.
  EXPECT_EQ(t.rfind("; Start comment\nDesc=Aplikasi Penjualan\nVer=Version (2018)\n[SourceData]\nHost_ID=", 0), 0u);
  EXPECT_NE(t.find("\nDatabase=F:\\DATA\n; End comment\n"), std::string::npos);
  // Neither the server name nor the password may appear in plain text.
  EXPECT_EQ(t.find("FILESRV"), std::string::npos);
  EXPECT_EQ(t.find("s3cret"), std::string::npos);
  // No group or other permission bits may be set on the written file.
  EXPECT_EQ(fs::status(ini).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

  ConnectionFile f = readConnectionFile(ini);
  ASSERT_EQ(f.status, ConnectionFile::Status::Ok) << f.problem;
  EXPECT_EQ(f.data.server, "FILESRV");
  EXPECT_EQ(f.data.user, "gudang");
  EXPECT_EQ(f.data.password, "s3cret");
  EXPECT_EQ(f.data.directory, "F:\\DATA");
}

TEST_F(ConnFile, TheProductionDatabaseSettingsKeepTheirPasswordSealed) {
  fs::path ini = dir / kConnectionFileName;
  // The optional second block goes under [MySql]; server and user are written plain, while the
  // password is sealed.
  writeConnectionFile(ini, {"FILESRV", "gudang", "s3cret", "F:\\DATA"},
                      {"db.pabrik:3307", "gudang", "pr0duksi", "rp_produksi"});
  const std::string t = text(ini);
  EXPECT_NE(t.find("[MySql]\nServer=db.pabrik:3307\nUser=gudang\nPassword="), std::string::npos);
  EXPECT_EQ(t.find("pr0duksi"), std::string::npos);

  ConnectionFile f = readConnectionFile(ini);
  ASSERT_EQ(f.status, ConnectionFile::Status::Ok) << f.problem;
  EXPECT_EQ(f.sql.server, "db.pabrik:3307");
  EXPECT_EQ(f.sql.user, "gudang");
  EXPECT_EQ(f.sql.password, "pr0duksi");
  EXPECT_EQ(f.sql.database, "rp_produksi");

  // A password altered in the file is not taken as some other password.
  std::string altered = t;
  // "Password=" is 9 characters, so +12 lands three characters into the sealed value; toggling
  // between A and B always changes it, and reading must give Bad naming Password MySql rather than
  // some other password.
  const size_t at = altered.find("Password=") + 12;
  altered[at] = altered[at] == 'A' ? 'B' : 'A';
  std::ofstream(ini) << altered;
  f = readConnectionFile(ini);
  EXPECT_EQ(f.status, ConnectionFile::Status::Bad);
  EXPECT_NE(f.problem.find("Password MySql"), std::string::npos);
}

TEST_F(ConnFile, AValueSealedUnderAnotherKeyGivesAClearProblem) {
  fs::path ini = dir / kConnectionFileName;
  ::setenv("BJADI_INI_KEY", "kunci-lama", 1);
  writeConnectionFile(ini, {"FILESRV", "", "", "/data"});
  ::setenv("BJADI_INI_KEY", "kunci-baru", 1);
  ConnectionFile f = readConnectionFile(ini);
  EXPECT_EQ(f.status, ConnectionFile::Status::Bad);
  EXPECT_EQ(f.problem, "Host_ID di Penjualan.ini tidak dapat dibuka (kunci beda/file rusak)");

  std::string plain;
  // decipherValue rejects text that is not base64, and also a sealed value with one character in
  // the middle changed.
  EXPECT_FALSE(decipherValue("bukan-base64!!", plain));
  std::string sealed = encipherValue("x");
  sealed[sealed.size() / 2] = sealed[sealed.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(decipherValue(sealed, plain));
}

TEST_F(ConnFile, KeyFileMustBeTheOwnersAlone) {
  fs::path key = dir / "ini.key";
  { std::ofstream(key) << "kunci-dari-file\n"; }
  ::chmod(key.c_str(), 0600);
  // Sealed with no BJADI_INI_KEY set, so the key comes from the file; setting the variable to the
  // file's text then opens the value.
  std::string sealed = encipherValue("FILESRV");
  ::setenv("BJADI_INI_KEY", "kunci-dari-file", 1);
  std::string plain;
  ASSERT_TRUE(decipherValue(sealed, plain));  // the file's text is the passphrase
  EXPECT_EQ(plain, "FILESRV");
  ::unsetenv("BJADI_INI_KEY");

  ::chmod(key.c_str(), 0644);
  // Once the key file is mode 0644 it is refused: iniKey fails with a problem naming the readable
  // file, and encipherValue throws runtime_error instead of sealing.
  unsigned char k[32];
  std::string problem;
  EXPECT_FALSE(iniKey(k, problem));
  EXPECT_NE(problem.find("dapat dibaca pengguna lain"), std::string::npos);
  EXPECT_THROW(encipherValue("x"), std::runtime_error);
}

// Two forked children seal at once while no key file exists; both must exit 0, the key file must
// be owner-only and 45 bytes, and both values must open under it with legacy false.
TEST_F(ConnFile, TheFirstUseMakesAKeyFileOfItsOwn) {
  // Two programs starting at once: one key file, and both seal under it.
  fs::path key = dir / "ini.key";
  std::vector<pid_t> children;
  for (int i = 0; i < 2; ++i) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::ofstream(dir / ("sealed" + std::to_string(i))) << encipherValue("FILESRV");
      // _exit ends the child without running atexit handlers or static destructors, leaving all
      // reporting to the parent.
      _exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  ASSERT_TRUE(fs::exists(key));
  EXPECT_EQ(fs::status(key).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
  EXPECT_EQ(fs::file_size(key), 45u);  // 32 random bytes in base64 and a newline
  for (int i = 0; i < 2; ++i) {
    std::string plain;
    // legacy starts true so the check shows that decipherValue set it to false.
    bool legacy = true;
    ASSERT_TRUE(decipherValue(text(dir / ("sealed" + std::to_string(i))), plain, &legacy));
    EXPECT_EQ(plain, "FILESRV");
    EXPECT_FALSE(legacy);
  }
  // The built-in passphrase does not open it.
  ::setenv("BJADI_INI_KEY", kLegacyIniKey, 1);
  std::string plain;
  EXPECT_FALSE(decipherValue(text(dir / "sealed0"), plain));
}

// Written under kLegacyIniKey and read with no variable set, the file opens with legacyKey true;
// writing the same data again seals it under the key file, so it reads with legacyKey false and no
// longer opens under the legacy passphrase.
TEST_F(ConnFile, AFileSealedUnderTheBuiltInPassphraseOpensAndIsSealedAnewWhenWritten) {
  fs::path ini = dir / kConnectionFileName;
  ::setenv("BJADI_INI_KEY", kLegacyIniKey, 1);  // as an earlier program wrote it
  writeConnectionFile(ini, {"FILESRV", "gudang", "s3cret", "/data"});
  ::unsetenv("BJADI_INI_KEY");
  ConnectionFile old = readConnectionFile(ini);
  ASSERT_EQ(old.status, ConnectionFile::Status::Ok) << old.problem;
  EXPECT_TRUE(old.legacyKey);
  EXPECT_EQ(old.data.password, "s3cret");

  writeConnectionFile(ini, old.data);
  ConnectionFile fresh = readConnectionFile(ini);
  ASSERT_EQ(fresh.status, ConnectionFile::Status::Ok) << fresh.problem;
  EXPECT_FALSE(fresh.legacyKey);
  EXPECT_EQ(fresh.data.password, "s3cret");
  ::setenv("BJADI_INI_KEY", kLegacyIniKey, 1);
  EXPECT_EQ(readConnectionFile(ini).status, ConnectionFile::Status::Bad);
}
