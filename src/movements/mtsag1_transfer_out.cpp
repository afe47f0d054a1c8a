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
#include "entry/document_screen.h"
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

using Screen = EntryState<Header>;

// Sending side for the stock rules: item KODE, new quantity QTY, saved quantity OLDQTY.
std::vector<LineStock> stockOf(const Lines& lines) { return lineStock(lines, KODE, QTY, OLDQTY); }

}  // namespace

void TP() {
  // The "Stock" slot on row 6 is where SISASTOCK prints.
  drawTransferBox("MUTASI BARANG ANTAR GUDANG", "GUDANG  : ....   Stock : .........        ke GUDANG :      ");
}

// The remaining stock of the current line's item in the sending warehouse.
void SISASTOCK(Screen& s) { showRemaining(6, 35, s.header.sender, stockOf(s.lines)); }

// Applies the edited cell to the current line. It then checks the line's quantity against the
// sending warehouse's stock after every edit, a code change included. False rejects the value.
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  const std::string& wh = s.header.sender;
  if (col == KODE) {
    const std::string code = codeTyped(value, wh, 9, 20);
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

// LCGETDATA, and the number the save starts from: a transfer found is
// corrected, anything else is a new one.
bool numberField(Screen& s) {
  if (!LCGETDATA(s.header.number, false, s.header, s.lines)) return false;
  // Only the outgoing form is followed, as this screen writes no incoming rows.
  followNumber(s.number, s.header.number, s.header.found, {std::string(OUT_FORM)});
  return true;
}

// Builds the outgoing document with its header and saves it through the numbering rules. A newly
// assigned number is shown to the operator.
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
  // New unless s.number is correcting a transfer found by numberField.
  const bool isNew = !s.number.correcting();
  NumberRules rules = movementNumbering({std::string(OUT_FORM)});
  // Numbers come from the branch's counter in SETUP.
  useBranchCounter(rules, db.select("SETUP"), branch);
  std::optional<std::string> number;
  // A failed save returns before number is read.
  if (!saveNumbered(s.number, std::move(doc), rules, &number)) return false;
  if (isNew) ui::PESAN("NOMOR MUTASI KELUAR ini adalah " + *number);
  return true;
}

}  // namespace mtsag1

void MTSAG1() {
  using namespace mtsag1;
  auto ws = openTransferScreen();
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  const std::string colour = fieldColour();
  DocumentScreen screen;
  screen.grid = mts::gridSpec();
  bindScreen(screen, s, CHKISI, SISASTOCK, SAVING);
  screen.frame = TP;
  // A new document starts with a blank number dated today.
  screen.fresh = [&] { s.startNew({.number = std::string(20, ' '), .date = base::today()}); };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {4, 20, &s.header.number, "@!", colour, [&] { return numberField(s); }, {}, 20},
        {5, 20, &s.header.date, "", colour, {}, {}, 0},
        warehouseField(6, 20, &s.header.sender, colour, s.ws),
        warehouseField(6, 64, &s.header.receiver, colour, s.ws)};
  };
  // False, after the "gudang tidak boleh sama" message, when sender and receiver are the same
  // warehouse.
  screen.ready = [&] { return warehousesDiffer(s.header.sender, s.header.receiver); };
  runDocumentScreen(screen);
}

}  // namespace bjadi::movements
