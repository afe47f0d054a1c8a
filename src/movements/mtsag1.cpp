// "Mutasi Keluar Gudang": the outgoing side of a two-step transfer.
#include "base/dates.h"
#include "movements/entry_screen.h"
#include "movements/mts_common.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/stock.h"
#include "ui/draw.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/warehouse_check.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace mtsag1 {

using namespace entry;
using namespace mts;
using ui::IDX;

namespace {

// One screen's state, refilled on each round of the loop in MTSAG1.
struct Screen {
  WorkingSet ws;
  Header header;
  Lines lines;
};

// Sending side for the stock rules: item KODE, new quantity QTY, saved quantity OLDQTY.
std::vector<LineStock> stockOf(const Lines& lines) { return lineStock(lines, KODE, QTY, OLDQTY); }

}  // namespace

void TP() {
  // The "Stock" slot on row 6 is where SISASTOCK prints, at column 35.
  drawTransferBox("MUTASI BARANG ANTAR GUDANG", "GUDANG  : ....   Stock : .........        ke GUDANG :      ");
}

// The remaining stock of the current line's item in the sending warehouse.
void SISASTOCK(Screen& s) {
  // Nothing is printed when there is no remaining figure for the current line.
  if (const std::optional<double> rest = remainingOfCurrent(s.header.sender, stockOf(s.lines)))
    ui::CETAK(6, 35, *rest, console::screen().pick("W+/bg", "W/w"), "9,999,999", true);
}

// Applies the edited cell to the current line, then checks the line's quantity against the sending
// warehouse's stock after every edit, including a code change. False rejects the value.
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  const std::string& wh = s.header.sender;
  if (col == KODE) {
    // The padded code is written back into the cell's value.
    const std::string code = pad(pickFromBalances(std::get<std::string>(value), wh, 9, 20), 10);
    value = code;
    if (!registeredIn(wh, code)) return false;
    // A different item resets name, price and all counts; retyping the same code keeps them.
    if (!sameCode(code, textAt(line, KODE))) {
      ItemFacts item = itemFacts(code);
      setAt(line, NAMA, item.name);
      setAt(line, HARGA, item.harga4);
      setAt(line, BOX, 0.0);
      setAt(line, PAK, 0.0);
      setAt(line, QTY, 0.0);
    }
    setAt(line, KODE, code);
  } else if (col == BOX || col == PAK) {
    ItemFacts item = itemFacts(textAt(line, KODE));
    // For example, typing 3 boxes keeps the stored packs, and piecesOf gives the pieces from both
    // with the item's dos and pak.
    double boxes = col == BOX ? std::get<double>(value) : numAt(line, BOX);
    double packs = col == PAK ? std::get<double>(value) : numAt(line, PAK);
    setAt(line, QTY, piecesOf(boxes, packs, 0, item.dos, item.pak));
  } else if (col == QTY) {
    setAt(line, QTY, std::get<double>(value));
  }
  const std::string code = textAt(line, KODE);
  double avail =
      availableFor(balanceOf(store::db().select("Stock"), wh, code), stockOf(s.lines), size_t(IDX - 1), false);
  // An item for which LOLOS is true skips the shortage check.
  if (avail - numAt(line, QTY) < 0 && !store::LOLOS(code)) {
    setAt(line, QTY, 0.0);
    // Only a typed quantity is reset in the cell; typed boxes or packs stay as shown while QTY
    // becomes 0.
    if (col == QTY) value = 0.0;
    ui::PESAN("Stock Tidak Cukup, stock tinggal : " + base::TRANSFORM(avail, "9,999,999"));
    return false;
  }
  return true;
}

// Builds the outgoing document from the lines, adds its header, and saves it, asking for a number
// when the invoice is empty.
bool SAVING(Screen& s) {
  if (!confirmSave()) return false;
  dbf::Session& db = store::db();
  const std::string branch = branchCode(s.ws);
  const std::string kdcb = branchPrefix(db.select("SETUP"), branch);
  store::MovementDocument doc = transferSide(
      {OUT_FORM, "M-", base::trim(s.header.number), kdcb, s.ws.operatorNik, s.header.sender, s.header.date, true},
      s.lines);
  doc.header = {{"TANGGAL", s.header.date}, {"GUDANG", s.header.sender}, {"SALES", s.header.receiver},
                {"KDCB", kdcb}, {"OP", std::string("M-")}, {"AUDIT", base::today()},
                {"CODE_ID", std::string("0")}, {"OPERATOR", s.ws.operatorNik}};
  doc.checkAvailability = true;
  // LCGETDATA blanks any number without a header, so every transfer not on file counts as new.
  const bool isNew = doc.invoice.empty();
  store::MovementSaveHooks hooks = refusalHooks();
  // Takes the next number from the branch's SETUP counter. When there is none, it shows a message
  // and returns an empty string.
  hooks.assignNumber = [&]() -> std::string {
    auto n = takeNextNumber(db.select("SETUP"), branch);
    if (!n) ui::PESAN("Setup CABANG" + branch + " tidak ada, nomor mutasi tidak bisa dibuat", "gr+/r");
    return n.value_or("");
  };
  auto number = store::saveMovement(std::move(doc), hooks);
  if (!number) return false;
  if (isNew) ui::PESAN("NOMOR MUTASI KELUAR ini adalah " + *number);
  return true;
}

}  // namespace mtsag1

// Each round redraws the box, resets the header to a blank number dated today, clears the lines
// and reads the four fields. Esc ends the loop and closes the tables. The grid runs only when the
// two warehouses differ; otherwise a new round starts.
void MTSAG1() {
  using namespace mtsag1;
  auto ws = openTransferScreen();
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  entry::EntryGrid grid = mts::gridSpec();
  // The callbacks capture s by reference; s outlives every grid run inside this function.
  grid.CHKISI = [&](base::Value& v, int col) { return CHKISI(s, v, col); };
  grid.SISASTOCK = [&] { SISASTOCK(s); };
  grid.SAVING = [&] { return SAVING(s); };
  const std::string colour = fieldColour();
  for (;;) {
    TP();
    s.header = mts::Header{};
    s.header.number = std::string(20, ' ');
    s.header.date = base::today();
    s.lines.clear();
    std::vector<ui::GetField> fields(4);
    fields[0] = {4, 20, &s.header.number, "@!", colour,
                 [&] { return LCGETDATA(s.header.number, false, s.header, s.lines); }, {}, 20};
    fields[1] = {5, 20, &s.header.date, "", colour, {}, {}, 0};
    fields[2] = warehouseField(6, 20, &s.header.sender, colour, s.ws);
    fields[3] = warehouseField(6, 64, &s.header.receiver, colour, s.ws);
    if (ui::READ(fields) == key::ESC) break;
    if (warehousesDiffer(s.header.sender, s.header.receiver)) editLines(s.lines, grid);
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
