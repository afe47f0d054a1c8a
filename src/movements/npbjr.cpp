// "Nota penyerahan barang rusak": the damaged-goods note. Saving takes the
// handed-over quantities (C_QTY) out of the warehouse in the tables of
// branch P; production's confirmation later fills KELUAR (RNPBJR).
#include "entry/datecheck.h"
#include "base/dates.h"
#include "access/rights.h"
#include "movements/entry_screen.h"
#include "movements/damaged_goods.h"
#include "movements/mts_common.h"
#include "movements/npbjr_common.h"
#include "movements/transfer_screen.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "ui/draw.h"
#include "entry/entry_grid.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/stock_rules.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace npbjr {

using namespace entry;
using ui::IDX;

namespace {

// State of the note being edited, captured by reference in the grid's CHKISI, SISASTOCK and SAVING
// callbacks.
struct Screen {
  WorkingSet ws;
  Header header;
  Lines lines;
};

// Pairs each line's code with its QTY and OLDQTY for the stock calculations.
std::vector<LineStock> stockOf(const Lines& lines) { return lineStock(lines, KODE, QTY, OLDQTY); }

void TP() {
  drawEntryFrame(7, 2, "NOTA PENYERAHAN BARANG JADI RUSAK", 3, 2,
                 {" FORM    : PRODR                             GUDANG : ....",
                  " NOMOR   : ..........                    KETERANGAN : ....................",
                  " TANGGAL : ..........                                 ....................",
                  "                                         Sisa Stock :"});
}

// The remaining stock appears at row 6, column 56, only when remainingOfCurrent returns a value.
void SISASTOCK(Screen& s) {
  if (const std::optional<double> rest = remainingOfCurrent(s.header.warehouse, stockOf(s.lines)))
    ui::CETAK(6, 56, *rest, console::screen().pick("W+/bg", "W/w"), "9,999,999", true);
}

bool CHKISI(Screen& s, base::Value& value, int col) {
  // IDX is the 1-based grid row being edited.
  Line& line = s.lines[size_t(IDX - 1)];
  const std::string& wh = s.header.warehouse;
  if (col == KODE) {
    // The typed code goes through pickFromBalances for this warehouse, and the result is padded to
    // 10 characters.
    const std::string code = pad(pickFromBalances(std::get<std::string>(value), wh, 9, 20), 10);
    value = code;
    if (base::trim(code).empty()) return true;  // leaving the code empty saves
    // A code that is not registered in the warehouse is refused.
    if (!registeredIn(wh, code)) return false;
    // Name and price are reloaded only when the code changes, so an unchanged code keeps its
    // current price; a new price comes from harga4.
    if (!sameCode(code, textAt(line, KODE))) {
      ItemFacts item = itemFacts(code);
      setAt(line, NAMA, item.name);
      setAt(line, HARGA, item.harga4);
    }
    setAt(line, KODE, code);
    return true;
  }
  // Negative values are refused in every column other than the code.
  if (!notNegative(value)) return false;
  if (col == BOX || col == PAK || col == PCS) {
    const double v = std::get<double>(value);
    setAt(line, col, v);
    // QTY is recomputed from box, pack and pieces only when the entered value is nonzero; entering
    // zero leaves QTY as it was.
    if (v != 0) {
      ItemFacts item = itemFacts(textAt(line, KODE));
      setAt(line, QTY, piecesOf(numAt(line, BOX), numAt(line, PAK), numAt(line, PCS), item.dos, item.pak));
    }
  } else if (col == QTY) {
    setAt(line, QTY, std::get<double>(value));
  }
  const std::string code = textAt(line, KODE);
  // The available quantity comes from the Stock balance of this warehouse and code, together with
  // the quantities of all lines and the current row's index.
  const double avail =
      availableFor(balanceOf(store::db().select("Stock"), wh, code), stockOf(s.lines), size_t(IDX - 1), true);
  if (avail - numAt(line, QTY) < 0) {  // no exemption list here
    // On a shortfall QTY is set to zero, and when QTY itself was edited the entered value is reset
    // as well, so the field shows 0.
    setAt(line, QTY, 0.0);
    if (col == QTY) value = 0.0;
    ui::PESAN("Stock Tidak Cukup");
    return false;
  }
  return true;
}

bool SAVING(Screen& s) {
  // Nothing is saved for a note without items or when the confirmation is declined.
  if (!hasItems(s.lines, KODE) || !mts::confirmSave()) return false;
  const std::string number = base::trim(s.header.number);
  if (s.header.found && isRealised(number)) {  // realised elsewhere since it was loaded
    ui::PESAN("Nomor NPBJR sudah direalisasi");
    return false;
  }
  // The code prefix is always taken for branch P.
  const std::string kdcb = branchPrefix(store::db().select("SETUP"), "P");
  store::MovementDocument doc = noteDocument(s.header, s.lines, s.ws.operatorNik, kdcb);
  if (!store::saveMovement(std::move(doc), refusalHooks())) return false;
  // The number counter is raised only after a successful save.
  raiseCounter(number);
  return true;
}

}  // namespace

}  // namespace npbjr

void NPBJR() {
  using namespace npbjr;
  auto ws = openNoteTables();
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  entry::EntryGrid grid;
  grid.headings = {"No.", "Kode", "Nama Barang", "    Box", "    Pak", "      Pcs", "      Qty"};
  grid.pictures = {"99.", "@!", "@!", "999,999", "999,999", "9,999,999", "9,999,999"};
  grid.rect = {9, 2, 22, 76};
  grid.hint = editHint();
  grid.blankLine = blankLine;
  grid.editable = [](int col) { return col == KODE || col == BOX || col == PAK || col == PCS || col == QTY; };
  grid.codeCol = KODE;
  grid.qtyCol = QTY;
  // Matches CHKISI, which accepts a blank code so the note can be saved from the entry line.
  grid.saveOnEmptyCode = true;
  // MAX_LINES also caps the blank entry line added below.
  grid.lineLimit = MAX_LINES;
  grid.CHKISI = [&](base::Value& v, int col) { return CHKISI(s, v, col); };
  grid.SISASTOCK = [&] { SISASTOCK(s); };
  grid.SAVING = [&] { return SAVING(s); };
  const std::string colour = fieldColour();
  for (;;) {
    TP();
    s.header = Header{};
    // A fresh proposed number is taken from the counter on every pass.
    s.header.number = proposedNumber();
    s.header.date = base::today();
    s.lines.clear();
    std::vector<ui::GetField> fields(5);
    // GETDATA runs with printOnly false, so cancelled or realised notes are refused when they are
    // loaded.
    fields[0] = {4, 13, &s.header.number, "@!", colour, [&] { return GETDATA(s.header.number, s.header, s.lines, false); }, {}, 10};
    fields[1] = {5, 13, &s.header.date, "", colour, [&] { return entry::CEKTGKIRIM(s.header.date); }, {}, 0};
    // The note's warehouse must pass warehouseAccepted against the operator's warehouse.
    fields[2] = {3, 56, &s.header.warehouse, "@!", colour, [&] { return warehouseAccepted(s.header.warehouse, s.ws.warehouse); }, {}, 4};
    fields[3] = {4, 56, &s.header.note1, "", colour, {}, {}, 20};
    fields[4] = {5, 56, &s.header.note2, "", colour, {}, {}, 20};
    if (ui::READ(fields) == key::ESC || base::trim(s.header.number).empty()) break;
    // A full note gets no blank entry line; noteDocument detects this through lastLineIsEntryRow.
    if (int(s.lines.size()) < MAX_LINES) s.lines.push_back(blankLine(int(s.lines.size()) + 1));
    runGrid(s.lines, grid);
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
