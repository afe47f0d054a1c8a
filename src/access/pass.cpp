/*
 * Runs operator maintenance on one bordered form. PASS opens KARYAWAN, MASTCOS as "center",
 * TRANSAK and SETUP. It then either loops administerOne over NIKs until Esc or a blank NIK, or
 * lets the caller change only his own password. Entries go through readRights and the password
 * prompts, are confirmed by askSave, hashed and written through the save journal as one append or
 * write step. Saving an operator also clears that NIK's failed-try tally, and on return all tables
 * are closed and the colour and screen restored.
 */
#include <functional>
#include <optional>
#include <string>

#include "access/failed_tries.h"
#include "access/kunci.h"
#include "access/operators.h"
#include "access/passhash.h"
#include "access/rights.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/journalled_save.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::access {
namespace {

constexpr const char* kFormColour = "W+/B";
constexpr const char* kEntryColour = "Gr+/B,Gr+/r";
constexpr int kValueCol = 36;

// The values of one operator as the form edits them, blank at the field
// widths until filled.
struct Form : Operator {
  // The blank strings have the widths the form's fields use: NIK 10, name 20, branch 1, department
  // 6, level 1, program codes 50, warehouse 4.
  Form()
      : Operator{std::string(10, ' '), std::string(20, ' '), " ", std::string(6, ' '), " ", std::string(50, ' '),
                 std::string(4, ' ')} {}
};

using base::pad;

void drawLabels() {
  auto& con = console::screen();
  const char* labels[] = {"NIK           :            Enter = End", "Nama          :", "Id Cabang     :",
                          "Departemen    :", "Level         :", "Kode Prog     :", "Kode Gudang   :",
                          "Password      :"};
  for (int i = 0; i < 8; ++i) con.say(11 + i, 20, labels[i], kFormColour);
}

void drawForm() {
  ui::ISHADOW(8, 16, 20, 62, kFormColour, false, true);
  ui::CENTER(9, "ISI/KOREKSI PASSWORD", kFormColour);
  drawLabels();
}

ui::GetField field(int row, std::string* target, std::string picture, int width) {
  ui::GetField f;
  f.row = row;
  f.col = kValueCol;
  f.target = target;
  f.picture = std::move(picture);
  f.colour = kEntryColour;
  f.width = width;
  return f;
}

// Looks the code up in MASTCOS opened as "center". A blank or unknown code gives an empty name,
// which readRights treats as not found.
std::string deptName(std::string_view code) {
  dbf::Area& center = store::db().select("center");
  if (base::trim(code).empty() || !center.seek(pad(code, 6))) return "";
  return center.str("NAMA");
}

void showValues(const Form& v) {
  auto& con = console::screen();
  const uint8_t a = console::colorAttr(kEntryColour);
  con.write(11, kValueCol, v.nik, a);
  con.write(12, kValueCol, pad(v.name, 25), a);
  con.write(13, kValueCol, v.branch, a);
  // A blank department shows as six blanks. Otherwise it shows the code, a separator and the name,
  // and the next line cuts or pads this to 26 cells.
  std::string dept = base::trim(v.dept).empty() ? std::string(6, ' ') : v.dept + " - " + pad(deptName(v.dept), 25);
  con.write(14, kValueCol, pad(dept, 26), a);
  con.write(15, kValueCol, v.level, a);
  con.write(16, kValueCol, pad(v.codes, 25), a);
  con.write(17, kValueCol, v.warehouse, a);
}

void clearValues() {
  auto& con = console::screen();
  const uint8_t a = console::colorAttr(kFormColour);
  // Blanks the 26 cells from the value column up to the box edge at column 62 on rows 11 to 18.
  for (int r = 11; r <= 18; ++r) con.write(r, kValueCol, std::string(62 - kValueCol, ' '), a);
  drawLabels();  // the hint and the first password label come back
}

// Reads branch, department, level, program codes and warehouse. False on Esc.
bool readRights(Form& v, std::string_view ownLevel) {
  auto& con = console::screen();
  if (ui::GET(field(13, &v.branch, "@!", 1)) == key::ESC) return false;
  ui::GetField dept = field(14, &v.dept, "@!", 6);
  // Runs when the department field is left. A blank code, or one containing '?', opens a lookup on
  // center starting from the text before the '?': for example, "AC?" starts at "AC". The chosen
  // code is then padded to six.
  dept.valid = [&] {
    std::string code = base::trim(v.dept);
    if (code.empty() || code.find('?') != std::string::npos) {
      dbf::Area& center = store::db().select("center");
      std::string start = code.substr(0, code.find('?'));
      base::Value chosen = ui::BANTUAN(center, 10, 20, 18, 60, {"KODE", "NAMA"}, {"Kode Dept", "Nama Departemen"},
                                     0, 1, start, "Gr+/b");
      if (auto* s = std::get_if<std::string>(&chosen)) v.dept = pad(*s, 6);
      code = base::trim(v.dept);
    }
    // A code that is still blank or has no name in center keeps the cursor in the field.
    if (code.empty() || deptName(code).empty()) {
      ui::PESAN("Data tidak ada....");
      return false;
    }
    con.write(14, kValueCol, pad(v.dept + " - " + pad(deptName(v.dept), 25), 26),
              console::colorAttr(kEntryColour));
    return true;
  };
  if (ui::GET(dept) == key::ESC) return false;
  ui::GetField level = field(15, &v.level, "9", 1);
  // Compares the first characters, so a level above the editor's own is refused: an editor at
  // level 5 may assign 0 to 5 but not 6.
  level.valid = [&] { return !ownLevel.empty() && v.level[0] <= ownLevel[0]; };
  if (ui::GET(level) == key::ESC) return false;
  if (ui::GET(field(16, &v.codes, "@S25", 50)) == key::ESC) return false;
  if (ui::GET(field(17, &v.warehouse, "@!", 4)) == key::ESC) return false;
  return true;
}

std::string askPassword(std::string_view label) {
  auto& con = console::screen();
  con.write(18, 20, pad(label, 16) + std::string(11, ' '), console::colorAttr(kFormColour));
  return GETPASS(18, kValueCol, "Gr+/B");
}

// New password and its confirmation until both are equal (and, when
// `nonEmpty`, not empty).
// Esc in either field gives up (nullopt) instead of asking forever.
std::optional<std::string> askNewPassword(const char* firstLabel, const std::function<bool()>& before = {}) {
  // The before callback runs at the top of every round and can end the loop. An empty entry counts
  // as giving up only when the last key was Esc, so Enter on an empty field just repeats the
  // round.
  for (;;) {
    if (before && !before()) return std::nullopt;
    std::string a = askPassword(firstLabel);
    if (a.empty() && console::screen().lastKey() == key::ESC) return std::nullopt;
    std::string b = askPassword("Yakinkan Pass :");
    if (b.empty() && console::screen().lastKey() == key::ESC) return std::nullopt;
    if (a == b && !a.empty()) return a;
    ui::PESAN("Ulangi, Password tidak sama....", "gr+/r");
  }
}

// Saves only on S or s, and never when the message was left with Esc.
bool askSave() { return ui::upperKey(ui::PESAN(" S)impan, B)atal")) == 'S' && console::screen().lastKey() != key::ESC; }

constexpr char kOperatorRole = 'O';  // TRANSAK in the save journal

// An operator record changes through the save journal: a workstation
// stopped half way leaves it for the next one to finish, its key included.
void saveOperatorStep(dbf::Area& ops, store::SaveStep step) {
  // The journal sits in the directory of the TRANSAK file, and the plan hands it the single step
  // to apply as a unit.
  store::saveRecordsJournalledIn(ops.path().parent_path(), kOperatorRole, ops, [&] {
    std::vector<store::SaveStep> steps;
    steps.push_back(std::move(step));
    return steps;
  });
}

void saveOperator(const Form& v, const std::string& stored, bool isNew) {
  dbf::Area& t = store::db().select("TRANSAK");
  store::FieldList fields;
  // Only a new record gets its NIK, written first. An existing record is addressed by its current
  // record number, so TRANSAK must be positioned on it.
  if (isNew) fields.emplace_back("NIK", v.nik);
  for (auto& [name, value] : operatorFields(v, stored)) fields.emplace_back(name, value);
  saveOperatorStep(t, isNew ? store::appendStep(kOperatorRole, 1, std::move(fields))
                            : store::writeStep(kOperatorRole, t.recno(), std::move(fields)));
  // A password the administrator sets frees the operator from the waits
  // that wrong ones earned.
  clearFailedTries(store::db().select("SETUP"), v.nik);
}

Form formOf(const Operator& op) {
  Form f;
  // Pads every field to the form widths, so the GET fields edit full-width strings even when the
  // stored values are shorter.
  static_cast<Operator&>(f) = {pad(op.nik, 10),  pad(op.name, 20),  pad(op.branch, 1),   pad(op.dept, 6),
                               pad(op.level, 1), pad(op.codes, 50), pad(op.warehouse, 4)};
  return f;
}

// One NIK of administrator mode. False when the maintenance ends.
bool administerOne(std::string_view ownNik, std::string_view ownLevel) {
  auto& db = store::db();
  Form v;
  // Esc or a blank NIK ends maintenance; every other path returns true so the next NIK is asked.
  if (ui::GET(field(11, &v.nik, "@!", 10)) == key::ESC || base::trim(v.nik).empty()) return false;
  dbf::Area& person = db.select("KARYAWAN");
  if (!person.seek(v.nik)) {
    ui::PESAN("Karyawan tidak terdaftar...");
    return true;
  }
  v.name = pad(person.str("NAMA"), 20);
  dbf::Area& ops = db.select("TRANSAK");
  const bool exists = ops.seek(v.nik);
  const bool own = base::trim(v.nik) == base::trim(ownNik);
  std::string newPassword;
  bool save = true;
  if (exists) {
    Operator op = currentOperator();
    // Another administrator of equal or higher level is out of reach.
    if (!own && levelMeets(op.level, ownLevel) && hasProgramCode(op.codes, "\\M")) return true;
    v = formOf(op);
    v.name = pad(person.str("NAMA"), 20);
    showValues(v);
    // Any key other than K, H or B leaves save false, so askSave below still prompts but nothing
    // is written.
    switch (ui::upperKey(ui::PESAN(" K)oreksi, H)apus, B)atal"))) {
      case 'H':
        if (!own) {
          // For the administrator's own NIK no step is written, so he cannot delete himself.
          saveOperatorStep(ops, store::writeStep(kOperatorRole, ops.recno(), {}, '*'));
        }
        save = false;
        break;
      case 'K': {
        if (!readRights(v, ownLevel)) return true;
        const std::string stored = ops.str("PASS");
        // For someone else's record this asks nothing. For the own record it demands the stored
        // old password and refuses when none is stored.
        auto checkOld = [&] {
          if (!own) return true;
          std::string old = askPassword("Password Lama :");
          if (base::trim(stored).empty() || !passwordMatches(old, stored)) {
            ui::PESAN("Anda tidak berhak mengubah user tersebut", "Gr+/R");
            return false;
          }
          return true;
        };
        // The own old password is asked once before the first new one. The lambda below skips it
        // in the first round and asks again in each later round after a mismatch, recording a
        // refusal in refused.
        if (own && !checkOld()) return false;
        bool refused = false;
        auto fresh = askNewPassword("Password Baru :", [&, first = true]() mutable {
          if (first) return first = false, true;
          return !(refused = !checkOld());
        });
        if (refused) return false;  // the old password was refused
        if (!fresh) return true;
        newPassword = *fresh;
        break;
      }
      case 'B':
        return true;
      default:
        save = false;
    }
  } else {
    showValues(v);
    if (!readRights(v, ownLevel)) return true;
    auto fresh = askNewPassword("Password      :");
    if (!fresh) return true;
    newPassword = *fresh;
  }
  // The prompt comes first, so it appears even when save is false. An empty hash leaves the record
  // unchanged.
  if (askSave() && save) {
    std::string stored = hashPassword(newPassword);
    if (!stored.empty()) {
      db.select("TRANSAK");
      // Makes TRANSAK current and, for an existing operator, seeks its record again so
      // saveOperator writes to that record number.
      if (exists) ops.seek(v.nik);
      saveOperator(v, stored, !exists);
    }
  }
  clearValues();
  return true;
}

void changeOwnPassword(std::string_view nik) {
  auto& db = store::db();
  dbf::Area& ops = db.select("TRANSAK");
  // A NIK without an operator record leaves silently.
  if (!ops.seek(pad(nik, 10))) return;
  Form v = formOf(currentOperator());
  showValues(v);
  std::string fresh;
  for (;;) {
    std::string old = askPassword("Password Lama :");
    // Esc on the old password ends without saving, and a wrong old password also ends at once
    // instead of asking again.
    if (old.empty() && console::screen().lastKey() == key::ESC) return;
    if (!passwordMatches(old, ops.str("PASS"))) {
      ui::PESAN("Anda tidak berhak mengubah password user tersebut", "Gr+/R");
      return;
    }
    std::string a = askPassword("Password Baru :");
    std::string b = askPassword("Yakinkan Pass :");
    // A mismatch goes back to the top, so the old password is asked again as well.
    if (a == b) {
      fresh = a;
      break;
    }
    ui::PESAN("Ulangi, Password tidak sama....", "gr+/r");
  }
  if (!askSave()) return;
  std::string stored = hashPassword(fresh);
  if (stored.empty()) return;
  // Seeks the record again right before writing, so the step carries its current record number.
  ops.seek(pad(nik, 10));
  // Only PASS is written, so name and rights stay as they are.
  saveOperatorStep(ops, store::writeStep(kOperatorRole, ops.recno(), {{"PASS", stored}}));
}

bool openTables() {
  auto& db = store::db();
  if (!store::BUKAFILE("KARYAWAN")) return false;
  db.current().attachIndex("Karyawan");
  // MASTCOS is opened under the name "center", which deptName and the department lookup select.
  if (!store::BUKAFILE("MASTCOS", false, 5, "center")) return false;
  db.current().attachIndex("Mastcos");
  if (!store::BUKAFILE("TRANSAK")) return false;
  db.current().attachIndex("Transak");
  // SETUP is opened so that saveOperator can clear the failed-try tally.
  if (!store::BUKAFILE("SETUP")) return false;
  db.current().attachIndex("setup");
  return true;
}

}  // namespace

void PASS(std::string_view nik, std::string_view level, std::string_view codes) {
  auto& con = console::screen();
  auto& db = store::db();
  console::Region saved = con.saveScreen();
  std::string colour = con.color();
  if (!openTables()) {
    db.closeAll();
    return;
  }
  con.showCursor(true);
  drawForm();
  if (isAdministrator(codes, level)) {
    // The loop body is empty because administerOne does all the work and returns false to stop.
    while (administerOne(nik, level)) {
    }
  } else {
    changeOwnPassword(nik);
  }
  // Closes every table, including any open before PASS was called; this is why KUNCI opens TRANSAK
  // again after the first-install run.
  db.closeAll();
  con.setColor(colour);
  con.restore(saved);
}

}  // namespace bjadi::access
