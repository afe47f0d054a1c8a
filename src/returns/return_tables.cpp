/*
 * Signs operators in and settles the working set's branch letter, opens lists of catalogued tables
 * and the two approval tables, and walks records by key prefix. Every table-opening failure ends
 * the same way: all open tables are closed and false is returned, so a caller that gets false has
 * nothing left open. eachWithKey makes the walked area current again after each visit, so a
 * visitor may select other areas.
 */
#include "returns/return_tables.h"

#include "access/guard.h"
#include "lookups/lookups.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::returns {

std::optional<entry::WorkingSet> signInWorkingSet(std::string_view code, std::string_view level,
                                                      bool chooseBranch) {
  // AlwaysSignIn asks for a sign-in every time; a refused clearance, or one without a signed-in
  // operator, ends the screen with nothing.
  access::Clearance c = access::SCREENGUARD(code, level, access::GuardMode::AlwaysSignIn);
  if (!c.allowed || !c.signedIn) return std::nullopt;
  entry::WorkingSet ws;
  ws.operatorNik = c.signedIn->nik;
  ws.warehouse = base::trim(c.signedIn->warehouse);
  std::string branch = base::trim(c.branch);
  // With chooseBranch false the branch is emptied, so the "G" pick below is skipped and the set's
  // letter becomes a blank.
  if (!chooseBranch) branch.clear();
  if (branch == "G") {
    branch = lookups::KODECABANG();
    // A pick that is empty, or is "G" again, aborts rather than leave the branch unresolved.
    if (branch.empty() || branch == "G") return std::nullopt;
  }
  // Only the first letter is kept; an empty branch becomes ' ', which callers can test for.
  ws.branch = branch.empty() ? ' ' : branch[0];
  return ws;
}

std::optional<char> listBranch(std::string_view allowed) {
  std::string branch = base::trim(base::state().PERWAKILAN);
  if (branch == "G") {
    branch = lookups::KODECABANG();
    // Unlike signInWorkingSet, a pick whose first letter is not in `allowed` is refused.
    if (branch.empty() || allowed.find(branch[0]) == std::string_view::npos) return std::nullopt;
  }
  return branch.empty() ? ' ' : branch[0];
}

namespace {

// Everything is closed before the message shows, so the operator reads it with no tables open.
void refuseFile(const std::string& what) {
  store::db().closeAll();
  ui::PESAN(what, "gr+/r");
}

}  // namespace

bool openTables(const std::vector<TableOpen>& tables) {
  for (const auto& t : tables) {
    const store::TableDef* def = store::findTable(t.table);
    try {
      // An uncatalogued name escapes as logic_error; only dbf::Error is caught below.
      if (!def) throw std::logic_error("table not catalogued: " + t.table);
      // An empty alias falls back to the catalogue's; a false from openCatalogued closes every
      // table without a message.
      if (!entry::openCatalogued(t.table, t.alias.empty() ? def->alias : t.alias, t.controlling)) {
        store::db().closeAll();
        return false;
      }
    } catch (const dbf::Error& e) {
      // Only the file name, not its directory, goes into the message.
      refuseFile("File " + e.file().filename().string() + " rusak atau tidak ada");
      return false;
    }
  }
  return true;
}

void eachWithKey(dbf::Area& area, const std::string& key, const std::function<void(dbf::Area&)>& visit) {
  dbf::Session& db = store::db();
  // The loop runs only if seekLive finds the key, and stops at eof or at the first key whose
  // leading key.size() characters differ: key "R1" visits "R1001" and "R1002" and stops at
  // "R2000".
  for (bool ok = store::seekLive(area, key);
       ok && !area.eof() && area.currentKey().compare(0, key.size(), key) == 0; area.skip(1)) {
    visit(area);
    // Makes the walked area current again, since a visitor may have selected another area.
    db.select(area.alias());
  }
}

std::string inDirectory(std::string_view directory, std::string_view name) {
  std::string dir = base::trim(directory);
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  return dir.empty() ? std::string(name) : dir + "\\" + std::string(name);
}

bool openApprovalTables(const std::string& directory) {
  std::string dir = base::trim(directory);
  while (!dir.empty() && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
  // Each approval table with the fields the realisation reads; a table lacking any of them is
  // refused like a damaged one.
  const struct {
    const char* name;
    std::vector<std::string_view> fields;
  } tables[] = {{"App_rt1", {"NOMOR", "TANGGAL", "SETUJU", "ALASAN1", "ALASAN2"}}, {"App_rt2", {"NOMOR"}}};
  for (const auto& t : tables) {
    const std::string file = inDirectory(dir, t.name);
    try {
      // A false from BUKAFILE closes every table without a message.
      if (!store::BUKAFILE(t.name, false, 5, t.name, dir)) {
        store::db().closeAll();
        return false;
      }
      dbf::Area& area = store::db().current();
      for (std::string_view f : t.fields)
        if (area.fieldIndex(f) < 0) throw dbf::Error(area.path(), "no field " + std::string(f));
      // The index has the table's own name in the same directory and is attached only after the
      // field check passes.
      area.attachIndex(dbf::hostPath(file).string());
    } catch (const dbf::Error& e) {
      refuseFile("Tabel persetujuan " + file + " tidak dapat dibuka (" + e.file().filename().string() +
                 "), tidak ada yang direalisasi");
      return false;
    }
  }
  return true;
}

}  // namespace bjadi::returns
