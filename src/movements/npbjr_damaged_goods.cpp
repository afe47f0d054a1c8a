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
#include "entry/document_screen.h"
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

using Screen = EntryState<Header>;

// The form list used for numbering and for following an existing number; it holds FORM alone.
const std::vector<std::string> kForms = {std::string(FORM)};

// Pairs each line's code with its current QTY and its loaded OLDQTY. Both the remaining-stock
// display and the availability check in CHKISI work from this.
std::vector<LineStock> stockOf(const Lines& lines) { return lineStock(lines, KODE, QTY, OLDQTY); }

void TP() {
  drawEntryFrame(7, 2, "NOTA PENYERAHAN BARANG JADI RUSAK", 3, 2,
                 {" FORM    : PRODR                             GUDANG : ....",
                  " NOMOR   : ..........                    KETERANGAN : ....................",
                  " TANGGAL : ..........                                 ....................",
                  "                                         Sisa Stock :"});
}

// Shows the remaining stock of the header's warehouse at row 6, column 56, next to the "Sisa Stock
// :" label that TP draws.
void SISASTOCK(Screen& s) { showRemaining(6, 56, s.header.warehouse, stockOf(s.lines)); }

// Checks one edited cell of the current grid line; IDX is 1-based, hence the - 1. A code cell may
// be left empty so the grid saves. Any other cell must be non-negative, and its line quantity must
// then fit within the stock available in the header's warehouse.
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  const std::string& wh = s.header.warehouse;
  if (col == KODE) {
    const std::string code = codeTyped(value, wh, 9, 20);
    if (base::trim(code).empty()) return true;  // leaving the code empty saves
    if (!registeredIn(wh, code)) return false;
    // NAMA and HARGA are reloaded only when the code differs from the one already on the line.
    // Re-typing the same code leaves them as they are.
    if (!sameCode(code, textAt(line, KODE))) {
      ItemFacts item = itemFacts(code);
      setAt(line, NAMA, item.name);
      setAt(line, HARGA, item.harga4);
    }
    setAt(line, KODE, code);
    return true;
  }
  if (!notNegative(value)) return false;
  if (col == BOX || col == PAK || col == PCS) {
    // A box, pack or piece count is folded into the line's quantity by countTyped, with the code
    // column given so the item's packing can be used.
    countTyped(line, col, std::get<double>(value), {KODE, BOX, PAK, PCS, QTY});
  } else if (col == QTY) {
    setAt(line, QTY, std::get<double>(value));
  }
  const std::string code = textAt(line, KODE);
  // The warehouse balance of this code comes from the Stock table. The grid's line stock and the
  // current line's index are passed with it, and availableFor works out what remains for this
  // line.
  const double avail =
      availableFor(balanceOf(store::db().select("Stock"), wh, code), stockOf(s.lines), size_t(IDX - 1), true);
  // Example: 10 available and a QTY of 12 gives -2. QTY is cleared to 0 and the edit refused. If
  // the QTY cell itself was being edited, the typed value is reset too, so the cell shows 0.
  if (avail - numAt(line, QTY) < 0) {  // no exemption list here
    setAt(line, QTY, 0.0);
    if (col == QTY) value = 0.0;
    ui::PESAN("Stock Tidak Cukup");
    return false;
  }
  return true;
}

// GETDATA, and the number the save starts from: a note found is
// corrected, a number not on file is proposed for a new one.
bool numberField(Screen& s) {
  // The typed number is aligned to ten characters with '0' as fill before GETDATA looks it up.
  s.header.number = alignedNumber(s.header.number, 10, '0');
  if (!GETDATA(s.header.number, s.header, s.lines, false)) return false;
  followNumber(s.number, s.header.number, s.header.found, kForms);
  return true;
}

bool SAVING(Screen& s) {
  // Nothing is saved without at least one coded line and the operator's confirmation.
  if (!hasItems(s.lines, KODE) || !mts::confirmSave()) return false;
  const std::string number = base::trim(s.header.number);
  // Realisation is checked again at save time, because another workstation may have realised the
  // note after GETDATA loaded it. A new note is not checked.
  if (s.header.found && isRealised(number)) {  // realised elsewhere since it was loaded
    ui::PESAN("Nomor NPBJR sudah direalisasi");
    return false;
  }
  dbf::Area& setup = store::db().select("SETUP");
  const std::string kdcb = branchPrefix(setup, "P");
  store::MovementDocument doc = noteDocument(s.header, s.lines, s.ws.operatorNik, kdcb);
  NumberRules rules = movementNumbering(kForms);
  // The next number comes from the plain counter keyed NPBJRWIP in SETUP, ten digits wide. This is
  // the same counter that proposedNumber reads.
  usePlainCounter(rules, setup, std::string(COUNTER_KEY), 10);
  return saveNumbered(s.number, std::move(doc), rules);
}

}  // namespace

}  // namespace npbjr

// Runs the damaged-goods screen. It opens the note tables, sets up a grid of at most 15 lines
// where only the code and the count columns can be edited, binds CHKISI, SISASTOCK and SAVING, and
// loops until the number is left blank.
void NPBJR() {
  using namespace npbjr;
  auto ws = openNoteTables();
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  DocumentScreen screen;
  EntryGrid& grid = screen.grid;
  grid.headings = {"No.", "Kode", "Nama Barang", "    Box", "    Pak", "      Pcs", "      Qty"};
  grid.pictures = {"99.", "@!", "@!", "999,999", "999,999", "9,999,999", "9,999,999"};
  grid.rect = {9, 2, 22, 76};
  grid.hint = editHint();
  grid.blankLine = blankLine;
  grid.editable = [](int col) { return col == KODE || col == BOX || col == PAK || col == PCS || col == QTY; };
  grid.codeCol = KODE;
  grid.qtyCol = QTY;
  grid.saveOnEmptyCode = true;
  grid.lineLimit = MAX_LINES;
  bindScreen(screen, s, CHKISI, SISASTOCK, SAVING);
  const std::string colour = fieldColour();
  screen.frame = TP;
  // Each fresh note starts with today's date and the proposed counter number. That number is also
  // handed to startNew as the starting point for numbering.
  screen.fresh = [&] {
    const std::string proposed = proposedNumber();
    s.startNew({.number = proposed, .date = base::today()}, proposed);
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {4, 13, &s.header.number, "@!", colour, [&] { return numberField(s); }, {}, 10},
        {5, 13, &s.header.date, "", colour, [&] { return entry::CEKTGKIRIM(s.header.date); }, {}, 0},
        {3, 56, &s.header.warehouse, "@!", colour, [&] { return warehouseAccepted(s.header.warehouse, s.ws.warehouse); }, {}, 4},
        {4, 56, &s.header.note1, "", colour, {}, {}, 20},
        {5, 56, &s.header.note2, "", colour, {}, {}, 20}};
  };
  // A blank number leaves the screen; GETDATA accepts such a number without refusing it.
  screen.leave = [&] { return base::trim(s.header.number).empty(); };
  runDocumentScreen(screen);
}

}  // namespace bjadi::movements
