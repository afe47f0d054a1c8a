// Sign-in and operator maintenance on the headless console over the real
// tables of a demo installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "access/guard.h"
#include "access/kunci.h"
#include "access/operators.h"
#include "access/passhash.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "shell/runstate.h"
#include "store/access.h"

namespace fs = std::filesystem;
using namespace bjadi;

namespace {

class SignIn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* build = std::getenv("BJADI_BUILD_DIR");
    root() = fs::temp_directory_path() / ("bjadi-signin-" + std::to_string(::getpid()));
    fs::remove_all(root());
    fs::create_directories(root());
    std::string cmd = "cd " + root().string() + " && BJADI_TODAY=2026-12-10 " + (build ? build : ".") +
                      std::string("/bjadi-admin demo data --password rahasia1 >/dev/null");
    ASSERT_EQ(std::system(cmd.c_str()), 0);
  }
  static void TearDownTestSuite() { fs::remove_all(root()); }
  static fs::path& root() {
    static fs::path r;
    return r;
  }
  void SetUp() override {
    script = &console::useHeadless();
    store::db().closeAll();
    store::db().setStartDirectory(root());
    store::db().setSearchPath({root() / "data"});
  }
  void TearDown() override { store::db().closeAll(); }
  void type(const std::string& text) { script->typeText(text); }
  std::optional<access::Operator> signIn(const std::string& code, const std::string& level) {
    auto op = access::KUNCI(code, level);
    store::db().closeAll();
    return op;
  }
  console::Headless* script = nullptr;
};

}  // namespace

TEST_F(SignIn, TheRightPasswordSignsIn) {
  type("1001\rrahasia1\r");
  auto op = signIn("M", "1");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->name.substr(0, 13), "ADMINISTRATOR");
  EXPECT_EQ(op->level, "9");
}

TEST_F(SignIn, RefusalsTellWhyAndAskAgain) {
  // Unknown NIK, then a person who has left, then an empty NIK ends the box.
  type("9999\r x4001\r x\r");
  EXPECT_FALSE(signIn("M", "1"));
  EXPECT_EQ(script->pending(), 0u);  // each refusal waited for its key
}

TEST_F(SignIn, LevelTooLowOrMissingCodeFails) {
  type("2002\r ");  // level 2 asked for 3
  EXPECT_FALSE(signIn("M", "3"));
  type("2002\r ");  // codes "ML" hold no "G"
  EXPECT_FALSE(signIn("G", "1"));
  type("2001\rrahasia1\r");  // codes "MGrL": "r" is granted by substring
  EXPECT_TRUE(signIn("r", "4"));
}

TEST_F(SignIn, ThreeWrongPasswordsFail) {
  type("1001\rsalah1\r salah2\r salah3\r ");
  EXPECT_FALSE(signIn("M", "1"));
  EXPECT_EQ(script->pending(), 0u);
}

TEST_F(SignIn, TenCharactersEndThePasswordReader) {
  type("1234567890X");
  EXPECT_EQ(access::GETPASS(16, 36, "6+/5"), "1234567890");
  EXPECT_EQ(script->pending(), 1u);
  script->type(key::ESC);
}

TEST_F(SignIn, GuardChecksTheProgramWideRights) {
  auto& s = shell::state();
  s.PERWAKILAN = " ";
  s.PROGKODE = "MGrL";
  s.STLEVEL = "4";
  EXPECT_TRUE(access::SCREENGUARD("G", "3").allowed);
  script->type(' ');
  EXPECT_FALSE(access::SCREENGUARD("\\COST", "7").allowed);
}

TEST_F(SignIn, AdministratorCreatesAnOperator) {
  // NIK 5001 has no operator record: branch, department, level, codes,
  // warehouse (a full field moves on by itself), password twice, then
  // S)impan; an empty NIK ends.
  type("5001\r");
  type(" GDG\r3MGL\rGD03");
  type("baru123\rbaru123\rS");
  type("\r");
  access::PASS("1001", "9", "\\M");
  EXPECT_EQ(script->pending(), 0u) << console::screen().text();
  type("5001\rbaru123\r");
  auto op = signIn("G", "3");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->warehouse, "GD03");
}
