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
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "base/value.h"
#include "../shell/demo_suite.h"

namespace fs = std::filesystem;
using namespace bjadi;

namespace {

class SignIn : public DemoSuite {
 protected:
  void SetUp() override {
    DemoSuite::SetUp();
    script = log.get();
  }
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
  // Unknown NIK, a person who has left, a person without an operator record,
  // then an empty NIK ends the box.
  type("9999\r 4001\r 5002\r \r");
  EXPECT_FALSE(signIn("M", "1"));
  EXPECT_EQ(script->pending(), 0u);  // each refusal waited for its key
  int unknown = log->find("Karyawan tidak terdaftar....");
  int left = log->find("Karyawan tidak aktif sejak 31-10-2026", unknown);
  ASSERT_GE(unknown, 0);
  ASSERT_GT(left, unknown);
  EXPECT_GT(log->find("Karyawan tidak terdaftar....", left), left);  // 5002: no TRANSAK record
}

TEST_F(SignIn, LevelTooLowOrMissingCodeFails) {
  const char* refused = "Anda tidak berhak menjalankan program ini...";
  type("2002\r ");  // level 2 asked for 3
  EXPECT_FALSE(signIn("M", "3"));
  EXPECT_TRUE(log->saw(refused));
  log->forget();
  type("2002\r ");  // codes "ML" hold no "G"
  EXPECT_FALSE(signIn("G", "1"));
  EXPECT_TRUE(log->saw(refused));
  type("2001\r ");  // level "4" does not meet "5"
  EXPECT_FALSE(signIn("M", "5"));
  type("2001\rrahasia1\r");  // codes "MGrL": "r" is granted by substring
  EXPECT_TRUE(signIn("r", "4"));
  log->forget();
  type("1001\rrahasia1\r");  // a code found inside a longer run of codes
  EXPECT_TRUE(signIn("EDP", "3"));
  EXPECT_FALSE(log->saw(refused));
}

TEST_F(SignIn, ThreeWrongPasswordsFail) {
  type("1001\rsalah1\r salah2\r salah3\r ");
  EXPECT_FALSE(signIn("M", "1"));
  EXPECT_EQ(script->pending(), 0u);
  EXPECT_EQ(log->times("Password salah...."), 3);  // and no other message after the third
}

TEST_F(SignIn, AFullPasswordFieldWaitsForEnter) {
  // An eleventh character is refused with a tone; the next key is not a new try.
  type("1234567890X\r");
  EXPECT_EQ(access::GETPASS(16, 36, "6+/5"), "1234567890");
  EXPECT_EQ(script->pending(), 0u);
  EXPECT_EQ(script->tones().size(), 1u);
}

TEST_F(SignIn, GuardChecksTheProgramWideRights) {
  auto& s = base::state();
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

namespace {

// An installation whose TRANSAK table is made anew for every test: empty,
// or holding only one deleted record.
class FirstInstallation : public SignIn {
 protected:
  void emptyOperators(bool withDeletedRecord) {
    store::createCatalogueTable(root() / "data", *store::findTable("TRANSAK"));
    if (!withDeletedRecord) return;
    ASSERT_TRUE(store::BUKAFILE("TRANSAK"));
    ASSERT_TRUE(store::APP_REC());
    store::db().current().replace("NIK", "2001");
    store::db().current().markDeleted();
    store::db().current().unlock();
    store::db().closeAll();
  }
};

}  // namespace

TEST_F(FirstInstallation, AnEmptyOperatorTableOpensMaintenanceBeforeTheSignIn) {
  struct Case {
    const char* what;
    bool deletedRecord;
    std::string keys;
    bool maintenance;           // the operator form came first
    const char* signedInNik;    // nullptr: the sign-in gave nothing
  };
  const Case cases[] = {
      // The person setting up creates operator 5001 (branch blank, GDG,
      // level 3, codes MGL, warehouse GD03), ends the form with an empty
      // NIK, and signs in as that operator.
      {"empty table", false, "5001\r GDG\r3MGL\rGD03baru123\rbaru123\rS\r5001\rbaru123\r", true, "5001"},
      // Leaving the form at once: the sign-in box asks over the still empty
      // table, which knows nobody.
      {"form left at once", false, "\x1b" "1001\r \r", true, nullptr},
      // A deleted record counts: no maintenance, the sign-in box only.
      {"only a deleted record", true, "2001\r \r", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    emptyOperators(c.deletedRecord);
    type(c.keys);
    auto op = signIn("M", "1");
    EXPECT_EQ(script->pending(), 0u) << console::screen().text();
    const int form = log->find("ISI/KOREKSI PASSWORD");
    const int box = log->find("OPERATOR YANG DIIJINKAN");
    ASSERT_GE(box, 0);
    EXPECT_EQ(form >= 0, c.maintenance);
    if (c.maintenance) {
      EXPECT_LT(form, box);
    }
    if (c.signedInNik) {
      ASSERT_TRUE(op);
      EXPECT_EQ(base::trim(op->nik), c.signedInNik);
      EXPECT_EQ(op->level, "3");
      EXPECT_EQ(op->warehouse, "GD03");
    } else {
      EXPECT_FALSE(op);
      EXPECT_TRUE(log->saw("Karyawan tidak terdaftar...."));
    }
  }
}
