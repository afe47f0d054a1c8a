// Operator maintenance on the headless console over the real tables of a
// demo installation: administrator mode and own-password mode, checked by
// signing in afterwards.
#include <gtest/gtest.h>

#include <filesystem>

#include "access/kunci.h"
#include "access/operators.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "../shell/demo_suite.h"

namespace fs = std::filesystem;
using namespace bjadi;

namespace {

constexpr const char* kAdminCodes = "\\M\\MOC\\COST\\ACCMGrLIPREDP";

// Every test works on other operators of the one installation, so the
// order of the tests does not matter.
class Maintenance : public DemoSuite {
 protected:
  // Runs the maintenance with the keys typed so far; all must be used.
  void pass(const std::string& nik, const std::string& level, const std::string& codes) {
    access::PASS(nik, level, codes);
    EXPECT_EQ(log->pending(), 0u) << console::screen().text();
    EXPECT_TRUE(store::db().aliases().empty());
  }
  std::optional<access::Operator> signIn(const std::string& nik, const std::string& password,
                                         const std::string& code = "M", const std::string& level = "1") {
    log->typeText(nik + "\r" + password + "\r");
    auto op = access::KUNCI(code, level);  // a refusal ends on the script's final Esc
    store::db().closeAll();
    return op;
  }
};

}  // namespace

TEST_F(Maintenance, AdministratorCorrectsAnOperator) {
  type("2001\rK");
  type("\r");                   // branch kept
  type("ZZZ\r ");               // unknown department: message, the field again
  type("\x01" "GDG\r");         // Home, then a valid one
  type("3");                    // level (a full field moves on)
  type("MGrLI\r");              // program codes
  type("\r");                   // warehouse kept
  type("baru2001\rbeda\r ");    // confirmation differs: asked again
  type("baru2001\rbaru2001\rS");
  type("\r");                   // an empty NIK ends
  pass("1001", "9", kAdminCodes);
  EXPECT_TRUE(log->saw("Data tidak ada...."));
  EXPECT_TRUE(log->saw("Ulangi, Password tidak sama...."));
  EXPECT_FALSE(signIn("2001", "rahasia1"));
  auto op = signIn("2001", "baru2001", "I", "3");
  ASSERT_TRUE(op);
  EXPECT_EQ(op->level, "3");
  EXPECT_EQ(op->warehouse, "GD0 ");
}

TEST_F(Maintenance, DeletingAnOperatorButNeverOneself) {
  type("2002\rHS");  // delete; the save question that follows writes nothing
  type("1001\rHS");  // the administrator's own record stays
  type("\r");
  pass("1001", "9", kAdminCodes);
  log->forget();
  EXPECT_FALSE(signIn("2002", "rahasia1"));
  EXPECT_TRUE(log->saw("Karyawan tidak terdaftar...."));
  EXPECT_TRUE(signIn("1001", "rahasia1"));
}

TEST_F(Maintenance, AnotherAdministratorOfEqualLevelIsOutOfReach) {
  // 5001 becomes an administrator of level 9 ...
  type("5001\r EDP\r9\\M\r\radm5001\radm5001\rS");
  type("5001\r");  // ... and cannot be opened again: back to the NIK at once
  type("\r");
  pass("1001", "9", kAdminCodes);
  EXPECT_EQ(log->times(" K)oreksi, H)apus, B)atal"), 0);
  EXPECT_TRUE(signIn("5001", "adm5001"));
}

TEST_F(Maintenance, AdministratorMustGiveHisOldPasswordToChangeHisOwnRecord) {
  // Own record in administrator mode: the old password comes first; a wrong
  // one ends the maintenance.
  const std::string keep = "\r\r\r\r\r";  // branch, department, level, codes, warehouse
  type("1001\rK" + keep + "salah\r ");
  pass("1001", "9", kAdminCodes);
  EXPECT_TRUE(log->saw("Anda tidak berhak mengubah user tersebut"));
  type("1001\rK" + keep + "rahasia1\rbaru1001\rbaru1001\rS\r");
  pass("1001", "9", kAdminCodes);
  EXPECT_TRUE(signIn("1001", "baru1001"));
}

TEST_F(Maintenance, OwnPasswordMode) {
  // A wrong old password ends the screen.
  type("salah\r ");
  pass("3001", "4", "MGrL");
  EXPECT_TRUE(log->saw("Anda tidak berhak mengubah password user tersebut"));
  // Different new passwords start again at the old one; an empty new
  // password, confirmed, is accepted by the form but not saved.
  type("rahasia1\ra1\rb1\r ");
  type("rahasia1\r\r\rS");
  pass("3001", "4", "MGrL");
  EXPECT_TRUE(log->saw("Ulangi, Password tidak sama...."));
  EXPECT_TRUE(signIn("3001", "rahasia1"));
  // A real change.
  type("rahasia1\rbaru3001\rbaru3001\rS");
  pass("3001", "4", "MGrL");
  EXPECT_TRUE(signIn("3001", "baru3001"));
}

TEST_F(Maintenance, ATenCharacterPasswordIsEndedWithEnter) {
  type("5002\r GDG\r2ML\r\rabcdefghij\rabcdefghij\rS\r");
  pass("1001", "9", kAdminCodes);
  log->typeText("5002\rabcdefghij\r");
  auto op = access::KUNCI("M", "1");
  store::db().closeAll();
  ASSERT_TRUE(op);
  EXPECT_EQ(log->pending(), 0u);
}
