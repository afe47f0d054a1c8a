#include "access/kunci.h"

#include <chrono>

#include "access/failed_tries.h"
#include "access/operators.h"
#include "access/passhash.h"
#include "access/rights.h"
#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::access {
namespace {

constexpr const char* kBoxColour = "w+/5";
constexpr const char* kValueColour = "6+/5";

void drawSignInBox(std::string_view code, std::string_view level) {
  auto& con = console::screen();
  ui::ISHADOW(6, 18, 17, 61, kBoxColour, true);
  ui::CENTER(7, "OPERATOR YANG DIIJINKAN", kBoxColour);
  con.write(10, 19, std::string(42, '\xC4'), console::colorAttr(kBoxColour));
  const char* labels[] = {"Kode Program  :", "Minimal Level :", nullptr,
                          "NIK           :            Enter = End",
                          "Nama          :", "Kode Cabang   :", "Departemen    :", "Level         :",
                          "Password      :"};
  for (int i = 0; i < 9; ++i)
    if (labels[i]) con.say(8 + i, 20, labels[i], kBoxColour);
  con.say(8, 36, code, kValueColour);
  con.say(9, 36, level, kValueColour);
}

// The TRANSAK area, opened shared with its index; the first installation
// (a table without any record) first runs operator maintenance.
bool openOperators() {
  auto& db = store::db();
  if (!store::BUKAFILE("TRANSAK")) return false;
  db.current().attachIndex("Transak");
  if (db.current().recCount() == 0) {
    db.close("TRANSAK");
    PASS(kFirstInstallNik, "9", "\\M");
    if (!store::BUKAFILE("TRANSAK")) return false;
    db.current().attachIndex("Transak");
  }
  if (!store::BUKAFILE("KARYAWAN")) return false;
  db.current().attachIndex("Karyawan");
  if (!store::BUKAFILE("SETUP")) return false;  // the tally of wrong passwords
  db.current().attachIndex("setup");
  return true;
}

// After enough wrong passwords of this operator (on any workstation, before
// any restart) the next try waits; the wait shows on row 24 counting down.
// False when the operator gives up with Esc.
bool waitForNextTry(std::string_view nik) {
  auto& con = console::screen();
  dbf::Area& setup = store::db().select("SETUP");
  const FailedTries tries = failedTries(setup, nik);
  const console::Region line = con.save(console::MESSAGE_ROW, 0, console::MESSAGE_ROW, console::COLS - 1);
  bool go = true;
  for (long long left; (left = secondsLeft(tries.count, tries.last, secondsNow())) > 0;) {
    ui::WARNING("Password salah " + std::to_string(tries.count) + " kali, tunggu " + std::to_string(left) +
                    " detik (Esc = batal)",
                "gr+/B");
    if (con.waitKey(1) == key::ESC) {
      go = false;
      break;
    }
  }
  con.restore(line);
  return go;
}

// A sign-in box that refused closes; what the person is still typing (the
// password) was meant for it, not for the screen underneath: keys are
// dropped until the keyboard has been quiet for a moment (at most a few
// seconds). A script's keys stay.
void forgetTyping() {
  auto& con = console::screen();
  if (!console::typedByPerson(con)) return;
  con.dropTypeahead();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < end && con.waitKey(0.6) != key::NONE) {
  }
}

}  // namespace

Operator currentOperator() { return readOperator(store::db().select("TRANSAK")); }

std::optional<Operator> KUNCI(std::string_view code, std::string_view minimumLevel) {
  auto& con = console::screen();
  auto& db = store::db();
  console::Region saved = con.saveScreen();
  if (!openOperators()) {
    db.closeAll();
    return std::nullopt;
  }
  auto fail = [&] {
    con.restore(saved);
    return std::optional<Operator>{};
  };
  for (;;) {
    drawSignInBox(code, minimumLevel);
    std::string nik(10, ' ');
    ui::GetField f;
    f.row = 11;
    f.col = 36;
    f.target = &nik;
    f.picture = "@!";
    f.colour = "6+/5,n/w";
    f.width = 10;
    int last = ui::GET(f);
    if (base::trim(nik).empty() || last == key::ESC) return fail();

    dbf::Area& person = db.select("KARYAWAN");
    if (!person.seek(nik)) {
      ui::PESAN("Karyawan tidak terdaftar....");
      continue;
    }
    if (Date out = person.date("TG_OUT"); !out.empty()) {
      ui::PESAN("Karyawan tidak aktif sejak " + base::DTOC(out));
      continue;
    }
    dbf::Area& ops = db.select("TRANSAK");
    if (!ops.seek(nik)) {
      ui::PESAN("Karyawan tidak terdaftar....");
      continue;
    }
    Operator op = currentOperator();
    con.say(12, 36, op.name, kValueColour);
    con.say(13, 36, op.branch, kValueColour);
    con.say(14, 36, op.dept, kValueColour);
    con.say(15, 36, op.level, kValueColour);
    if (!levelMeets(op.level, minimumLevel) || !hasProgramCode(op.codes, code)) {
      ui::PESAN("Anda tidak berhak menjalankan program ini...");
      forgetTyping();
      return fail();
    }
    dbf::Area& setup = db.select("SETUP");
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!waitForNextTry(nik)) {
        con.showCursor(true);
        forgetTyping();
        return fail();
      }
      std::string typed = GETPASS(16, 36, kValueColour);
      if (typed.empty()) {
        con.showCursor(true);
        return fail();
      }
      bool ok = passwordMatches(typed, ops.str("PASS"));
      typed.assign(typed.size(), '\0');
      if (ok) {
        clearFailedTries(setup, nik);
        db.select("TRANSAK");  // the caller reads the operator's record
        con.showCursor(true);
        con.restore(saved);
        return op;
      }
      noteFailedTry(setup, nik, secondsNow());
      ui::PESAN("Password salah....", "gr+/B");
    }
    con.showCursor(true);
    forgetTyping();
    return fail();
  }
}

}  // namespace bjadi::access
