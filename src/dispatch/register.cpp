/*
 * Maintains two documents: the register memorandum in MEMOSJ, listing delivery notes sent out, and
 * the handover memorandum in REMEMO, listing notes that came back. For each, load fills the
 * in-memory document from live records, check validates and completes one edited line, and save
 * rewrites the records through a journalled save. That save's plan callback settles numbers and
 * rechecks lines under the lock. Saving a handover also sets KEMBALI and TG_BALI on the notes'
 * MEMOSJ records, and both saves raise their counter in SETUP. openRegisterTables must succeed
 * before the rest is used.
 */
#include "dispatch/register.h"

#include <algorithm>

#include "base/runstate.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/journalled_save.h"
#include "store/stock/save_plan.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

// SETUP key whose KET holds the highest register number saved.
const char* const kCounter = "MEMORANDUM";

dbf::Area& memosj() { return store::db().select("MEMOSJ"); }

// The records of the memorandum, live ones first, then deleted ones.
std::vector<uint32_t> records(const std::string& number) {
  return recordsOfKey(memosj(), "NOMOR", padToField(memosj(), "NOMOR", number));
}

bool onFile(const std::string& number) {
  dbf::Area& m = memosj();
  store::UseOrder order(m, "NOMOR");
  return seekLive(m, padToField(m, "NOMOR", number));
}

// Zero-pads n to ten digits by adding 10^10 and keeping the last ten characters: 42 gives
// 0000000042.
std::string tenDigits(long long n) {
  const std::string s = std::to_string(10000000000LL + n);
  return s.substr(s.size() - 10);
}

}  // namespace

bool openRegisterTables() {
  // A non-blank PERWAKILAN opens the document tables in mode 'P', otherwise in mode ' '.
  const char branch = trim(base::state().PERWAKILAN).empty() ? ' ' : 'P';
  if (!entry::openDocumentTables(branch)) return false;
  for (const char* t : {"RELASI", "MEMOSJ", "REMEMO", "KARYAWAN"}) {
    const store::TableDef* def = store::findTable(t);
    // RELASI opens on its RELASI order, KARYAWAN on NIK, and MEMOSJ and REMEMO on NOMOR.
    const std::string order = std::string(t) == "RELASI" ? "RELASI" : std::string(t) == "KARYAWAN" ? "NIK" : "NOMOR";
    // A table missing from the catalogue or failing to open closes the tables through
    // entry::closeTables and reports false.
    if (!def || !entry::openCatalogued(t, def->alias, order)) {
      entry::closeTables();
      return false;
    }
  }
  return true;
}

bool loadRegister(Register& reg) {
  store::KeepCurrentArea keep(store::db());
  reg.lines.clear();
  // A blank number, or one not on file, leaves lines empty and returns false.
  reg.found = !trim(reg.number).empty() && onFile(reg.number);
  if (!reg.found) return false;
  dbf::Area& m = memosj();
  for (uint32_t rec : records(reg.number)) {
    m.go(rec);
    if (m.deleted()) continue;
    // reg.date is taken from every live record, so the last one read wins.
    reg.date = m.date("TANGGAL");
    RegisterLine l{trim(m.str("NO_SJ")), m.date("TG_SJ"), {}, trim(m.str("RELASI")), trim(m.str("NO_PO"))};
    l.relasiName = relationOf(l.relasi).name;
    reg.lines.push_back(l);
  }
  return true;
}

Verdict checkRegisterLine(const Register& reg, size_t index, RegisterLine& line) {
  store::KeepCurrentArea keep(store::db());
  const std::string note = trim(line.noSj);
  // A blank note is rejected with an empty message, while a duplicate gets its 1-based position.
  if (note.empty()) return {false, {}};
  for (size_t i = 0; i < reg.lines.size(); ++i)
    if (i != index && trim(reg.lines[i].noSj) == note)
      return {false, "No Sj : " + note + " ini telah diisikan pada urutan ke " + std::to_string(i + 1)};
  dbf::Area& m = memosj();
  {
    store::UseOrder bySj(m, "NO_SJ");
    const std::string key = padToField(m, "NO_SJ", note);
    // A note already on another memorandum is rejected, naming that memorandum. When reg is not
    // yet on file, any memorandum counts.
    for (bool ok = seekLive(m, key); ok && !m.eof() && m.currentKey() == key; m.skip(1))
      if (m.deleted()) continue;
      else if (!reg.found || trim(m.str("NOMOR")) != trim(reg.number))
        return {false, "No Sj : " + note + " ini telah masuk ke momo No. " + trim(m.str("NOMOR"))};
  }
  dbf::Area& inv = store::db().select("Invoice");
  store::UseOrder byNumber(inv, "INVOICE");
  // The note must be in Invoice and not BATAL. The line is then refilled from the invoice, with
  // Invoice NOMOR becoming the PO number.
  if (!seekLive(inv, padToField(inv, "INVOICE", note)) || inv.logical("BATAL")) return {false, {}};
  line.noSj = note;
  line.tgSj = inv.date("TANGGAL");
  line.relasi = trim(inv.str("RELASI"));
  line.noPo = trim(inv.str("NOMOR"));
  line.relasiName = relationOf(line.relasi).name;
  return {};
}

SaveOutcome saveRegister(const Register& reg, const Date& today) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  SaveOutcome out;
  std::vector<const RegisterLine*> kept;
  for (const auto& l : reg.lines)
    if (!trim(l.noSj).empty()) kept.push_back(&l);
  // A new register with no notes saves nothing and returns an empty outcome.
  if (!reg.found && kept.empty()) return out;
  dbf::Area& m = memosj();
  dbf::Area& setup = db.select("SETUP");
  store::SaveAreas areas{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"),
                         {{'R', &m}, {'T', &setup}}};
  std::string number;
  // Returning nullopt from this callback abandons the save. out.message then carries the reason,
  // which is checked after the call.
  store::saveJournalledIn(db.select("MASTBRJ").path().parent_path(), areas, [&]() -> std::optional<store::SavePlan> {
    store::SavePlan plan;
    store::addTable(plan, 'R', m);
    store::addTable(plan, 'T', setup);
    number = reg.number;
    const bool counter = seekLive(setup, padToField(setup, "SETUP", kCounter));
    // last is the MEMORANDUM counter, or 0 when SETUP has no such record.
    const long long last = counter ? std::atoll(trim(setup.str("KET")).c_str()) : 0;
    if (!reg.found) {
      // A new register takes the number after the counter, stepping past numbers already on file.
      // With counter 41 and 0000000042 taken, it gets 0000000043.
      long long n = last + 1;
      while (onFile(tenDigits(n))) ++n;
      number = tenDigits(n);
    }
    // The notes' rules again, under the lock.
    Register settled = reg;
    settled.number = number;
    settled.found = true;
    // Every non-blank line is checked again against the settled number inside the save, so a note
    // taken by another memorandum in the meantime stops the whole save.
    for (size_t i = 0; i < settled.lines.size(); ++i) {
      RegisterLine probe = settled.lines[i];
      if (trim(probe.noSj).empty()) continue;
      const Verdict v = checkRegisterLine(settled, i, probe);
      if (!v.ok) {
        out.message = v.message.empty() ? "No Sj : " + trim(probe.noSj) + " tidak bisa disimpan" : v.message;
        return std::nullopt;
      }
    }
    // The counter record is created when absent and is raised only when this number exceeds it, so
    // saving an older memorandum never lowers it.
    if (!counter) plan.steps.push_back(store::appendStep('T', 1, {{"SETUP", std::string(kCounter)}, {"KET", number}}));
    else if (last < std::atoll(number.c_str())) plan.steps.push_back(store::writeStep('T', setup.recno(), {{"KET", number}}));
    plan.document = "MEMOSJ " + number;
    // A new register has no records to reuse.
    const std::vector<uint32_t> recs = reg.found ? records(number) : std::vector<uint32_t>{};
    // Records are reused in order. Kept lines overwrite existing records with flag '_' for a
    // deleted record and '-' for a live one. Surplus live records get an empty write with '*'.
    // Lines beyond the records are appended.
    for (size_t i = 0; i < std::max(recs.size(), kept.size()); ++i) {
      store::FieldList f;
      if (i < kept.size())
        f = {{"NOMOR", number},         {"TANGGAL", reg.date},        {"NO_SJ", kept[i]->noSj},
             {"NO_PO", kept[i]->noPo}, {"TG_SJ", kept[i]->tgSj},     {"RELASI", kept[i]->relasi},
             {"TG_INPUT", today}};
      if (i < recs.size()) {
        m.go(recs[i]);
        if (i < kept.size()) plan.steps.push_back(store::writeStep('R', recs[i], f, m.deleted() ? '_' : '-'));
        else if (!m.deleted()) plan.steps.push_back(store::writeStep('R', recs[i], {}, '*'));
      } else {
        plan.steps.push_back(store::appendStep('R', 3, f));
      }
    }
    return plan;
  });
  if (!out.message.empty()) return out;
  out.number = number;
  return out;
}

namespace {

// SETUP key whose KET holds the highest handover number saved.
const char* const kHandoverCounter = "REMORANDUM";

dbf::Area& rememo() { return store::db().select("REMEMO"); }

std::vector<uint32_t> handoverRecords(const std::string& number) {
  return recordsOfKey(rememo(), "NOMOR", padToField(rememo(), "NOMOR", number));
}

// The register record of the note, current in MEMOSJ.
bool seekRegistered(const std::string& note) {
  dbf::Area& m = memosj();
  store::UseOrder bySj(m, "NO_SJ");
  // A blank note never seeks. On success MEMOSJ is left on the record, which callers read through
  // memosj().
  return !trim(note).empty() && seekLive(m, padToField(m, "NO_SJ", trim(note)));
}

// UPMEMO as a step of the plan.
void markReturned(store::SavePlan& plan, const std::string& note, bool returned, const Date& date) {
  // Adds no step when the note is not in the register.
  if (seekRegistered(note))
    plan.steps.push_back(store::writeStep('R', memosj().recno(), {{"KEMBALI", returned}, {"TG_BALI", date}}));
}

}  // namespace

// Only a proposal: the value after the REMORANDUM counter (or 0000000001 without one), not checked
// against REMEMO and not reserved.
std::string proposedHandoverNumber() {
  dbf::Area& setup = store::db().select("SETUP");
  const long long last =
      seekLive(setup, padToField(setup, "SETUP", kHandoverCounter)) ? std::atoll(trim(setup.str("KET")).c_str()) : 0;
  return tenDigits(last + 1);
}

bool loadHandover(Handover& h) {
  store::KeepCurrentArea keep(store::db());
  h.lines.clear();
  dbf::Area& r = rememo();
  h.found = false;
  // found becomes true only if a live record exists. Lines whose note is not in the register keep
  // an empty date, memo and relation name.
  for (uint32_t rec : handoverRecords(h.number)) {
    r.go(rec);
    if (r.deleted()) continue;
    h.found = true;
    h.date = r.date("TANGGAL");
    HandoverLine l{trim(r.str("NO_SJ")), {}, trim(r.str("KET")), trim(r.str("APPROVAL")), {}, {}};
    if (seekRegistered(l.noSj)) {
      l.tgSj = memosj().date("TG_SJ");
      l.memo = trim(memosj().str("NOMOR"));
      l.relasiName = relationOf(memosj().str("RELASI")).name;
    }
    h.lines.push_back(l);
  }
  return h.found;
}

Verdict checkHandoverLine(const Handover& h, size_t index, HandoverLine& line) {
  store::KeepCurrentArea keep(store::db());
  const std::string note = trim(line.noSj);
  if (note.empty()) return {false, {}};
  for (size_t i = 0; i < h.lines.size(); ++i)
    if (i != index && trim(h.lines[i].noSj) == note)
      return {false, "No Sj : " + note + " ini telah diisikan pada urutan ke " + std::to_string(i + 1)};
  // Only the register is searched; REMEMO is not checked for the note on another handover.
  if (!seekRegistered(note)) return {false, {}};
  line.noSj = note;
  line.tgSj = memosj().date("TG_SJ");
  line.memo = trim(memosj().str("NOMOR"));
  line.relasiName = relationOf(memosj().str("RELASI")).name;
  return {};
}

// Only the exact strings Y, N and B are accepted.
bool approvalFlagAccepted(const std::string& flag) { return flag == "Y" || flag == "N" || flag == "B"; }

SaveOutcome saveHandover(const Handover& h, const Date& today) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  SaveOutcome out;
  std::vector<const HandoverLine*> kept;
  for (const auto& l : h.lines)
    if (!trim(l.noSj).empty()) kept.push_back(&l);
  // A blank number saves nothing; handover numbers are never generated here.
  if (trim(h.number).empty()) return out;
  dbf::Area& m = memosj();
  dbf::Area& r = rememo();
  dbf::Area& setup = db.select("SETUP");
  store::SaveAreas areas{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"),
                         {{'R', &m}, {'E', &r}, {'T', &setup}}};
  store::saveJournalledIn(db.select("MASTBRJ").path().parent_path(), areas, [&]() -> std::optional<store::SavePlan> {
    store::SavePlan plan;
    store::addTable(plan, 'R', m);
    store::addTable(plan, 'E', r);
    store::addTable(plan, 'T', setup);
    plan.document = "REMEMO " + h.number;
    const std::vector<uint32_t> recs = handoverRecords(h.number);
    auto fields = [&](size_t i) -> store::FieldList {
      return {{"NOMOR", h.number}, {"TANGGAL", h.date}, {"NO_SJ", kept[i]->noSj},
              {"KET", kept[i]->ket},  {"APPROVAL", kept[i]->approval}, {"TG_INPUT", today}};
    };
    for (size_t i = 0; i < std::max(recs.size(), kept.size()); ++i) {
      if (i < recs.size()) {
        r.go(recs[i]);
        // Before an old record is rewritten or dropped, its note is unmarked, with KEMBALI false
        // and a blank TG_BALI. Notes removed from the handover therefore count as not returned.
        if (!r.deleted()) markReturned(plan, r.str("NO_SJ"), false, Date{});
        if (i < kept.size())
          plan.steps.push_back(store::writeStep('E', recs[i], fields(i), r.deleted() ? '_' : '-'));
        else if (!r.deleted())
          plan.steps.push_back(store::writeStep('E', recs[i], {}, '*'));
      } else {
        plan.steps.push_back(store::appendStep('E', 3, fields(i)));
      }
      // Each kept line's note is then marked returned with the handover's date.
      if (i < kept.size()) markReturned(plan, kept[i]->noSj, true, h.date);
    }
    // As with the register, the counter is created when absent and only ever raised.
    const bool counter = seekLive(setup, padToField(setup, "SETUP", kHandoverCounter));
    if (!counter)
      plan.steps.push_back(store::appendStep('T', 1, {{"SETUP", std::string(kHandoverCounter)}, {"KET", h.number}}));
    else if (std::atoll(trim(setup.str("KET")).c_str()) < std::atoll(h.number.c_str()))
      plan.steps.push_back(store::writeStep('T', setup.recno(), {{"KET", h.number}}));
    return plan;
  });
  // The callback always returns a plan, so the handover's own number is reported.
  out.number = h.number;
  return out;
}

}  // namespace bjadi::dispatch
