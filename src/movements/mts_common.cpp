/*
 * Shared pieces of the two-step transfer screens. They cover the eight-element line, number
 * picking and lookup in the Invoice headers and the Kartu ledger, and loading a saved outgoing
 * transfer. They also give the grid layout, the save confirmation, the warehouse check, the header
 * box and the building of one side's movement document. LCGETDATA chains pickNumber, the header
 * seek, isRealised and eachLedgerRow. Every lookup key is a form followed by the number padded to
 * the INVOICE field's width.
 */
#include "movements/mts_common.h"

#include "movements/entry_screen.h"
#include "access/rights.h"
#include "base/dates.h"
#include "platform/console/console.h"
#include "base/rights_in_force.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/item_facts.h"
#include "ui/message.h"

namespace bjadi::movements::mts {

using namespace entry;

// Elements in Col order: NO, KODE (10 spaces), NAMA (20 spaces), BOX, PAK, QTY, HARGA, OLDQTY.
Line blankLine(int n) {
  return Line{double(n), std::string(10, ' '), std::string(20, ' '), 0.0, 0.0, 0.0, 0.0, 0.0};
}

// Realised means Kartu has any row under MTSGD + number.
bool isRealised(std::string_view number) {
  dbf::Area& kartu = store::db().select("Kartu");
  return kartu.seek(std::string(IN_FORM) + store::padToField(kartu, "INVOICE", number));
}

// Without a "?" the number is left alone. A pick result that is not a string leaves the text as
// typed, "?" included.
void pickNumber(std::string& number) {
  const size_t q = number.find('?');
  if (q == std::string::npos) return;
  base::Value v = ui::BANTUAN(store::db().select("Invoice"), 8, 10, 20, 70, {"FORM", "INVOICE", "TANGGAL", "GUDANG"},
                            {"Form", "Nomor", "Tanggal", "Gudang"}, 0, 2, std::string(OUT_FORM) + number.substr(0, q));
  if (auto* s = std::get_if<std::string>(&v)) number = *s;
}

void eachLedgerRow(std::string_view form, std::string_view number,
                   const std::function<void(dbf::Area& row, int k)>& row) {
  dbf::Session& db = store::db();
  dbf::Area& kartu = db.select("Kartu");
  const std::string key = std::string(form) + store::padToField(kartu, "INVOICE", number);
  int k = 0;
  // The walk stops at end of file or at the first key that does not begin with form + number.
  for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().rfind(key, 0) == 0; kartu.skip()) {
    row(kartu, k++);
    // Kartu is made the selected area again after each callback, which may select others.
    db.select("Kartu");
  }
}

bool LCGETDATA(std::string& number, bool printing, Header& header, Lines& lines) {
  dbf::Session& db = store::db();
  dbf::Area& heads = db.select("Invoice");
  pickNumber(number);
  number = pad(number, 20);
  lines.clear();
  header.found = false;
  if (base::trim(number).empty()) return true;
  const std::string key = std::string(OUT_FORM) + store::padToField(heads, "INVOICE", number);
  db.select("Invoice");
  if (!heads.seek(key)) {
    number = std::string(20, ' ');  // a new document gets its number when saved
    return true;
  }
  header.found = true;
  header.sender = pad(heads.str("GUDANG"), 4);
  header.receiver = pad(heads.str("SALES"), 4);
  header.date = heads.date("TANGGAL");
  // By this point the header values are loaded but no lines are. A refusal leaves the lines empty
  // and found set.
  if (!printing && isRealised(number) &&
      !access::hasProgramCode(base::codesInForce(), "ACC")) {
    ui::PESAN("sudah realisasi, ndak boleh dikoreksi");
    return false;
  }
  eachLedgerRow(OUT_FORM, number, [&](dbf::Area& kartu, int) {
    Line l = blankLine(int(lines.size()) + 1);
    setAt(l, KODE, pad(kartu.str("KODE"), 10));
    // The name comes from the unpadded ledger code.
    setAt(l, NAMA, itemFacts(kartu.str("KODE")).name);
    setAt(l, BOX, kartu.num("I_BOX"));
    setAt(l, PAK, kartu.num("I_PAK"));
    setAt(l, QTY, kartu.num("KELUAR"));
    setAt(l, HARGA, kartu.num("HARGA"));
    setAt(l, OLDQTY, kartu.num("KELUAR"));
    lines.push_back(std::move(l));
  });
  return true;
}

// Six visible columns; HARGA and OLDQTY stay hidden in each line.
EntryGrid gridSpec() {
  EntryGrid g;
  g.headings = {"No.", "Kode", "Nama", "Box", "Pak", "Quantity"};
  g.pictures = {"99.", "@!", "@!", "999999", "999999", "9,999,999"};
  g.rect = {8, 10, 22, 68};
  g.hint = editHint();
  g.blankLine = blankLine;
  g.editable = [](int col) { return col == KODE || col == BOX || col == PAK || col == QTY; };
  g.codeCol = KODE;
  g.qtyCol = QTY;
  return g;
}

bool confirmSave() {
  int k = ui::PESAN("Yakin Data Akan DISIMPAN (Y/T)");
  return k == key::ENTER || ui::upperKey(k) == 'Y';
}

bool warehousesDiffer(const std::string& sender, const std::string& receiver) {
  if (sender != receiver) return true;
  ui::PESAN("gudang tidak boleh sama");
  return false;
}

void editLines(Lines& lines, const EntryGrid& grid) {
  // The blank entry line is numbered one past the last loaded line.
  lines.push_back(blankLine(int(lines.size()) + 1));
  runGrid(lines, grid);
}

void drawTransferBox(std::string_view title, std::string_view warehouseRow) {
  auto& con = console::screen();
  con.clearScreen();
  ui::ISHADOW(1, 8, 23, 71, con.pick("W+/bg", "W/w"));
  ui::CENTER(2, std::string(title));
  con.say(4, 10, "NOMOR   : ....................");
  con.say(5, 10, "TANGGAL : ..........");
  con.say(6, 10, std::string(warehouseRow));
  con.say(7, 9, std::string(62, '-'));
}

store::MovementDocument transferSide(const SideOf& side, const Lines& lines) {
  store::MovementDocument doc;
  doc.form = std::string(side.form);
  doc.invoice = side.number;
  // Every row of a side gets KTR "MUTASI GUDANG", whatever the lines hold.
  doc.rowFields = {{"TANGGAL", side.date}, {"KDCB", side.kdcb}, {"OP", std::string(side.op)},
                   {"KTR", std::string("MUTASI GUDANG")}, {"CODE_ID", std::string("0")},
                   {"OPERATOR", side.operatorNik}};
  const Date today = base::today();
  for (const auto& l : lines) {
    store::MovementLine ml;
    ml.kode = textAt(l, KODE);
    ml.gudang = side.warehouse;
    (side.outgoing ? ml.keluar : ml.masuk) = numAt(l, QTY);
    ml.fields = {{"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)}, {"HARGA", numAt(l, HARGA)}};
    // AUDIT is given only to newly written rows.
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  return doc;
}

}  // namespace bjadi::movements::mts
