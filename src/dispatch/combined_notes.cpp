/*
 * Keeps groups of delivery notes of one form in GABUNGSJ, one record per note, each keyed by FORM
 * and a ten-place NOMOR. loadGroup fills a CombinedGroup's slots from the group's live records in
 * index order and keeps a text snapshot of them. checkSlot judges one slot against the other
 * slots, the Invoice headers and the other groups. saveGroup passes numbering rules, a re-check
 * (refuse) and a journalled writer to entry::DocumentNumber::saveDirect. The writer pairs the
 * group's records, deleted ones included, with slots by position, so groupRecords must list them
 * in the same order on every call.
 */
#include "dispatch/combined_notes.h"

#include <algorithm>

#include "base/runstate.h"
#include "base/value.h"
#include "entry/document_number.h"
#include "entry/entry_tables.h"
#include "entry/numbering.h"
#include "lookups/lookups.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/journalled_save.h"
#include "store/stock/save_journal.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

// The group table's role in the save journal.
constexpr char kGroupRole = 'J';

// Besides returning GABUNGSJ, this makes it the session's current area, which is why the public
// functions here hold a KeepCurrentArea.
dbf::Area& groups() { return store::db().select("GABUNGSJ"); }

// Both parts are padded to their field widths so the key equals the FORM+NOMOR index key exactly;
// groupRecords stops at the first record whose key is not equal.
std::string groupKey(dbf::Area& g, std::string_view form, std::string_view number) {
  return padToField(g, "FORM", form) + padToField(g, "NOMOR", number);
}

// The group's records in index order, the deleted ones among them: a save
// pairs record i with slot i.
std::vector<uint32_t> groupRecords(std::string_view form, std::string_view number) {
  dbf::Session& db = store::db();
  dbf::Area& g = groups();
  store::UseOrder order(g, "FORM+NOMOR");
  const std::string key = groupKey(g, form, number);
  // The deleted filter is switched off only for the walk, so deleted records are listed too, and
  // the operator's setting is put back before returning.
  const bool filter = db.deletedFilter();
  db.setDeletedFilter(false);
  std::vector<uint32_t> records;
  // A failed seek leaves the list empty; otherwise every record with this exact key is collected,
  // in index order.
  for (bool ok = g.seek(key); ok && !g.eof() && g.currentKey() == key; g.skip(1)) records.push_back(g.recno());
  db.setDeletedFilter(filter);
  return records;
}

// Only live members contribute text. loadGroup stores this text and groupNumbering's snapshot rule
// rebuilds it, so an unchanged group gives the same text both times.
std::string groupSnapshot(std::string_view form, std::string_view number) {
  dbf::Area& g = groups();
  std::string text;
  for (uint32_t rec : groupRecords(form, number)) {
    g.go(rec);
    if (!g.deleted()) text += entry::recordText(g);
  }
  return text;
}

// Padding is ignored, so "A1" and "A1   " count as the same note.
bool sameNote(std::string_view a, std::string_view b) { return trim(a) == trim(b); }

// onFile tells whether a live group record holds the number, and snapshot returns its current
// text. Both lambdas select GABUNGSJ, so they keep the caller's current area. form is captured by
// copy.
entry::NumberRules groupNumbering(const std::string& form) {
  entry::NumberRules r;
  r.onFile = [form](const std::string& number) {
    store::KeepCurrentArea keep(store::db());
    dbf::Area& g = groups();
    store::UseOrder order(g, "FORM+NOMOR");
    return seekLive(g, groupKey(g, form, number));
  };
  r.snapshot = [form](const std::string& number) {
    store::KeepCurrentArea keep(store::db());
    return groupSnapshot(form, number);
  };
  r.missing = "Nomor gabungan harus diisi";
  return r;
}

// These are the fields written into a freshly appended member record; reused records get only
// TANGGAL and INVOICE.
store::FieldList memberFields(const CombinedGroup& group, const std::string& number, const std::string& note) {
  return {{"FORM", group.form}, {"NOMOR", number}, {"INVOICE", note}, {"TANGGAL", group.date}};
}

}  // namespace

// When any open fails, closeTables closes everything, including the document tables opened first.
// For example, if RELASI opens but GABUNGSJ has no catalogue entry, all tables are closed and the
// result is false.
bool openCombinedTables(char branch) {
  if (!entry::openDocumentTables(branch)) return false;
  for (const auto& [table, order] : std::vector<std::pair<std::string, std::string>>{
           {"RELASI", "RELASI"}, {"GABUNGSJ", "FORM+NOMOR"}}) {
    const store::TableDef* def = store::findTable(table);
    if (!def || !entry::openCatalogued(table, def->alias, order)) {
      entry::closeTables();
      return false;
    }
  }
  return true;
}

// A second "G" from KODECABANG means no branch was chosen. An empty answer gives ' '; otherwise
// the first character is used, so "B " becomes 'B'.
std::optional<char> combinedBranch() {
  std::string branch = trim(base::state().PERWAKILAN);
  if (branch == "G") {
    branch = trim(lookups::KODECABANG());
    if (branch == "G") return std::nullopt;
  }
  return branch.empty() ? ' ' : branch[0];
}

// The trimmed form is sought as a partial key, so any live document whose FORM+INVOICE key begins
// with it counts. An empty form is false without a seek.
bool formKnown(std::string_view form) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& inv = store::db().select("Invoice");
  store::UseOrder order(inv, "FORM+INVOICE");
  return !trim(form).empty() && seekLive(inv, trim(form));
}

// There is no KeepCurrentArea here. Invoice is left current and positioned on the header, and
// checkSlot reads BATAL from that position. An empty number is false without a seek.
bool seekDocument(std::string_view form, std::string_view number) {
  dbf::Area& inv = store::db().select("Invoice");
  store::UseOrder order(inv, "FORM+INVOICE");
  return !trim(number).empty() &&
         seekLive(inv, padToField(inv, "FORM", trim(form)) + padToField(inv, "INVOICE", trim(number)));
}

// For example, " 12 " becomes "12" followed by eight spaces.
std::string groupNumberText(std::string_view typed) { return base::pad(trim(typed), 10); }

// The slots are reset to kGroupSlots blanks first. Deleted records are skipped, so live notes fill
// the slots from the front. The date is taken from the first live record, live records beyond the
// slot count are dropped, and the snapshot is taken only when something was found.
bool loadGroup(CombinedGroup& group) {
  store::KeepCurrentArea keep(store::db());
  group.slots.assign(store::kGroupSlots, std::string());
  group.found = false;
  group.snapshot.clear();
  dbf::Area& g = groups();
  size_t i = 0;
  for (uint32_t rec : groupRecords(group.form, group.number)) {
    g.go(rec);
    if (g.deleted()) continue;
    if (!group.found) group.date = g.date("TANGGAL");
    group.found = true;
    if (i < group.slots.size()) group.slots[i++] = trim(g.str("INVOICE"));
  }
  if (group.found) group.snapshot = groupSnapshot(group.form, group.number);
  return group.found;
}

// The checks run in a fixed order: blank, duplicate within the group, on file under the group's
// form, cancelled, held by another group. The first failure wins. For a duplicate, the slot number
// reported is 1-based; if slots 1 and 3 match and slot 1 is checked, the message says "urutan ke
// 3".
Verdict checkSlot(const CombinedGroup& group, size_t index) {
  store::KeepCurrentArea keep(store::db());
  const std::string note = trim(group.slots[index]);
  if (note.empty()) return {};
  const std::string sj = "nomor sj " + note;
  for (size_t i = 0; i < group.slots.size(); ++i)
    if (i != index && sameNote(group.slots[i], note))
      return {false, sj + " telah diisikan pada urutan ke " + std::to_string(i + 1)};
  // The second search uses the INVOICE order alone, so a note on file under another form can be
  // named with that form.
  if (!seekDocument(group.form, note)) {
    // Say why: on file under another form, or not at all.
    dbf::Area& inv = store::db().select("Invoice");
    store::UseOrder order(inv, "INVOICE");
    if (seekLive(inv, padToField(inv, "INVOICE", note)))
      return {false, sj + " bukan form " + trim(group.form) + " (form " + trim(inv.str("FORM")) + ")"};
    return {false, sj + " tidak ada"};
  }
  // This relies on seekDocument having left Invoice on the note's header.
  if (store::db().select("Invoice").logical("BATAL")) return {false, sj + " sudah dibatalkan"};
  for (const std::string& other : store::groupsHolding(groups(), group.form, note))
    if (!group.found || other != trim(group.number)) return {false, sj + " sudah digabung dg nomor " + other};
  return {};
}

// The numbering, rules and closures built here are passed to saveDirect, which returns the number
// saved under, if any.
GroupSaved saveGroup(const CombinedGroup& group) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  GroupSaved out;
  const bool notes =
      std::any_of(group.slots.begin(), group.slots.end(), [](const std::string& s) { return !trim(s).empty(); });
  // A loaded group whose slots are all blank is still saved, so that its records get deleted.
  if (!group.found && !notes) {
    out.message = "Gabungan " + trim(group.number) + " tidak ada SJ-nya, tidak disimpan";
    return out;
  }
  entry::DocumentNumber numbering;
  if (group.found) numbering.opened(group.number, group.snapshot);
  else numbering.startNew(group.number);
  const entry::NumberRules rules = groupNumbering(group.form);
  // The notes' rules read again under the lock: what another workstation
  // saved meanwhile counts.
  auto refuse = [&](const std::string& number) -> std::string {
    // Every slot is re-checked under the number actually being saved. The group is marked found so
    // that its own records do not count as another group. The first failing message is returned
    // and also kept in out.message; an empty string means every slot passed.
    CombinedGroup settled = group;
    settled.number = base::pad(number, 10);
    settled.found = true;
    for (size_t i = 0; i < settled.slots.size(); ++i)
      if (const Verdict v = checkSlot(settled, i); !v.ok) return out.message = v.message;
    return {};
  };
  auto write = [&](const std::string& number, store::SaveJournal& journal) {
    // The records are listed again here, by the number being saved, not taken from the earlier
    // load.
    const std::vector<uint32_t> records = groupRecords(group.form, number);
    // Record i takes slot i (the slots as shown: a blank one deletes its record).
    std::vector<std::string> bySlot(group.slots.size());
    for (size_t i = 0; i < group.slots.size(); ++i) bySlot[i] = trim(group.slots[i]);
    dbf::Area& g = groups();
    std::vector<store::SaveStep> steps;
    size_t i = 0;
    // The flag is '_' when the record being rewritten is deleted and '-' when it is live. A live
    // record facing a blank slot gets the '*' step, and a deleted record facing a blank slot gets
    // no step at all.
    for (; i < records.size(); ++i) {
      g.go(records[i]);
      const bool dead = g.deleted();
      if (i < bySlot.size() && !bySlot[i].empty())
        steps.push_back(store::writeStep(kGroupRole, records[i], {{"TANGGAL", group.date}, {"INVOICE", bySlot[i]}},
                                         dead ? '_' : '-'));
      else if (!dead)
        steps.push_back(store::writeStep(kGroupRole, records[i], {}, '*'));
    }
    // Slots past the existing records are appended. For example, with two records and slots A, B,
    // C, the records take A and B and C is appended; blank trailing slots add nothing.
    for (; i < bySlot.size(); ++i)
      if (!bySlot[i].empty()) steps.push_back(store::appendStep(kGroupRole, 3, memberFields(group, number, bySlot[i])));
    store::saveRecordsJournalled(journal, kGroupRole, g, std::move(steps));
  };
  // told is set before saveDirect runs, so it also covers any message refuse records there.
  out.told = true;
  out.number = numbering.saveDirect(db.select("MASTBRJ").path().parent_path(), rules, write, refuse);
  return out;
}

}  // namespace bjadi::dispatch
