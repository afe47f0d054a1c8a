/*
 * Runs the realisation screen that a ReceiptScreen describes. openTables signs the operator in and
 * opens branch P's tables; a DocumentScreen then asks for the number, which CARIMPB loads through
 * spec.load, and for the date. Screen holds the state every callback shares: notes and the grid's
 * lines are kept parallel by index, and the grid's 1-based IDX picks one of each. CHK_ISI writes
 * each accepted cell into both, showLine shows the current item's factors and status, F9 prints
 * the list, and SIMPAN checks every line before passing the notes and the docNumber filled at load
 * to spec.save.
 */
#include "production/receipt_screen.h"

#include "access/guard.h"
#include "base/value.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "entry/warehouse_check.h"
#include "movements/entry_screen.h"
#include "movements/transfer_screen.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "production/realisation_list.h"
#include "production/request_rules.h"
#include "store/access.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

using namespace entry;
using ui::IDX;

// Grid column numbers, 1-based, in the same order as the headings and pictures set in
// runReceiptScreen.
enum Col { NO = 1, PRODUCED = 2, BOX = 3, PAK = 4, PCS = 5, RECEIVED = 6, GUDANG = 7, QTY = 8, RBOX = 9, JOB = 10,
           REMARK = 11 };

struct Screen {
  explicit Screen(const ReceiptScreen& s) : spec(s) {}
  const ReceiptScreen& spec;
  std::string nik, warehousePrefix, codes;
  std::string number = std::string(10, ' ');
  Date noteDate, date;
  std::vector<NoteLine> notes;
  Lines lines;
  DocumentNumber docNumber;
};

// Fractional boxes: the quantity over the item's DOS (pieces per box), e.g. 250 with DOS 100 gives
// 2.5; an item whose DOS is 0 gives 0.
double boxesOf(double quantity, const std::string& code) {
  const double dos = itemFacts(base::trim(code)).dos;
  return dos == 0 ? 0 : quantity / dos;
}

// The values follow the Col order; NO holds n, the 1-based position that lineLocked turns back
// into an index into notes.
Line gridLine(const NoteLine& l, int n) {
  return Line{double(n),          l.produced,         l.boxes, l.packs, l.pieces,
              l.received,         l.warehouse,        l.quantity, boxesOf(l.quantity, l.received),
              l.job,              l.remark};
}

// A plain substring test, so a code counts wherever it appears in the operator's codes.
bool holds(const std::string& codes, std::string_view what) { return codes.find(what) != std::string::npos; }

void TAM(const Screen& s) {
  movements::drawEntryFrame(5, 2, s.spec.title, 3, 7,
                            {std::string(45, ' ') + "Tg. Form :",
                             "Kode Form : .....    No. Form : ..........   Tg. Real : ........"});
  auto& con = console::screen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  con.say(19, 1, std::string(78, '\xC4'), colour);
  con.say(21, 2, "Nama Barang : ", colour);
  if (s.spec.showStockLeft) con.say(22, 2, "Sisa Stock  : ", colour);
  con.say(4, 19, base::pad(s.spec.kindShown, 5), colour);
}

// CARIMPB: the lines of the number typed.
bool CARIMPB(Screen& s) {
  // Both vectors are cleared first, so a refused number leaves an empty grid.
  s.lines.clear();
  s.notes.clear();
  // load may rewrite the number, e.g. after a "?" pick, so it works on a copy that is then
  // re-padded to 10 characters.
  std::string typed = s.number;
  const bool ok = s.spec.load(typed, s.notes, s.date, s.docNumber);
  s.number = base::pad(base::trim(typed), 10);
  if (!ok) return false;
  // A blank number is accepted here so that screen.leave, which tests for a blank number, can end
  // the screen.
  if (base::trim(s.number).empty()) return true;  // the screen ends
  s.noteDate = s.notes.empty() ? Date{} : s.notes.front().noteDate;
  for (size_t i = 0; i < s.notes.size(); ++i) s.lines.push_back(gridLine(s.notes[i], int(i) + 1));
  ui::CETAK(3, 63, s.noteDate, std::string(console::screen().pick("W+/bg", "W/w")));
  return true;
}

void showLine(const Screen& s) {
  // With no lines, or IDX outside them, nothing is shown.
  if (IDX < 1 || size_t(IDX) > s.notes.size()) return;
  auto& con = console::screen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  const NoteLine& note = s.notes[size_t(IDX - 1)];
  const std::string code = base::trim(textAt(s.lines[size_t(IDX - 1)], RECEIVED));
  const ItemFacts item = itemFacts(code);
  con.say(21, 16, base::pad(item.name, 30), colour);
  ui::CETAK(20, 50, "1 Box = ", colour);
  ui::CETAK(20, 58, item.dos, colour, "9999", true);
  con.say(20, 63, "Pcs", colour);
  ui::CETAK(21, 50, "1 Box = ", colour);
  // Packs per box is DOS over PAK, e.g. DOS 100 and PAK 10 give 10; an item with PAK 0 shows 0.
  ui::CETAK(21, 58, item.pak == 0 ? 0.0 : item.dos / item.pak, colour, "9999", true);
  con.say(21, 63, "Pak", colour);
  ui::CETAK(22, 50, "1 Pak = ", colour);
  ui::CETAK(22, 58, item.pak, colour, "9999", true);
  con.say(22, 63, "Pcs", colour);
  if (s.spec.showStockLeft) ui::CETAK(22, 15, stockOf(note.warehouse, code), colour, "9,999,999", true);
  std::string status = base::pad(note.status(), 30);
  // Only operators without the unlock code see the suffix, the same test that lineLocked uses.
  if (!holds(s.codes, s.spec.unlockCode)) status += note.realised ? " Read Only " : " Read Write";
  con.say(20, 2, base::pad(status, 46), colour);
}

// Checks an edited cell of grid row IDX; returning false keeps the cell open, and each accepted
// value is stored in the note and in the grid line.
bool CHK_ISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  NoteLine& note = s.notes[size_t(IDX - 1)];
  if (col == RECEIVED) {
    std::string code = std::get<std::string>(value);
    // A "?" opens the MASTBRJ pick list, started from the text before it; a pick that returns no
    // string leaves the code blank, which the next check refuses.
    if (const size_t q = code.find('?'); q != std::string::npos) {
      const std::vector<ui::BantuanColumn> columns(s.spec.pickFields.begin(), s.spec.pickFields.end());
      base::Value v = ui::BANTUAN(store::db().select("MASTBRJ"), 9, 10, 20, 70, columns, s.spec.pickHeadings, 0, 1,
                                  code.substr(0, q));
      code = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    }
    code = base::pad(base::trim(code), 10);
    value = code;
    if (base::trim(code).empty()) {
      ui::PESAN("Kode Barang harus diisi");
      return false;
    }
    if (!itemFacts(base::trim(code)).found) {
      ui::PESAN("Kode Barang " + base::trim(code) + " tidak ada");
      return false;
    }
    note.received = code;
    setAt(line, RECEIVED, code);
  } else if (col == GUDANG) {
    // The warehouse is padded to 4 characters and must pass checkWarehouse against the operator's
    // warehouse prefix.
    const std::string wh = base::pad(base::trim(std::get<std::string>(value)), 4);
    value = wh;
    if (!checkWarehouse(wh, s.warehousePrefix)) return false;
    note.warehouse = wh;
    setAt(line, GUDANG, wh);
  } else if (col == QTY) {
    if (!movements::notNegative(value)) return false;
    note.quantity = std::get<double>(value);
    setAt(line, QTY, note.quantity);
  } else if (col == JOB) {
    // Job and remark are only padded to their widths; nothing checks them.
    note.job = base::pad(std::get<std::string>(value), 10);
  } else if (col == REMARK) {
    note.remark = base::pad(std::get<std::string>(value), 20);
  }
  // The received boxes are recomputed after every accepted edit, because both the quantity and the
  // received code change them.
  setAt(line, RBOX, boxesOf(note.quantity, note.received));
  return true;
}

bool SIMPAN(Screen& s) {
  if (ui::upperKey(ui::PESAN("Yakin data akan disimpan (Y/T)")) != 'Y') return false;
  bool any = false;
  for (size_t i = 0; i < s.notes.size(); ++i) {
    const NoteLine& note = s.notes[i];
    // The first refused line stops the save, and the message gives its 1-based line number.
    if (const std::string why = lineRefusal(note); !why.empty()) {
      ui::PESAN(why + " (baris " + std::to_string(i + 1) + ")", "gr+/r");
      return false;
    }
    // A realised line whose quantity is now 0 still counts, so that saving it lets the replay
    // remove its earlier row.
    any = any || note.quantity != 0 || note.realised;
  }
  if (!any) {
    ui::PESAN("Tidak ada barang yang disimpan", "gr+/r");
    return false;
  }
  if (s.date.empty()) {
    ui::PESAN("Tanggal realisasi harus diisi", "gr+/r");
    return false;
  }
  return s.docNumber.after(
      s.spec.save(base::trim(s.number), s.date, s.notes, s.nik, s.docNumber, movements::refusalHooks()));
}

// KUNCI ("G", "3") and the tables of branch P.
bool openTables(Screen& s) {
  // Every call signs in again; a refusal or a missing sign-in ends the screen.
  access::Clearance c = access::SCREENGUARD("G", "3", access::GuardMode::AlwaysSignIn);
  if (!c.allowed || !c.signedIn) return false;
  if (base::trim(c.signedIn->branch).empty()) {
    ui::PESAN("Program ini hanya untuk pusat");
    return false;
  }
  s.nik = c.signedIn->nik;
  s.warehousePrefix = base::trim(c.signedIn->warehouse);
  s.codes = c.signedIn->codes;
  // Branch P's document tables are opened first, then the spec's own, which are optional.
  if (!openDocumentTables('P')) return false;
  return !s.spec.openTables || s.spec.openTables();
}

}  // namespace

void runReceiptScreen(const ReceiptScreen& spec) {
  Screen s(spec);
  // closeTables also runs when opening stopped partway.
  if (!openTables(s)) {
    closeTables();
    return;
  }
  DocumentScreen screen;
  EntryGrid& grid = screen.grid;
  grid.headings = {" No", "Kode;Barang", "     Box", "     Pak", "     Pcs", "Kode;Terima", "Gdng", "Terima",
                   "     Box", "No. Job", "Keterangan"};
  grid.pictures = {"99", "@!", "99999.99", "99999.99", "99999.99", "@!", "@!", "9999999", "99999.99", "@!", "@!"};
  grid.rect = {7, 1, 18, 78};
  grid.colours = "w+/n,Gr+/r,b/n,b/n,b/n,b/n,r/w,gr+/b";
  grid.hint.keys = {"Esc", " F9", " F10"};
  grid.hint.captions = {") Batal,", ") Cetak", ") Simpan"};
  grid.freeze = 6;
  grid.codeCol = RECEIVED;
  grid.qtyCol = QTY;
  grid.wrapCol = REMARK;
  grid.fixedLines = true;
  grid.escAsks = false;
  // Only the warehouse-side columns can be edited; the production columns are shown as read.
  grid.editable = [](int col) { return col == RECEIVED || col == GUDANG || col == QTY || col == JOB || col == REMARK; };
  grid.complete = [](const Line&) { return true; };
  // Realised lines are locked unless the operator's codes hold the unlock code; a NO that falls
  // outside notes is never locked.
  grid.lineLocked = [&](const Line& line) {
    const size_t i = size_t(numAt(line, NO)) - 1;
    return i < s.notes.size() && s.notes[i].realised && !holds(s.codes, spec.unlockCode);
  };
  bindScreen(screen, s, CHK_ISI, showLine, SIMPAN);
  // F9 prints the list over a saved screen region and restores it; other keys return false to the
  // grid.
  grid.extraKey = [&](int k) {
    if (k != key::F9) return false;
    const console::Region saved = console::screen().saveScreen();
    CETAKHP(spec.kindShown, s.number, s.date, s.notes, spec.listTitle);
    console::screen().restore(saved);
    return true;
  };
  const std::string colour = movements::fieldColour();
  screen.frame = [&] { TAM(s); };
  // Each new note starts with a blank 10-character number and the spec's default date.
  screen.fresh = [&] {
    s.number = std::string(10, ' ');
    s.date = spec.defaultDate();
    s.notes.clear();
    s.lines.clear();
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {4, 39, &s.number, "@!", colour, [&] { return CARIMPB(s); }, {}, 10},
        {4, 63, &s.date, "", colour, [&] { return !s.date.empty(); }, [&] { return holds(s.codes, "\\EDP"); }, 0}};
  };
  screen.leave = [&] { return base::trim(s.number).empty(); };
  screen.beforeGrid = [] {};
  runDocumentScreen(screen);
}

}  // namespace bjadi::production
