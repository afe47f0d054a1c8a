/*
 * Runs the sign-in box. It opens TRANSAK and KARYAWAN, draws the box, then keeps asking for a NIK
 * until one belongs to an active employee with an operator record. It then shows that operator's
 * fields and checks level and program code before allowing up to three password tries. The screen
 * saved on entry is restored on every failure and on success, while the tables stay open for the
 * caller. An empty TRANSAK first sends the caller through PASS as the first-install administrator.
 */
#include "access/kunci.h"

#include "access/operators.h"
#include "access/passhash.h"
#include "access/rights.h"
#include "base/dates.h"
#include "platform/console/console.h"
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
  // The null entry leaves row 10 unlabelled for the separator line drawn across it above.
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
  // PASS closes every table when it ends, so after the first-install run TRANSAK is opened again
  // with its index.
  if (db.current().recCount() == 0) {
    db.close("TRANSAK");
    PASS(kFirstInstallNik, "9", "\\M");
    if (!store::BUKAFILE("TRANSAK")) return false;
    db.current().attachIndex("Transak");
  }
  if (!store::BUKAFILE("KARYAWAN")) return false;
  db.current().attachIndex("Karyawan");
  return true;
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
    // The NIK field starts as ten blanks, so leaving it blank or pressing Esc abandons the
    // sign-in.
    if (base::trim(nik).empty() || last == key::ESC) return fail();

    dbf::Area& person = db.select("KARYAWAN");
    // A NIK missing from either table, or an employee with an exit date, returns to a fresh box
    // instead of ending the sign-in.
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
    // Lacking the level or the program code ends the sign-in at once instead of asking for another
    // NIK.
    if (!levelMeets(op.level, minimumLevel) || !hasProgramCode(op.codes, code)) {
      ui::PESAN("Anda tidak berhak menjalankan program ini...");
      return fail();
    }
    // Three wrong passwords end the sign-in; an empty entry, which is what Esc gives, ends it at
    // once.
    for (int attempt = 0; attempt < 3; ++attempt) {
      std::string typed = GETPASS(16, 36, kValueColour);
      if (typed.empty()) {
        con.showCursor(true);
        return fail();
      }
      bool ok = passwordMatches(typed, ops.str("PASS"));
      // The typed text is overwritten with zero bytes right after the comparison, before either
      // outcome is acted on.
      typed.assign(typed.size(), '\0');
      if (ok) {
        con.showCursor(true);
        con.restore(saved);
        return op;
      }
      ui::PESAN("Password salah....", "gr+/B");
    }
    con.showCursor(true);
    return fail();
  }
}

}  // namespace bjadi::access
