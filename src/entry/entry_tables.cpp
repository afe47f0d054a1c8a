/*
 * Checks the operator's access and chooses the working branch, then opens an entry screen's
 * catalogued tables with their index files. branchAccess returns a WorkingSet whose branch letter
 * picks which family tables openDocumentTables opens. openWithIndexes attaches each table's
 * indexes with the controlling one first. All tables go through the one session from store::db(),
 * and closeTables closes it whole.
 */
#include "entry/entry_tables.h"

#include "access/guard.h"
#include "lookups/lookups.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "base/value.h"
#include "store/stock/save_recovery.h"

namespace bjadi::entry {

namespace {

// Opens the table and attaches all its index files, the one whose key is
// `controlling` first (the order the screens seek in).
bool openWithIndexes(const store::TableDef& def, std::string_view alias, std::string_view controlling) {
  if (!store::BUKAFILE(def.name, false, 5, alias)) return false;
  dbf::Area& area = store::db().current();
  // The index whose key matches controlling is attached first and the rest follow in catalogue
  // order. When no key matches, all keep catalogue order.
  for (const auto& ix : def.indexes)
    if (ix.key == controlling) area.attachIndex(ix.file);
  for (const auto& ix : def.indexes)
    if (ix.key != controlling) area.attachIndex(ix.file);
  return true;
}

}  // namespace

std::string branchCode(const WorkingSet& ws) { return ws.branch == ' ' ? "" : std::string(1, ws.branch); }

std::optional<WorkingSet> branchAccess(std::string_view letter, std::string_view signInLevel,
                                       std::string_view rightsLevel) {
  const auto& s = base::state();
  // A non-blank PERWAKILAN marks a branch operator, who is checked against the sign-in level
  // instead of the rights level.
  const bool branchOperator = !base::trim(s.PERWAKILAN).empty();
  access::Clearance c = access::SCREENGUARD(letter, branchOperator ? signInLevel : rightsLevel);
  if (!c.allowed) return std::nullopt;
  WorkingSet ws;
  // The identity comes from the operator who signed in again, when there is one, and otherwise
  // from the start-up state.
  ws.operatorNik = c.signedIn ? c.signedIn->nik : s.NOMORNIK;
  ws.warehouse = base::trim(c.signedIn ? c.signedIn->warehouse : s.ZKODEGUDANG);
  std::string branch = base::trim(c.branch);
  if (branch == "G") {
    branch = lookups::KODECABANG();
    // No choice, or "G" again, is no branch: the screen ends.
    if (branch.empty() || branch == "G") return std::nullopt;
  }
  // Only the first letter of the branch is kept, and a blank branch becomes ' '.
  ws.branch = branch.empty() ? ' ' : branch[0];
  return ws;
}

bool openDocumentTables(char branch) {
  using store::Family;
  const struct {
    const store::TableDef* def;
    std::string alias;
    std::string controlling;
  } tables[] = {
      {store::findTable("MASTBRJ"), "MASTBRJ", "KODE"},
      {store::findTable("SETUP"), "SETUP", "SETUP"},
      {&store::familyTable(Family::Stock, branch), store::familyAlias(Family::Stock), "GUDANG+KODE"},
      {&store::familyTable(Family::Ledger, branch), store::familyAlias(Family::Ledger), "FORM+INVOICE"},
      {&store::familyTable(Family::Headers, branch), store::familyAlias(Family::Headers), "FORM+INVOICE"},
  };
  dbf::Session& db = store::db();
  // A document save that a workstation left half-made is finished first.
  store::recoverSavesBeforeOpening(db);
  for (const auto& t : tables) {
    // A missing definition or a failed open closes every table of the session, including those
    // opened earlier in this loop.
    if (!t.def || !openWithIndexes(*t.def, t.alias, t.controlling)) {
      closeTables();
      return false;
    }
  }
  // The relations are set only after all five opens, because both ends must be open.
  db.select("Stock").setRelation(db.select("MASTBRJ"), "KODE");
  db.select("Kartu").setRelation(db.select("MASTBRJ"), "KODE");
  return true;
}

bool openCatalogued(std::string_view table, std::string_view alias, std::string_view controlling) {
  const store::TableDef* def = store::findTable(table);
  return def && openWithIndexes(*def, alias, controlling);
}

void closeTables() { store::db().closeAll(); }

}  // namespace bjadi::entry
