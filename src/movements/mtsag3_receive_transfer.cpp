// "Realisasi Mutasi Masuk": the receiving warehouse books a transfer in.
#include "access/rights.h"
#include "base/dates.h"
#include "movements/mts_common.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "base/runstate.h"
#include "store/access.h"
#include "entry/numbering.h"
#include "entry/warehouse_check.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace mtsag3 {

using namespace entry;
using namespace mts;

namespace {
// State for one realisation, shared with SAVING2 through the grid's SAVING callback, which
// captures it by reference.
struct Screen {
  WorkingSet ws;
  Header header;
  Date realisedOn;
  std::string warehouse = "    ";  // the receiving warehouse typed
  Lines lines;
};
}  // namespace

void TP() {
  // The second argument is the text of the warehouse row.
  drawTransferBox("REALISASI MUTASI BARANG ANTAR GUDANG", "GUDANG  : ....                     DARI GUDANG :");
}

bool SAVING2(Screen& s) {
  if (!confirmSave()) return false;
  // The code prefix comes from the SETUP table for the branch of the working set.
  const std::string kdcb = branchPrefix(store::db().select("SETUP"), branchCode(s.ws));
  // Builds the rows of an incoming transfer (OP "M+") for the typed warehouse, dated on the
  // realisation day.
  store::MovementDocument doc = transferSide(
      {IN_FORM, "M+", base::trim(s.header.number), kdcb, s.ws.operatorNik, s.warehouse, s.realisedOn, false}, s.lines);
  // Only ledger rows are written; the header stays untouched.
  doc.writeHeader = false;
  // Succeeds only when saveMovement returns a value.
  return store::saveMovement(std::move(doc), refusalHooks()).has_value();
}

}  // namespace mtsag3

void MTSAG3() {
  using namespace mtsag3;
  auto ws = openTransferScreen("r");
  if (!ws) return;
  Screen s;
  s.ws = *ws;
  s.realisedOn = base::today();
  auto& con = console::screen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  const std::string fieldColour = movements::fieldColour();
  entry::EntryGrid grid = mts::gridSpec();
  grid.readOnly = true;
  grid.hint.keys = {"Esc", " F10"};
  grid.hint.captions = {") Batal,", ") Realisasi"};
  grid.SAVING = [&] { return SAVING2(s); };
  // The operator's warehouse code, compared with the typed warehouse before the grid opens.
  const std::string& gudang = base::state().ZKODEGUDANG;
  for (;;) {
    TP();
    s.header = mts::Header{};
    s.header.number = std::string(20, ' ');
    s.lines.clear();
    con.say(5, 20, base::DTOC(s.realisedOn), colour);
    ui::GetField number{4, 20, &s.header.number, "@!", fieldColour,
                        [&] { return LCGETDATA(s.header.number, false, s.header, s.lines); }, {}, 20};
    if (ui::GET(number) == key::ESC || base::trim(s.header.number).empty()) break;
    con.say(6, 64, s.header.sender, colour);
    // The receiver named in the transfer is offered as the default warehouse.
    s.warehouse = s.header.receiver;
    ui::GetField wh{6, 20, &s.warehouse, "@!", fieldColour, {}, {}, 4};
    if (ui::GET(wh) == key::ESC) break;
    // A failed check shows a message and restarts the loop with a fresh header.
    if (!access::CEKGUDANG(s.warehouse, base::trim(gudang))) {
      ui::PESAN("Harus direalisasi oleh orang gudang " + gudang);
      continue;
    }
    // When checkWarehouse refuses the typed warehouse, the loop starts over.
    if (!entry::checkWarehouse(s.warehouse, "")) continue;
    // The grid opens only when the sender and the typed warehouse differ; otherwise the loop
    // starts over without it.
    if (warehousesDiffer(s.header.sender, s.warehouse)) editLines(s.lines, grid);
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
