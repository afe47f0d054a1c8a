// "Mutasi Intern Gudang": one document moves goods out of a source
// warehouse and into a destination warehouse at once.
#include "access/rights.h"
#include "base/dates.h"
#include "entry/datecheck.h"
#include "movements/kv3_common.h"
#include "movements/kv3_save.h"
#include "movements/entry_screen.h"
#include "movements/mts_common.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/warehouse_check.h"
#include "entry/stock_rules.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace kv3 {

using namespace entry;
using ui::IDX;

namespace {

using Screen = EntryState<Header>;

// Both ledger forms of the transfer, handed to followNumber and movementNumbering so the number
// covers the outgoing and the incoming side.
const std::vector<std::string> kForms = {std::string(mts::OUT_FORM), std::string(mts::IN_FORM)};

// Source side for the stock rules: item from KODE, new quantity QTY, already saved quantity
// OLDQTY.
std::vector<LineStock> sourceSide(const Lines& lines) { return lineStock(lines, KODE, QTY, OLDQTY); }
// The destination side counted as stock going out, so that the same
// remaining-stock rule gives balance + quantity − old quantity.
std::vector<LineStock> destinationSide(const Lines& lines) { return lineStock(lines, KODE2, QTY2, OLDQTY2, -1); }

// True for a line that would move an item into its own warehouse under the same code.
// grid.complete uses this to treat such a line as incomplete.
bool sameWarehouseSameCode(const Screen& s, const Line& l) {
  return s.header.source == s.header.destination && sameCode(textAt(l, KODE), textAt(l, KODE2));
}

// Fills one remaining-stock row. It prints the item name at column 11, the remaining pieces at 47,
// wholeDiv of the remainder by the pieces per box at 64, and the pieces per box at 72.
void showSide(int row, const std::string& code, double rest) {
  auto& con = console::screen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  ItemFacts item = itemFacts(code);
  con.say(row, 11, item.name, colour);
  ui::CETAK(row, 47, rest, colour, "9999999", true);
  ui::CETAK(row, 64, wholeDiv(rest, item.dos), colour, "99999", true);
  ui::CETAK(row, 72, item.dos, colour, "999999", true);
}

}  // namespace

// Frame rows start at screen row 2: number and source at 2, date and destination at 3, notes at 4
// and 5. The Asal and Tujuan rows that showSide fills are at 6 and 7.
void TP() {
  drawEntryFrame(8, 1, "Mutasi antar Gudang", 2, 1,
                 {"  Nomor : ....                           Dari Gudang : ....",
                  "Tanggal : .....                            Ke Gudang : ....",
                  "    Ket : ....................",
                  "          ....................",
                  "   Asal : ....................   Sisa Stock : ....... Pcs /Box ..... = ......",
                  " Tujuan : ....................   Sisa Stock : ....... Pcs /Box ..... = ......"});
}

// When the source has no remaining figure for the current line, neither row is redrawn.
void SISASTOCK(Screen& s) {
  const std::optional<double> source = remainingOfCurrent(s.header.source, sourceSide(s.lines));
  if (!source) return;
  // IDX is the 1-based current grid row, so IDX - 1 indexes s.lines.
  const Line& l = s.lines[size_t(IDX - 1)];
  showSide(6, textAt(l, KODE), *source);
  showSide(7, textAt(l, KODE2), *remainingOfCurrent(s.header.destination, destinationSide(s.lines)));
}

// The destination quantity from the destination boxes and packs.
void recomputeDestination(Line& l) {
  ItemFacts dest = itemFacts(textAt(l, KODE2));
  setAt(l, QTY2, piecesOf(numAt(l, BOX2), numAt(l, PAK2), 0, dest.dos, dest.pak));
}

// Checks one edited cell of the current line; false rejects the value. The stockShort helper takes
// the source warehouse's stock balance, adjusts it for the other lines through availableFor, and
// compares the result with qty. When qty does not fit and LOLOS is false for the code, it zeroes
// QTY and shows "Stock Tidak Cukup".
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  dbf::Session& db = store::db();
  const std::string& wh = s.header.source;
  auto stockShort = [&](double qty) {
    const std::string code = textAt(line, KODE);
    double avail = availableFor(balanceOf(db.select("Stock"), wh, code), sourceSide(s.lines), size_t(IDX - 1), true);
    if (avail - qty >= 0 || store::LOLOS(code)) return false;
    setAt(line, QTY, 0.0);
    ui::PESAN("Stock Tidak Cukup");
    return true;
  };
  switch (col) {
    case KODE: {
      // The item must be registered in the source warehouse.
      const std::string code = codeTyped(value, wh, 11, 19);
      if (!registeredIn(wh, code)) return false;
      // A different item clears both sides' boxes, packs and quantities. It also copies the code
      // to the destination and takes the item's harga4 as the line price, which the KODE2 check
      // later compares against.
      if (!sameCode(code, textAt(line, KODE))) {
        for (int c : {BOX, PAK, QTY, BOX2, PAK2, QTY2}) setAt(line, c, 0.0);
        setAt(line, KODE2, code);
        setAt(line, HARGA, itemFacts(code).harga4);
      }
      setAt(line, KODE, code);
      return true;
    }
    case BOX:
    case PAK: {
      const double v = std::get<double>(value);
      ItemFacts item = itemFacts(textAt(line, KODE));
      // The typed value replaces one of the two counts. For example, typing 2 boxes keeps the
      // stored packs, and piecesOf turns both into pieces with the source item's dos and pak.
      const double boxes = col == BOX ? v : numAt(line, BOX);
      const double packs = col == PAK ? v : numAt(line, PAK);
      const double qty = piecesOf(boxes, packs, 0, item.dos, item.pak);
      if (stockShort(qty)) return false;
      setAt(line, QTY, qty);
      // Only a changed count is mirrored to the destination's box or pack. The destination
      // quantity is then recounted with the destination item's own dos and pak.
      if (v != numAt(line, col)) {
        setAt(line, col == BOX ? BOX2 : PAK2, v);
        setAt(line, col, v);
        recomputeDestination(line);
      }
      return true;
    }
    case QTY: {
      const double qty = std::get<double>(value);
      if (stockShort(qty)) {
        // The rejected cell shows 0.
        value = 0.0;
        return false;
      }
      // A changed source quantity overwrites the destination quantity. Retyping the same number
      // keeps a destination quantity that came from KODE2.
      if (qty != numAt(line, QTY)) setAt(line, QTY2, qty);
      setAt(line, QTY, qty);
      return true;
    }
    case KODE2: {
      std::string code = std::get<std::string>(value);
      const size_t q = code.find('?');
      if (q != std::string::npos) {
        // The pick list over MASTBRJ starts at the text before the "?". A result that is not a
        // string leaves an empty code, which is rejected below.
        base::Value v = ui::BANTUAN(db.select("MASTBRJ"), 11, 6, 19, 72, {"KODE", "GOLONGAN", "NAMA", "JUMLAH"},
                                  {"Kode", "Golongan", "Nama", "Jumlah"}, 0, 1, code.substr(0, q));
        code = std::get_if<std::string>(&v) ? std::get<std::string>(v) : "";
      }
      code = pad(code, 10);
      value = code;
      if (base::trim(code).empty()) return false;
      if (s.header.source == s.header.destination && sameCode(code, textAt(line, KODE))) return false;
      ItemFacts item = itemFacts(code);
      // The destination item must exist and carry the same harga4 as the line price taken from the
      // source item.
      if (!item.found || item.harga4 != numAt(line, HARGA)) return false;
      setAt(line, KODE2, code);
      recomputeDestination(line);
      return true;
    }
    // KET and any other column are accepted as typed.
    default:
      return true;
  }
}

// GETDATA, and the number the save starts from: a transfer found is
// corrected, a number not on file is a new one.
bool numberField(Screen& s) {
  // A false from GETDATA fails the field before s.number is touched.
  if (!GETDATA(s.header.number, s.header, s.lines)) return false;
  followNumber(s.number, s.header.number, s.header.found, kForms);
  return true;
}

// Asks for confirmation, builds the branch prefix from SETUP, and attaches the two-form numbering
// to the refusal hooks. The result of saving both sides is then passed to s.number.after.
bool SAVING(Screen& s) {
  if (!mts::confirmSave()) return false;
  const std::string kdcb = branchPrefix(store::db().select("SETUP"), branchCode(s.ws));
  store::MovementSaveHooks hooks = refusalHooks();
  s.number.hook(hooks, movementNumbering(kForms));
  return s.number.after(saveBothSides(s.header, s.lines, kdcb, s.ws.operatorNik, hooks));
}

}  // namespace kv3

void KV3() {
  using namespace kv3;
  auto ws = openTransferScreen();
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  const std::string fieldColour = movements::fieldColour();
  DocumentScreen screen;
  EntryGrid& grid = screen.grid;
  // Ten visible columns follow Col 1 to 10; OLDQTY, OLDQTY2 and HARGA stay hidden.
  grid.headings = {"No.", "Kode;Asal", "Box;Asal", "Pak;Asal", " Qty;Asal", "Kode;Tujuan",
                   "Box;Tujuan", "Pak;Tujuan", "Qty;Tujuan", "Keterangan"};
  grid.pictures = {"99.", "@!", "99,999", "999,999", "9,999,999", "@!", "99,999", "999,999", "9,999,999", "@!"};
  grid.rect = {10, 1, 20, 78};
  grid.hintRow = 22;
  grid.hint = editHint();
  grid.clock = true;
  grid.codeCol = KODE;
  grid.blankLine = blankLine;
  // The destination's boxes, packs and quantity cannot be typed. They follow the source edits and
  // the destination code.
  grid.editable = [](int col) { return col == KODE || col == BOX || col == PAK || col == QTY || col == KODE2 || col == KET; };
  // A line counts only with both codes, both quantities non-zero and not the same item into the
  // same warehouse.
  grid.complete = [&](const Line& l) {
    return !blankAt(l, KODE) && numAt(l, QTY) != 0 && !blankAt(l, KODE2) && numAt(l, QTY2) != 0 &&
           !sameWarehouseSameCode(s, l);
  };
  bindScreen(screen, s, CHKISI, SISASTOCK, SAVING);
  screen.frame = TP;
  // A new document starts with a blank 20-character number dated ZTGLBATAS.
  screen.fresh = [&] { s.startNew({.number = std::string(20, ' '), .date = base::state().ZTGLBATAS}); };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {2, 11, &s.header.number, "@!", fieldColour, [&] { return numberField(s); }, {}, 20},
        {3, 11, &s.header.date, "", fieldColour, [&] { return entry::CEKTGKIRIM(s.header.date); }, {}, 0},
        warehouseField(2, 56, &s.header.source, fieldColour, s.ws),
        warehouseField(3, 56, &s.header.destination, fieldColour, s.ws),
        {4, 11, &s.header.note1, "", fieldColour, {}, {}, 20},
        {5, 11, &s.header.note2, "", fieldColour, {}, {}, 20}};
  };
  // True only while the number is blank.
  screen.leave = [&] { return base::trim(s.header.number).empty(); };
  runDocumentScreen(screen);
}

}  // namespace bjadi::movements
