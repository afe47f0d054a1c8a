// "Retur Produksi": finished goods going back from a warehouse to
// production (form "PROD-"). Saving takes the quantities out of the
// warehouse; there is no stock check, a return may take a balance below 0.
#include "access/guard.h"
#include "access/rights.h"
#include "entry/datecheck.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "movements/entry_screen.h"
#include "movements/damaged_goods.h"
#include "movements/mts_common.h"
#include "movements/transfer_screen.h"
#include "platform/console/console.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "store/stock/movement_save.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/stock_rules.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace rhp {

using namespace entry;
using ui::IDX;

// Grid columns of a return line. OLDQTY is hidden and keeps the quantity as loaded from the
// ledger, which lineStock uses beside the current QTY.
enum Col { NO = 1, KODE = 2, NAMA = 3, JOB = 4, BOX = 5, PAK = 6, PCS = 7, QTY = 8, OLDQTY = 9 };
inline constexpr std::string_view FORM = "PROD-";

namespace {

// The header fields keep the widths of their input fields: number 20, sender 10, warehouse 4,
// company 4.
struct Header {
  std::string number = std::string(20, ' ');
  Date date;
  std::string from = std::string(10, ' ');
  std::string warehouse = "    ";
  std::string company = std::string(4, ' ');
  bool found = false;  // the number is on file: the document is corrected
};

using Screen = EntryState<Header>;

const std::vector<std::string> kForms = {std::string(FORM)};

// A fresh line numbered n, with its values in Col order: blank code (10), name (20) and job (9),
// then zeros for Box, Pak, Pcs, QTY and OLDQTY.
Line blankLine(int n) {
  return Line{double(n), std::string(10, ' '), std::string(20, ' '), std::string(9, ' '), 0.0, 0.0, 0.0, 0.0, 0.0};
}

void TP() {
  drawEntryFrame(8, 1, "Input/Koreksi RETUR ke Produksi (Repack)", 3, 1,
                 {"          Nomor :",
                  "        Tanggal :",
                  "Penyerahan Dari :",
                  "         Gudang :                           Sisa Stock :",
                  "         Perush :                                   Pcs/Box         =       Bx"});
}

// Signs the operator in through SCREENGUARD. It then opens RELASI and GENERAL with their indexes
// and the document tables of the chosen branch. Nothing is returned if any step fails.
std::optional<WorkingSet> openReturnTables() {
  access::Clearance c = access::SCREENGUARD("\\EDP", "8", access::GuardMode::AlwaysSignIn);
  if (!c.allowed || !c.signedIn) return std::nullopt;
  std::string branch = base::trim(c.signedIn->branch);
  // An operator of branch G must pick a branch. An empty choice, or G again, ends the screen.
  if (branch == "G") {
    branch = lookups::KODECABANG();
    if (branch.empty() || branch == "G") return std::nullopt;
  }
  WorkingSet ws;
  // Only the first character of the branch is kept; an empty branch becomes a blank.
  ws.branch = branch.empty() ? ' ' : branch[0];
  ws.operatorNik = c.signedIn->nik;
  ws.warehouse = base::trim(c.signedIn->warehouse);
  if (!store::BUKAFILE("RELASI", false, 5, "Relasi")) return std::nullopt;
  store::db().current().attachIndex("RELASI");
  if (!store::BUKAFILE("GENERAL", false, 5, "GENERAL")) return std::nullopt;
  store::db().current().attachIndex("General");
  if (!openDocumentTables(ws.branch)) return std::nullopt;
  return ws;
}

// The number check. A '?' opens a picker over Invoice, started from FORM plus the text before the
// '?'. The number is then padded to 20 and the lines and found flag reset. A cancelled or realised
// document is refused. A header found fills warehouse, company and date, and the ledger rows
// become the grid lines.
bool GETDATA(Screen& s) {
  dbf::Session& db = store::db();
  std::string& number = s.header.number;
  const size_t q = number.find('?');
  if (q != std::string::npos) {
    base::Value v = ui::BANTUAN(db.select("Invoice"), 8, 6, 20, 74, {"FORM", "INVOICE", "TANGGAL", "RELASI", "GUDANG"},
                              {"Form", "Nomor", "Tanggal", "JOB", "Gudang"}, 0, 2,
                              std::string(FORM) + number.substr(0, q));
    // A picker closed without a choice gives a non-string value. The number becomes empty, which
    // ends the screen.
    number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
  }
  number = pad(number, 20);
  s.lines.clear();
  s.header.found = false;
  // Numbering is restarted before any lookup, so a refused or empty number leaves nothing of a
  // previous document behind.
  s.number.startNew(number);
  if (base::trim(number).empty()) return true;  // ends the screen
  dbf::Area& heads = db.select("Invoice");
  // The key is FORM followed by the number padded to the width of the INVOICE field.
  if (store::seekLive(heads, std::string(FORM) + store::padToField(heads, "INVOICE", number))) {
    if (heads.logical("BATAL")) {
      ui::PESAN("Nomor sudah dibatalkan");
      return false;
    }
    // A realised document carries "SUDAH REALISASI" in NOMOR.
    if (base::trim(heads.str("NOMOR")) == "SUDAH REALISASI") {
      ui::PESAN("Nomor PHP sudah direalisasi");
      return false;
    }
    s.header.warehouse = pad(heads.str("GUDANG"), 4);
    s.header.company = pad(heads.str("CODE_ID"), 4);
    s.header.date = heads.date("TANGGAL");
    s.header.found = true;
  }
  // Ledger rows are read even when no header matched. Each row's KELUAR becomes both QTY and
  // OLDQTY and is split into boxes, packs and pieces using the item's dos and pak. The row's
  // RELASI becomes the job.
  mts::eachLedgerRow(FORM, number, [&](dbf::Area& r, int) {
    Line l = blankLine(int(s.lines.size()) + 1);
    ItemFacts item = itemFacts(r.str("KODE"));
    const double qty = r.num("KELUAR");
    const Split split = splitOf(qty, item.dos, item.pak);
    setAt(l, KODE, pad(r.str("KODE"), 10));
    setAt(l, NAMA, item.name);
    setAt(l, JOB, pad(r.str("RELASI"), 9));
    setAt(l, BOX, split.boxes);
    setAt(l, PAK, split.packs);
    setAt(l, PCS, split.pieces);
    setAt(l, QTY, qty);
    setAt(l, OLDQTY, qty);
    s.lines.push_back(std::move(l));
  });
  // The number counts as existing when a header was found or at least one ledger row was loaded,
  // so it is corrected rather than numbered anew.
  followNumber(s.number, number, s.header.found || !s.lines.empty(), kForms);
  return true;
}

// Shows three figures on the label row drawn by TP: the remaining pieces at column 45, rest
// divided into whole boxes at 63, and the item's dos at 71. Nothing is drawn when
// remainingOfCurrent gives no value.
void SISASTOCK(Screen& s) {
  const std::optional<double> rest = remainingOfCurrent(s.header.warehouse, lineStock(s.lines, KODE, QTY, OLDQTY));
  if (!rest) return;
  const ItemFacts item = itemFacts(textAt(s.lines[size_t(IDX - 1)], KODE));
  const std::string colour = std::string(console::screen().pick("W+/bg", "W/w"));
  ui::CETAK(7, 45, *rest, colour, "9999999", true);  // a blank before the "Pcs/Box" label
  ui::CETAK(7, 63, wholeDiv(*rest, item.dos), colour, "99999", true);
  ui::CETAK(7, 71, item.dos, colour, "999999", true);
}

// There is no stock check here, only a registered code and non-negative counts. Any accepted code
// always reloads the name from NMS, and the job is taken as typed.
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  const std::string& wh = s.header.warehouse;
  if (col == KODE) {
    const std::string code = codeTyped(value, wh, 10, 20);
    if (base::trim(code).empty()) return true;  // leaving the code empty saves
    if (!registeredIn(wh, code)) return false;
    setAt(line, KODE, code);
    setAt(line, NAMA, pad(lookups::NMS(code), 20));
  } else if (col == BOX || col == PAK || col == PCS) {
    if (!notNegative(value)) return false;
    countTyped(line, col, std::get<double>(value), {KODE, BOX, PAK, PCS, QTY});
  } else if (col == QTY) {
    if (!notNegative(value)) return false;
    setAt(line, QTY, std::get<double>(value));
  } else if (col == JOB) {
    setAt(line, JOB, std::get<std::string>(value));
  }
  return true;
}

// The company: not blank, and one of the identities CID knows.
bool companyAccepted(std::string& code, std::vector<std::string>& record, const lookups::CompanyView& view) {
  // A blank company is refused before CID is asked.
  if (base::trim(code).empty()) {
    ui::PESAN("Kode Perusahaan harus diisi", "gr+/r");
    return false;
  }
  return lookups::CID(code, record, view);
}

// Builds the return as a movement document. AUDIT and OPERATOR are written only on a new header.
// Each line takes its QTY out of the header's warehouse as keluar, carrying the job in RELASI and
// the typed box, pack and piece counts.
bool SAVING(Screen& s) {
  if (!hasItems(s.lines, KODE) || !mts::confirmSave()) return false;
  dbf::Session& db = store::db();
  // The branch code of the working set selects the prefix read from SETUP, stamped as KDCB on the
  // header and on every row.
  const std::string kdcb = branchPrefix(db.select("SETUP"), branchCode(s.ws));
  const Date today = base::today();
  store::MovementDocument doc;
  doc.form = std::string(FORM);
  doc.invoice = base::trim(s.header.number);
  // OP is "P-" on both header and rows. The sender goes to KTR1 on the header and to NOTA on each
  // row, and the company is stored trimmed.
  doc.header = {{"TANGGAL", s.header.date}, {"GUDANG", s.header.warehouse}, {"KDCB", kdcb},
                {"KTR1", s.header.from},    {"OP", std::string("P-")},      {"CODE_ID", base::trim(s.header.company)}};
  doc.newHeaderFields = {{"AUDIT", today}, {"OPERATOR", s.ws.operatorNik}};
  doc.rowFields = {{"TANGGAL", s.header.date}, {"KDCB", kdcb}, {"OP", std::string("P-")}, {"NOTA", s.header.from},
                   {"CODE_ID", base::trim(s.header.company)}, {"OPERATOR", s.ws.operatorNik}};
  doc.writeUrutan = false;
  for (const auto& l : s.lines) {
    store::MovementLine ml;
    ml.kode = textAt(l, KODE);
    ml.gudang = s.header.warehouse;
    ml.keluar = numAt(l, QTY);
    ml.fields = {{"RELASI", textAt(l, JOB)}, {"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)},
                 {"I_PCS", numAt(l, PCS)}};
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  return saveNumbered(s.number, std::move(doc), movementNumbering(kForms));
}

}  // namespace
}  // namespace rhp

// Runs the return screen. If the tables cannot be opened, any tables already open are closed
// again. The grid lets every column except NO and NAMA be edited, shows a clock, saves on an empty
// code and always asks on Esc. The screen loops until the number is blank.
void RHP() {
  using namespace rhp;
  auto ws = openReturnTables();
  if (!ws) {
    entry::closeTables();
    return;
  }
  Screen s;
  s.ws = *ws;
  DocumentScreen screen;
  EntryGrid& grid = screen.grid;
  grid.headings = {"No.", "Kode", "Nama Barang", "No. JOB", "  Box", "   Pak", "   Pcs", "      Qty"};
  grid.pictures = {"99.", "@!", "@!", "@!", "9,999", "99,999", "99,999", "9,999,999"};
  grid.rect = {10, 1, 20, 78};
  grid.hint = editHint();
  grid.blankLine = blankLine;
  grid.editable = [](int col) { return col != NO && col != NAMA; };
  grid.codeCol = KODE;
  grid.qtyCol = QTY;
  grid.clock = true;
  grid.saveOnEmptyCode = true;
  grid.escAlwaysAsks = true;
  bindScreen(screen, s, CHKISI, SISASTOCK, SAVING);
  const std::string colour = fieldColour();
  std::vector<std::string> company(2);  // element 2, the name, is shown beside the code
  lookups::CompanyView view;
  view.row = 7;
  view.col = 25;
  screen.frame = TP;
  screen.fresh = [&] {
    // A fresh return is dated ZTGLBATAS from the run state. The company record is cleared so no
    // earlier name stays beside the code.
    s.startNew({.date = base::state().ZTGLBATAS});
    company.assign(2, std::string());
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {3, 19, &s.header.number, "@!", colour, [&] { return GETDATA(s); }, {}, 20},
        {4, 19, &s.header.date, "", colour, [&] { return entry::CEKTGKIRIM(s.header.date); }, {}, 0},
        {5, 19, &s.header.from, "@!", colour, {}, {}, 10},
        {6, 19, &s.header.warehouse, "@!", colour, [&] { return warehouseAccepted(s.header.warehouse, s.ws.warehouse); }, {}, 4},
        {7, 19, &s.header.company, "@!", colour, [&] { return companyAccepted(s.header.company, company, view); }, {}, 4}};
  };
  screen.leave = [&] { return base::trim(s.header.number).empty(); };
  runDocumentScreen(screen);
}

}  // namespace bjadi::movements
