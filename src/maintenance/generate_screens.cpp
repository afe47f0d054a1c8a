// PKM, PKMB, PKO, GNPBJR, BLOKREL: the screens of the "Generate" group; each
// asks, confirms, shows "Tunggu sedang proses" and runs its routine.
#include <cstdio>
#include <optional>

#include "access/guard.h"
#include "lookups/lookups.h"
#include "maintenance/derived_generation.h"
#include "maintenance/maintenance.h"
#include "maintenance/stock_regeneration.h"
#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::maintenance {

namespace {

// The sign-in "\MOC" level 5 and the branch whose tables are worked on.
std::optional<char> signInBranch() {
  // Level 5 of "\MOC" with a forced sign-in; when there is a sign-in, the signed-in operator's
  // branch is used rather than the clearance's branch.
  access::Clearance c = access::SCREENGUARD("\\MOC", "5", access::GuardMode::AlwaysSignIn);
  if (!c.allowed) return std::nullopt;
  std::string branch = base::trim(c.signedIn ? c.signedIn->branch : c.branch);
  // "G" marks an operator who may choose a branch; the picker is shown, and a cancel or another
  // "G" ends the screen.
  if (branch == "G") {
    branch = lookups::KODECABANG();
    if (branch.empty() || branch == "G") return std::nullopt;
  }
  // A blank branch becomes a blank character rather than no branch, so the routine still runs.
  return branch.empty() ? ' ' : branch[0];
}

void busy() { ui::WARNING("Tunggu sedang proses", "Gr+/r"); }

void showRecord(int col, uint32_t recno) {
  char buf[24];
  // Record numbers print zero-padded to seven digits, e.g. "Rec. 0000512".
  std::snprintf(buf, sizeof buf, "Rec. %07u", recno);
  console::screen().say(24, col, buf, "W+/r");
}

// Opens a catalogued table with all its index files, `controlling` first.
bool openTable(const store::TableDef* def, std::string_view alias, std::string_view controlling) {
  if (!def || !store::BUKAFILE(def->name, false, 5, alias)) return false;
  dbf::Area& area = store::db().current();
  // Two passes attach the controlling index before all the others.
  for (const auto& ix : def->indexes)
    if (ix.key == controlling) area.attachIndex(ix.file);
  for (const auto& ix : def->indexes)
    if (ix.key != controlling) area.attachIndex(ix.file);
  return true;
}

// The stock form: item prefix, and for "Stock Baru" the warehouse prefix.
bool readStockForm(bool withWarehouse, std::string& item, std::string& warehouse) {
  auto& con = console::screen();
  const int bottom = withWarehouse ? 11 : 10;
  ui::ISHADOW(5, 24, bottom, 56, con.pick("W+/bg", "W/w"), true, false);
  con.say(6, 25, withWarehouse ? "  PROSES GENERATE STOCK BARU  " : "    PROSES GENERATE STOCK     ");
  con.say(8, 25, "  KODE BRG : ..........       ");
  if (withWarehouse) con.say(9, 25, "    GUDANG :                  ");
  const std::string colour(con.pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  std::vector<ui::GetField> fields;
  // The item prefix takes 10 characters and the warehouse 4, both upper-cased.
  fields.push_back({8, 38, &item, "@!", colour, {}, {}, 10});
  if (withWarehouse) fields.push_back({9, 38, &warehouse, "@!", colour, {}, {}, 4});
  return ui::READ(fields) != key::ESC;
}

void regenerateFromForm(bool oneWarehouse) {
  const auto branch = signInBranch();
  if (!branch) return;
  const auto& s = base::state();
  std::string item(10, ' '), warehouse(4, ' ');
  for (;;) {
    // Tables are closed at the top of every round, so each regeneration starts with no areas open.
    store::db().closeAll();
    if (!readStockForm(oneWarehouse, item, warehouse)) return;
    // Answering no returns to the form with the typed values kept.
    if (!ui::ASKYT("Yakin Master Stock akan disesuaikan (Y/T)")) continue;
    busy();
    RegenerationRequest request;
    request.dataRoot = dbf::hostPath(s._DRVDATA);
    request.period = dbf::hostPath(base::trim(s.STP[13]));
    request.branches = {*branch};
    // The trimmed values are passed on; a blank item gives an empty prefix.
    request.scope.prefix = base::trim(item);
    if (oneWarehouse) {
      request.scope.warehousePrefix = base::trim(warehouse);
      // Only the warehouse variant limits the scope to a warehouse and sets existingOnly.
      request.scope.existingOnly = true;
    }
    const RegenerationResult result = regenerateStock(request, [](uint32_t recno) {
      // Record numbers 0, 256, 512 and so on are shown as progress.
      if (recno % 256 == 0) showRecord(65, recno);
    });
    // An unfinished run ends the screen without the repeat question.
    if (!result.done) return;
    if (ui::ALERT("Proses Generate Selesai, Proses lagi", {"YA", "TIDAK"}) != 1) return;
  }
}

}  // namespace

void PKM() { regenerateFromForm(false); }
void PKMB() { regenerateFromForm(true); }

void PKO() {
  const auto branch = signInBranch();
  if (!branch) return;
  // A table that fails to open ends the screen before the question is asked; PKO works on the
  // signed-in branch's headers and ledger.
  if (!openTable(&store::familyTable(store::Family::Headers, *branch), "Invoice", "FORM+INVOICE") ||
      !openTable(&store::familyTable(store::Family::Ledger, *branch), "Kartu", "FORM+INVOICE") ||
      !openTable(store::findTable("ORDER"), "ORDER", "NOMOR+KODE"))
    return;
  if (!ui::ASKYT("Yakin Panding order akan digenerate (Y/T)")) return;
  busy();
  generateOrderDeliveries();
}

void GNPBJR() {
  // GNPBJR checks the sign-in but always works on branch P's tables.
  if (!signInBranch()) return;
  if (!openTable(&store::familyTable(store::Family::Stock, 'P'), "Stock", "KODE+GUDANG") ||
      !openTable(&store::familyTable(store::Family::Ledger, 'P'), "Kartu", "FORM+INVOICE") ||
      !openTable(store::findTable("KWIP"), "KWIP", "FORM+NOMOR") ||
      !openTable(&store::familyTable(store::Family::Headers, 'P'), "Invoice", "FORM+INVOICE"))
    return;
  if (!ui::ASKYT("Yakin Generate NPBR (Y/T)")) return;
  busy();
  generateDamagedIssues();
}

void BLOKREL() {
  if (ui::ALERT("Proses ini akan memblokir relasi", {"Proses", "Batal"}) != 1) return;
  // BLOKREL asks for no sign-in; it confirms first and opens the tables afterwards.
  if (!openTable(store::findTable("RELASI"), "Relasi", "RELASI") || !openTable(store::findTable("DBLOKIR"), "DBLOKIR", ""))
    return;
  applyCustomerBlocks();
  // The tables are closed before the closing message.
  store::db().closeAll();
  ui::ALERT("proses selesai");
}

}  // namespace bjadi::maintenance
