// "Realisasi Mutasi Masuk": the receiving warehouse books a transfer in.
#include "access/rights.h"
#include "common/dates.h"
#include "movements/mts_common.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "shell/runstate.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "ui/draw.h"
#include "ui/entry/item_facts.h"
#include "ui/entry/numbering.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace mtsag3 {

using namespace ui::entry;
using namespace mts;

namespace {
// State for one realisation; SAVING2 reaches it through the grid's SAVING callback, which captures
// it by reference.
struct Screen {
  WorkingSet ws;
  Header header;
  // Set once to today when the screen opens; it is shown on each pass and becomes the TANGGAL of
  // every saved row.
  Date realisedOn;
  std::string warehouse = "    ";  // the receiving warehouse typed
  Lines lines;
};
}  // namespace

// Redraws the empty frame at the start of every pass; the dots mark the widths of the fields.
void TP() {
  auto& con = console::screen();
  con.clearScreen();
  ui::ISHADOW(1, 8, 23, 71, con.pick("W+/bg", "W/w"));
  ui::CENTER(2, "REALISASI MUTASI BARANG ANTAR GUDANG");
  con.say(4, 10, "NOMOR   : ....................");
  con.say(5, 10, "TANGGAL : ..........");
  con.say(6, 10, "GUDANG  : ....                     DARI GUDANG :");
  con.say(7, 9, std::string(62, '-'));
}

bool SAVING2(Screen& s) {
  if (!confirmSave()) return false;
  // A blank branch character becomes an empty string for branchPrefix; any other character becomes
  // a one-character string.
  const std::string branch = s.ws.branch == ' ' ? "" : std::string(1, s.ws.branch);
  const std::string kdcb = branchPrefix(store::db().select("SETUP"), branch);
  store::MovementDocument doc;
  doc.form = std::string(IN_FORM);
  doc.invoice = ui::trim(s.header.number);
  // Only ledger rows are written; the transfer's header is left as it is.
  doc.writeHeader = false;
  // Every row is tagged as an incoming transfer (OP "M+") and carries the operator's NIK.
  doc.rowFields = {{"TANGGAL", s.realisedOn}, {"KDCB", kdcb}, {"OP", std::string("M+")},
                   {"KTR", std::string("MUTASI GUDANG")}, {"CODE_ID", std::string("0")},
                   {"OPERATOR", s.ws.operatorNik}};
  for (const auto& l : s.lines) {
    store::MovementLine ml;
    ml.kode = textAt(l, KODE);
    // Lines are booked into the warehouse typed on screen; the header's receiver only served as
    // its default.
    ml.gudang = s.warehouse;
    ml.masuk = numAt(l, QTY);
    ml.fields = {{"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)}, {"HARGA", numAt(l, HARGA)}};
    ml.newRowFields = {{"AUDIT", common::today()}};
    doc.lines.push_back(std::move(ml));
  }
  // Returns true only when saveMovement produced a value; a refused confirmation has already
  // returned false.
  return store::saveMovement(std::move(doc)).has_value();
}

}  // namespace mtsag3

void MTSAG3() {
  using namespace mtsag3;
  auto ws = ui::entry::branchAccess("r", "3", "4");
  if (!ws) return;
  if (!ui::entry::openDocumentTables(ws->branch)) return;
  Screen s;
  s.ws = *ws;
  s.realisedOn = common::today();
  auto& con = console::screen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  const std::string fieldColour = std::string(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  ui::entry::EntryGrid grid = mts::gridSpec();
  // The grid is read-only, so the loaded lines are booked as they are; F10 realises and Esc
  // cancels.
  grid.readOnly = true;
  grid.hint.keys = {"Esc", " F10"};
  grid.hint.captions = {") Batal,", ") Realisasi"};
  grid.SAVING = [&] { return SAVING2(s); };
  // The operator's own warehouse code, checked against the warehouse typed below.
  const std::string& gudang = shell::state().ZKODEGUDANG;
  for (;;) {
    TP();
    s.header = mts::Header{};
    s.header.number = std::string(20, ' ');
    s.lines.clear();
    con.say(5, 20, common::DTOC(s.realisedOn), colour);
    ui::GetField number{4, 20, &s.header.number, "@!", fieldColour,
                        [&] { return LCGETDATA(s.header.number, false, s.header, s.lines); }, {}, 20};
    if (ui::GET(number) == key::ESC || ui::trim(s.header.number).empty()) break;
    con.say(6, 64, s.header.sender, colour);
    // The receiver named in the transfer is offered as the default warehouse.
    s.warehouse = s.header.receiver;
    ui::GetField wh{6, 20, &s.warehouse, "@!", fieldColour, {}, {}, 4};
    if (ui::GET(wh) == key::ESC) break;
    // When the check fails a message is shown and the loop starts over with a fresh header.
    if (!access::CEKGUDANG(s.warehouse, ui::trim(gudang))) {
      ui::PESAN("Harus direalisasi oleh orang gudang " + gudang);
      continue;
    }
    // A transfer cannot be booked into the warehouse it came from.
    if (s.warehouse == s.header.sender) {
      ui::PESAN("gudang tidak boleh sama");
      continue;
    }
    s.lines.push_back(mts::blankLine(int(s.lines.size()) + 1));
    ui::entry::runGrid(s.lines, grid);
  }
  ui::entry::closeTables();
}

}  // namespace bjadi::movements
