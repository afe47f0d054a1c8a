// "Realisasi Retur dari Cabang" and "Realisasi Retur Imajiner".
#include "entry/warehouse_check.h"
#include "base/dates.h"
#include "platform/console/console.h"
#include "returns/branch_return.h"
#include "returns/list_output.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::returns {

namespace rt4 {

// The preview of the lines, through the output choice.
void TAMPILKANDATA(const SourceReturn& src, const std::string& warehouse, bool imaginary) {
  // Imaginary previews are 70 columns wide and add the source warehouse per line; branch previews
  // are 78 wide.
  outputReport(imaginary ? 70 : 78, "BATAL", 2,
               [&](reports::PageSink& sink) { previewReturn(sink, src, warehouse, imaginary); });
}

// The branch return must exist before anything is asked about it (an
// imaginary return in the P set has the same form and number space).
bool CARIDATA(std::string& number, SourceReturn& src) {
  const std::string n = base::trim(number);
  // A blank number passes, so the form can be left; `src` then stays empty.
  if (n.empty()) return true;
  auto found = findBranchReturn(n);
  if (!found) {
    ui::PESAN("Nomor Retur " + n + " dari cabang belum ada");
    return false;
  }
  if (std::string why = branchReturnRefusal(*found); !why.empty()) {
    ui::PESAN(why, "gr+/r");
    return false;
  }
  // A return the working set already realised is replayed only after the operator confirms.
  if (branchReturnRealised(n) && !ui::ASKYT("Retur dari cabang sudah realisasi, Ulang (Y/T)")) return false;
  // `src` is filled only after every check passes, so the caller sees an empty number for anything
  // refused.
  src = *found;
  return true;
}

bool GETIMAJINER(std::string& number, SourceReturn& src) {
  // The picker is handed the branch return form followed by the text typed before '?'.
  if (const size_t q = number.find('?'); q != std::string::npos) {
    base::Value v = ui::BANTUAN(store::db().select("InvAsal"), 8, 10, 20, 70,
                              {"FORM", "INVOICE", "RELASI", "TANGGAL", "SALES"},
                              {"Form", "Invoice", "Relasi", "Tanggal", "Sales"}, 0, 2,
                              std::string(kBranchReturnForm) + number.substr(0, q));
    const auto* chosen = std::get_if<std::string>(&v);
    number = base::pad(chosen ? *chosen : std::string(), 20);
  }
  const std::string n = base::trim(number);
  // A blank number is refused here, unlike in CARIDATA.
  if (n.empty()) return false;
  bool realised = false;
  // The lookup's outcome becomes the message, and an empty message means the return may be
  // realised. `realised` is set only when the header is found and marked imaginary.
  if (std::string why = imaginaryRefusal(findImaginaryReturn(n, src, realised), n); !why.empty()) {
    ui::PESAN(why);
    return false;
  }
  // An already realised return passes only after the operator confirms a replay.
  return !realised || ui::ASKYT("sudah direalisasi, akan diulang (Y/T)");
}

// The number, warehouse and date form of both realisations; false on Esc or
// an empty number. The warehouse is checked at its field like every
// warehouse field (the operator's prefix, the installation's list).
bool readRealisation(const std::string& title, const std::string& dateLabel, std::string& number,
                     std::string& warehouse, const entry::WorkingSet& ws, const std::function<bool()>& check) {
  auto& con = console::screen();
  ui::ISHADOW(5, 16, 12, 64, con.pick("Gr+/b", "W/n"));
  con.say(6, 18, title);
  con.say(8, 18, "        NOMOR : ....................");
  con.say(9, 18, "       GUDANG : ....");
  con.say(10, 18, dateLabel);
  con.say(10, 34, base::DTOC(base::today()));
  const std::string colour(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  for (;;) {
    std::vector<ui::GetField> fields(2);
    fields[0] = {8, 34, &number, "@!", colour, check, {}, 20};
    fields[1] = entry::warehouseField(9, 34, &warehouse, colour, ws);
    // Esc or a blank number gives up the whole realisation.
    if (ui::READ(fields) == key::ESC || base::trim(number).empty()) return false;
    // A blank warehouse is refused with a message naming the operator's warehouse prefix, when
    // there is one, and the form is read again.
    if (base::trim(warehouse).empty())
      ui::PESAN("Harus direalisasi oleh orang gudang: isi GUDANG tujuan" +
                (ws.warehouse.empty() ? std::string() : " (" + ws.warehouse + "...)"));
    else if (entry::checkWarehouse(warehouse, ws.warehouse))
      return true;
  }
}

// Why the save refused the realisation, when it did.
void showRefusal(const std::string& refusal) {
  if (!refusal.empty()) ui::PESAN(refusal, "gr+/r");
}

}  // namespace rt4

bool openBranchReturnTables() {
  using store::Family;
  // MASTBRJ comes first, then one header and one ledger area per branch source under the aliases
  // built by branchHeaderAlias and branchLedgerAlias.
  std::vector<TableOpen> tables = {{"MASTBRJ", "MASTBRJ", "KODE"}};
  for (const BranchSource& b : branchSources()) {
    tables.push_back({store::familyFile(Family::Headers, b.letter), branchHeaderAlias(b.letter), "FORM+INVOICE"});
    tables.push_back({store::familyFile(Family::Ledger, b.letter), branchLedgerAlias(b.letter), "FORM+INVOICE"});
  }
  tables.insert(tables.end(), {{store::familyFile(Family::Stock, 'P'), "Stock", "GUDANG+KODE"},
                               {store::familyFile(Family::Ledger, 'P'), "Kartu", "FORM+INVOICE"},
                               {store::familyFile(Family::Headers, 'P'), "Invoice", "FORM+INVOICE"},
                               {"EXPED7", "EXPED7", "INVOICE+KODE"},
                               {"GENERAL", "GENERAL", "SETUP"},
                               {"RELASI", "Relasi", "RELASI"},
                               {"SETUP", "SETUP", "SETUP"}});
  if (!openTables(tables)) return false;
  dbf::Session& db = store::db();
  for (const BranchSource& b : branchSources())
    db.select(branchLedgerAlias(b.letter)).setRelation(db.select("MASTBRJ"), "KODE");
  return true;
}

bool openImaginaryReturnTables(char branch) {
  using store::Family;
  // The source is the P set for every operator (also one without a branch).
  return openTables({{store::familyFile(Family::Stock, 'P'), "StAsal", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, 'P'), "KrtAsal", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, 'P'), "InvAsal", "FORM+INVOICE"},
                     {"MASTBRJ", "MASTBRJ", "KODE"},
                     {store::familyFile(Family::Stock, branch), "Stock", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, branch), "Kartu", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, branch), "Invoice", "FORM+INVOICE"},
                     {"GENERAL", "GENERAL", "SETUP"},
                     {"RELASI", "Relasi", "RELASI"},
                     {"SETUP", "SETUP", "SETUP"}});
}

void RRDCB() {
  using namespace rt4;
  auto ws = signInWorkingSet("G", "4", false);
  if (!ws || !openBranchReturnTables()) return;
  // The warehouse field starts with the operator's warehouse padded to 4 characters.
  std::string number(20, ' '), warehouse = base::pad(ws->warehouse, 4);
  for (;;) {
    // A fresh `src` each pass means a blank or refused number leads to no preview and no save.
    SourceReturn src;
    if (!readRealisation("        REALISASI RETUR DARI CABANG        ", "      TANGGAL :", number, warehouse, *ws,
                         [&] { return CARIDATA(number, src); }))
      break;
    if (src.number.empty()) continue;
    TAMPILKANDATA(src, base::trim(warehouse), false);
    // The save runs only after the preview and the operator's confirmation; its refusal, if any,
    // is shown.
    if (ui::ASKYT("yakin data akan direalisasi (Y/T)"))
      showRefusal(realiseBranchReturn(src, base::trim(warehouse), ws->operatorNik));
  }
  store::db().closeAll();
}

void RRDDL() {
  using namespace rt4;
  auto ws = signInWorkingSet("G", "4");
  if (!ws || !openImaginaryReturnTables(ws->branch)) return;
  std::string number(20, ' '), warehouse = base::pad(ws->warehouse, 4);
  for (;;) {
    SourceReturn src;
    if (!readRealisation("       REALISASI RETUR DARI IMAJINER       ", "     TG. REAL :", number, warehouse, *ws,
                         [&] { return GETIMAJINER(number, src); }))
      break;
    if (src.number.empty()) continue;
    // The preview lists each line's source warehouse beside the destination given here.
    TAMPILKANDATA(src, base::trim(warehouse), true);
    if (ui::ASKYT("yakin data akan direalisasi (Y/T)"))
      showRefusal(realiseImaginaryReturn(src, base::trim(warehouse), ws->operatorNik));
  }
  store::db().closeAll();
}

}  // namespace bjadi::returns
