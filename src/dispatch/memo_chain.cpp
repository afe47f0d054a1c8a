/*
 * Loads, checks, saves and approves dispatch memos of each kind: admin, driver, return,
 * receivables and expedition. Each kind has a header and a line table named by store::memoStage.
 * It also answers which memo holds a given delivery note. loadMemo fills a Memo and keeps a text
 * snapshot of its records. checkNote validates one line against Invoice, Kartu and the other
 * stages' line tables. saveMemo runs inside saveJournalledIn, where it compares the snapshot
 * again, rechecks every note, numbers a new memo from the SETUP counter, and builds a SavePlan of
 * header and line writes. The plan also carries side effects on Invoice and the admin memo lines.
 */
#include "dispatch/memo_chain.h"

#include <algorithm>
#include <cctype>

#include "base/dates.h"
#include "base/value.h"
#include "entry/document_number.h"
#include "entry/entry_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/journalled_save.h"
#include "store/stock/memo_check.h"
#include "store/stock/save_plan.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

const store::MemoStage& stage(int kind) { return store::memoStage(kind); }

dbf::Area& headerArea(int kind) { return store::db().select(std::string(stage(kind).header)); }
dbf::Area& lineArea(int kind) { return store::db().select(std::string(stage(kind).lines)); }

// The trimmed KDCB is padded to its field width and followed by the padded number, matching the
// KDCB+NOMOR index expression.
std::string memoKey(dbf::Area& a, std::string_view kdcb, std::string_view number) {
  return padToField(a, "KDCB", trim(kdcb)) + padToField(a, "NOMOR", number);
}

// Both sides are trimmed, so field padding never makes equal codes differ.
bool sameText(std::string_view a, std::string_view b) { return trim(a) == trim(b); }

// The live header of the memo, current in its area.
bool seekHeader(int kind, std::string_view kdcb, std::string_view number) {
  dbf::Area& h = headerArea(kind);
  store::UseOrder order(h, "KDCB+NOMOR");
  return seekLive(h, memoKey(h, kdcb, number));
}

// The memo's line records: the live ones in order, then the deleted ones
// (reused before anything is appended).
std::vector<uint32_t> lineRecords(int kind, std::string_view kdcb, std::string_view number) {
  dbf::Area& l = lineArea(kind);
  return recordsOfKey(l, "KDCB+NOMOR", memoKey(l, kdcb, number));
}

// The note's header in the document table, current there.
bool seekNote(std::string_view note) {
  dbf::Area& inv = store::db().select("Invoice");
  store::UseOrder order(inv, "INVOICE");
  return seekLive(inv, padToField(inv, "INVOICE", trim(note)));
}

// Sums I_BOX over every live Kartu line of the form and note; a note without lines gives 0.
double boxesOf(const std::string& form, std::string_view note) {
  dbf::Area& k = store::db().select("Kartu");
  store::UseOrder order(k, "FORM+INVOICE");
  const std::string key = padToField(k, "FORM", form) + padToField(k, "INVOICE", trim(note));
  double boxes = 0;
  for (bool ok = seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1)) boxes += k.num("I_BOX");
  return boxes;
}

bool hasRows(const std::string& form, std::string_view note) {
  dbf::Area& k = store::db().select("Kartu");
  store::UseOrder order(k, "FORM+INVOICE");
  return seekLive(k, padToField(k, "FORM", form) + padToField(k, "INVOICE", trim(note)));
}

// The line of the note on a memo of the kind, current in the line table.
bool seekNoteLine(int kind, std::string_view note, std::string_view exceptKdcb, std::string_view exceptNumber,
                  MemoRef* ref) {
  dbf::Area& l = lineArea(kind);
  store::UseOrder order(l, "INVOICE");
  const std::string key = padToField(l, "INVOICE", trim(note));
  // A blank note never matches a line, even though the key was already built.
  if (trim(note).empty()) return false;
  for (bool ok = seekLive(l, key); ok && !l.eof() && l.currentKey() == key; l.skip(1)) {
    // seekLive finds a live first record, but skipping along the key can reach deleted ones.
    if (l.deleted()) continue;
    const std::string kdcb = l.str("KDCB"), number = l.str("NOMOR");
    // Excluding a memo lets it ignore its own line. An empty exceptNumber disables the exclusion,
    // so an unsaved memo excludes nothing.
    if (!exceptNumber.empty() && sameText(kdcb, exceptKdcb) && sameText(number, exceptNumber)) continue;
    const uint32_t rec = l.recno();
    // A line whose header is gone (a memo emptied) holds nothing.
    if (!seekHeader(kind, kdcb, number)) {
      l.go(rec);
      continue;
    }
    dbf::Area& h = headerArea(kind);
    // Counts as approved only when the header has an APPROVAL field and it is set; the date comes
    // from the header's TANGGAL.
    if (ref) *ref = {trim(kdcb), trim(number), h.fieldIndex("APPROVAL") >= 0 && h.logical("APPROVAL"), h.date("TANGGAL")};
    // The line area is left on the found line, so callers read CARTON, TG_KIRIM or TERKIRIM from
    // lineArea afterwards.
    l.go(rec);
    return true;
  }
  return false;
}

// Both arrays are indexed by memo kind, with slot 0 left blank.
const char* kLabel[] = {"", "Memorandum ", "Memo Driver ", "Memo Balik ", "Memo PAJAK ", "Epedisi kirim SJ "};
const char* kAnnounce[] = {"",
                           "Nomor memo ke gudang ini : ",
                           "Nomor memo ke DRIVER ini : ",
                           "Nomor memo kembali ke admin ini : ",
                           "Nomor memo ke Admin Piutang : ",
                           "Nomor Expedisi SJ ke PUSAT ini : "};

// Joins the record text of the header and the live lines in lineRecords order. saveMemo compares
// this with the snapshot taken at load to detect changes made meanwhile.
std::string memoSnapshot(int kind, std::string_view kdcb, std::string_view number) {
  std::string text;
  if (seekHeader(kind, kdcb, number)) text = entry::recordText(headerArea(kind));
  dbf::Area& l = lineArea(kind);
  for (uint32_t rec : lineRecords(kind, kdcb, number)) {
    l.go(rec);
    if (!l.deleted()) text += entry::recordText(l);
  }
  return text;
}

bool hasNotes(const Memo& memo) {
  return std::any_of(memo.lines.begin(), memo.lines.end(), [](const MemoLine& l) { return !trim(l.invoice).empty(); });
}

store::FieldList headerFields(const Memo& memo) {
  store::FieldList f = {{"TANGGAL", memo.date}};
  if (memo.kind != EXPEDITION) f.push_back({"NOTES", memo.notes});
  if (memo.kind == DRIVER) {
    f.push_back({"ARMADA", memo.armada});
    f.push_back({"SOPIR", memo.sopir});
    f.push_back({"JAM_PERGI", memo.jamPergi});
  }
  return f;
}

// The receivables kind falls to default and stores only KDCB, NOMOR and INVOICE.
store::FieldList lineFields(const Memo& memo, const std::string& number, const MemoLine& l) {
  store::FieldList f = {{"KDCB", memo.kdcb}, {"NOMOR", number}, {"INVOICE", l.invoice}};
  switch (memo.kind) {
    case ADMIN: f.push_back({"CARTON", l.carton}); break;
    case DRIVER:
      f.push_back({"TG_KIRIM", l.tgKirim});
      f.push_back({"CARTON", l.carton});
      break;
    case RETURN:
      f.push_back({"TG_KIRIM", l.tgKirim});
      f.push_back({"JAM_KIRIM", l.jam});
      f.push_back({"NOTES", l.notes});
      f.push_back({"TERKIRIM", l.terkirim});
      break;
    case EXPEDITION:
      f.push_back({"TERKIRIM", l.terkirim});
      f.push_back({"NOTES", l.notes});
      break;
    default: break;
  }
  return f;
}

// What a line of the memo does beyond itself: the driver memo stamps the
// delivery date into the note, the return memo copies the delivery onto
// the administration's memo line.
void sideEffects(const Memo& memo, const MemoLine& l, store::SavePlan& plan) {
  // When the note is not found in Invoice, no KIRIM step is added.
  if (memo.kind == DRIVER && seekNote(l.invoice))
    plan.steps.push_back(store::writeStep('I', store::db().select("Invoice").recno(), {{"KIRIM", memo.date}}));
  // Only the first live admin line holding the note is updated. The 'A' area is added for every
  // non-admin kind by memoAreas and addMemoTables.
  if (memo.kind == RETURN && seekNoteLine(ADMIN, l.invoice, {}, {}, nullptr))
    plan.steps.push_back(store::writeStep('A', lineArea(ADMIN).recno(),
                                          {{"TG_KIRIM", l.tgKirim}, {"JAM_KIRIM", l.jam}, {"NOTES", l.notes},
                                           {"TERKIRIM", l.terkirim}}));
}

// The letters H, L, T and A must match those used in addMemoTables and in the plan's steps.
store::SaveAreas memoAreas(int kind) {
  dbf::Session& db = store::db();
  store::SaveAreas areas{db, &db.select("Invoice"), db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"),
                         {{'H', &headerArea(kind)}, {'L', &lineArea(kind)}, {'T', &db.select("SETUP")}}};
  if (kind != ADMIN) areas.others.push_back({'A', &lineArea(ADMIN)});
  return areas;
}

void addMemoTables(store::SavePlan& plan, int kind) {
  dbf::Session& db = store::db();
  store::addTable(plan, 'I', db.select("Invoice"));
  store::addTable(plan, 'H', headerArea(kind));
  store::addTable(plan, 'L', lineArea(kind));
  store::addTable(plan, 'T', db.select("SETUP"));
  if (kind != ADMIN) store::addTable(plan, 'A', lineArea(ADMIN));
}

// A new memo's number: the counter of its kind and branch code + 1, in ten
// digits. A counter behind the memos on file is refused, not skipped: it
// needs mending by hand.
entry::NumberRules memoNumbering(int kind, const std::string& kdcb, dbf::Area& setup) {
  const std::string key = std::string(stage(kind).counter) + trim(kdcb);
  entry::NumberRules r;
  r.onFile = [kind, kdcb](const std::string& number) { return seekHeader(kind, kdcb, number); };
  r.missing = "Setup Nomerator " + key + " belum dibuat, Hubungi Admin";
  // Reads KET under a fresh lock and adds one. For example, counter 41 gives 10000000042, whose
  // last ten digits are 0000000042. A missing SETUP record yields nullopt.
  r.fromCounter = [&setup, key]() -> std::optional<std::string> {
    if (!seekLive(setup, padToField(setup, "SETUP", key))) return std::nullopt;
    store::lockFresh(setup);
    const long long counter = std::atoll(trim(setup.str("KET")).c_str());
    setup.unlock();
    const std::string next = std::to_string(10000000001LL + counter);
    return next.substr(next.size() - 10);
  };
  r.counterTaken = [kind, kdcb](const std::string& number) {
    return kLabel[kind] + trim(kdcb) + " " + number + " Sudah terdaftar";
  };
  r.counterTable = &setup;
  // This lambda and the previous one hold setup by reference, so the rules must not outlive that
  // area.
  r.counterStep = [&setup, key](const std::string& used) -> std::optional<store::SaveStep> {
    if (!seekLive(setup, padToField(setup, "SETUP", key))) return std::nullopt;
    return store::writeStep('T', setup.recno(), {{"KET", used}});
  };
  return r;
}

std::filesystem::path dataRoot() { return store::db().select("MASTBRJ").path().parent_path(); }

}  // namespace

// The deleted filter is switched off so that deleted records under the key are seen, then set back
// to its previous value. Live records come first, then deleted ones, each in index order.
std::vector<uint32_t> recordsOfKey(dbf::Area& area, std::string_view keyExpression, const std::string& key) {
  dbf::Session& db = store::db();
  store::UseOrder order(area, keyExpression);
  const bool filter = db.deletedFilter();
  db.setDeletedFilter(false);
  std::vector<uint32_t> live, dead;
  for (bool ok = area.seek(key); ok && !area.eof() && area.currentKey() == key; area.skip(1))
    (area.deleted() ? dead : live).push_back(area.recno());
  db.setDeletedFilter(filter);
  live.insert(live.end(), dead.begin(), dead.end());
  return live;
}

// Opens the document tables, then the lookup tables, then each stage's header and line tables. The
// first table missing from the catalogue or failing to open closes all tables and returns false.
bool openMemoTables(char branch) {
  if (!entry::openDocumentTables(branch)) return false;
  std::vector<std::pair<std::string, std::string>> tables = {
      {"RELASI", "RELASI"}, {"KARYAWAN", "NIK"}, {"PIUTANG", "NOTA"}, {"TAGIHAN", "INVOICE"},
      {"EXPEDISI", "EXPEDISI"}, {"EXPED1", "NO_EXPED"}, {"EXPED2", "INVOICE"}};
  for (const auto& s : store::memoStages()) {
    tables.push_back({std::string(s.header), "KDCB+NOMOR"});
    tables.push_back({std::string(s.lines), "KDCB+NOMOR"});
  }
  for (const auto& [table, order] : tables) {
    const store::TableDef* def = store::findTable(table);
    if (!def || !entry::openCatalogued(table, def->alias, order)) {
      entry::closeTables();
      return false;
    }
  }
  return true;
}

// Up to ten digits are zero-filled on the left, so "42" becomes "0000000042". Anything else, such
// as "A1" or eleven digits, is padded to ten by base::pad.
std::string memoNumberText(std::string_view typed) {
  const std::string t = trim(typed);
  if (!t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::string(10 - t.size(), '0') + t;
  return base::pad(t, 10);
}

std::string approvedMessage(int kind, const std::string& number) {
  switch (kind) {
    case ADMIN: return "Memo ke Gdg " + trim(number) + " sudah Approval";
    case RETURN: return "Memo kembali ke Admin " + trim(number) + " sudah Approval/dicetak";
    case RECEIVABLES: return "Memo kembali ke PIUTANG " + trim(number) + " sudah Approval/dicetak";
    case EXPEDITION: return "Expedisi SJ : " + trim(number) + " sudah dicetak";
    default: return trim(number) + " sudah Approval";
  }
}

// Resets the memo first, so a memo that is not found comes back empty and dated today. A blank
// number is cleared to an empty string, while an unknown number is kept as typed.
bool loadMemo(Memo& memo, const Date& today) {
  store::KeepCurrentArea keep(store::db());
  memo.lines.clear();
  memo.found = memo.approved = false;
  memo.date = today;
  memo.snapshot.clear();
  if (trim(memo.number).empty() || !seekHeader(memo.kind, memo.kdcb, memo.number)) {
    memo.number = trim(memo.number).empty() ? std::string() : memo.number;
    return false;
  }
  dbf::Area& h = headerArea(memo.kind);
  memo.found = true;
  memo.date = h.date("TANGGAL");
  memo.notes = h.str("NOTES");
  memo.approved = h.fieldIndex("APPROVAL") >= 0 && h.logical("APPROVAL");
  // Expedition memos count as approved once CETAK is set, whatever APPROVAL holds.
  if (memo.kind == EXPEDITION) memo.approved = h.logical("CETAK");
  if (memo.kind == DRIVER) {
    memo.armada = h.str("ARMADA");
    memo.sopir = h.str("SOPIR");
    memo.jamPergi = h.str("JAM_PERGI");
  }
  dbf::Area& l = lineArea(memo.kind);
  for (uint32_t rec : lineRecords(memo.kind, memo.kdcb, memo.number)) {
    l.go(rec);
    if (l.deleted()) continue;
    MemoLine line;
    line.invoice = l.str("INVOICE");
    if (l.fieldIndex("CARTON") >= 0) line.carton = l.num("CARTON");
    if (l.fieldIndex("TG_KIRIM") >= 0) line.tgKirim = l.date("TG_KIRIM");
    // On driver memos the time comes from JAM_REAL rather than JAM_KIRIM.
    if (l.fieldIndex("JAM_KIRIM") >= 0) line.jam = memo.kind == DRIVER ? l.str("JAM_REAL") : l.str("JAM_KIRIM");
    if (l.fieldIndex("NOTES") >= 0) line.notes = l.str("NOTES");
    if (l.fieldIndex("TERKIRIM") >= 0) line.terkirim = l.logical("TERKIRIM");
    if (seekNote(line.invoice)) {
      dbf::Area& inv = store::db().select("Invoice");
      line.sjDate = inv.date("TANGGAL");
      line.relasi = inv.str("RELASI");
      line.form = inv.str("FORM");
      line.kirim = inv.date("KIRIM");
    }
    if (memo.kind == EXPEDITION) line.value = receivableOf(line.invoice).value;
    memo.lines.push_back(std::move(line));
    l.go(rec);
  }
  // The snapshot is taken after the lines are read, from the same records.
  memo.snapshot = memoSnapshot(memo.kind, memo.kdcb, memo.number);
  return true;
}

std::optional<MemoRef> memoHolding(int kind, std::string_view note, std::string_view exceptKdcb,
                                   std::string_view exceptNumber) {
  store::KeepCurrentArea keep(store::db());
  MemoRef ref;
  if (!seekNoteLine(kind, note, exceptKdcb, exceptNumber, &ref)) return std::nullopt;
  return ref;
}

// Returning {} passes the note, and a failure with an empty message leaves the wording to the
// caller. Fields the checks find, such as the note date, relation and cartons, are written into
// line.
Verdict checkNote(const Memo& memo, size_t index, MemoLine& line) {
  store::KeepCurrentArea keep(store::db());
  const std::string note = trim(line.invoice);
  const std::string sj = "nomor sj " + note;
  // A blank note passes without any check.
  if (note.empty()) return {};
  // A note may appear once per memo; the duplicate is reported with its 1-based position.
  for (size_t i = 0; i < memo.lines.size(); ++i)
    if (i != index && sameText(memo.lines[i].invoice, note))
      return {false, sj + " telah diisikan pada urutan ke " + std::to_string(i + 1)};
  // An unsaved memo has no number to exclude, so any memo found holding the note counts as a
  // conflict.
  const std::string self = memo.found ? memo.number : std::string();
  const auto admin = memoHolding(ADMIN, note);
  const bool known = seekNote(note);
  dbf::Area& inv = store::db().select("Invoice");
  if (known) {
    if (inv.logical("BATAL")) return {false, sj + " sudah dibatalkan"};
    const std::string form = inv.str("FORM");
    // Cancelled notes fail before this. Only JUAL+ and KRCB+ pass this check, so a KRCB- return is
    // rejected here.
    if (form != "JUAL+" && form != "KRCB+") return {false, sj + " bukan surat jalan (form " + trim(form) + ")"};
    line.sjDate = inv.date("TANGGAL");
    line.relasi = inv.str("RELASI");
    line.form = form;
    line.kirim = inv.date("KIRIM");
  }
  switch (memo.kind) {
    case ADMIN: {
      if (!known) return {false, {}};
      if (!hasRows(line.form, note)) return {false, sj + " tidak ada isinya "};
      if (auto other = memoHolding(ADMIN, note, memo.kdcb, self))
        return {false, sj + " sudah diexpedisi dg nomor " + other->number};
      line.carton = boxesOf(line.form, note);
      return {};
    }
    case DRIVER: {
      // A driver line needs the note on an approved admin memo and not yet on any return memo or
      // another driver memo. It takes its carton count from the admin line.
      if (!known || !admin) return {false, {}};
      if (!admin->approved) return {false, "Memorandum " + admin->number + " belum approval"};
      if (auto back = memoHolding(RETURN, note))
        return {false, sj + " sudah dikembalikan ke ADM  [" + back->number + "]"};
      if (auto other = memoHolding(DRIVER, note, memo.kdcb, self))
        return {false, sj + " sudah diserahkan ke driver dg nomor " + other->number};
      if (seekNoteLine(ADMIN, note, {}, {}, nullptr)) line.carton = lineArea(ADMIN).num("CARTON");
      return {};
    }
    case RETURN: {
      if (!known || !admin) return {false, {}};
      if (auto other = memoHolding(RETURN, note, memo.kdcb, self))
        return {false, sj + " sudah dikembalikan ke admin dg nomor " + other->number};
      // A blank delivery date is filled from the driver line's date and real time, and the note is
      // marked delivered.
      if (line.tgKirim.empty() && seekNoteLine(DRIVER, note, {}, {}, nullptr)) {
        line.tgKirim = lineArea(DRIVER).date("TG_KIRIM");
        line.jam = lineArea(DRIVER).str("JAM_REAL");
        line.terkirim = true;
      }
      return {};
    }
    case RECEIVABLES: {
      if (!known) return {false, {}};
      if (auto other = memoHolding(RECEIVABLES, note, memo.kdcb, self))
        return {false, sj + " sudah diserahkan ke admin piutang dg no : " + other->number};
      return {};
    }
    // The expedition kind ends here.
    default: {
      if (!known) return {false, {}};
      if (auto other = memoHolding(EXPEDITION, note, memo.kdcb, self))
        return {false, sj + " sudah diexpedisi ke finance dg nomor " + other->number};
      return {};
    }
  }
}

// Walks Invoice from TGLAWAL(from) through `to`, keeping JUAL+ notes that are not cancelled and
// whose number starts with the filter. Each note is run through checkNote on a one-line copy of
// the memo.
std::vector<MemoLine> expeditionCandidates(const Memo& memo, const std::string& filter, const Date& from,
                                           const Date& to) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& inv = db.select("Invoice");
  store::UseOrder byDate(inv, "DTOS(TANGGAL)");
  const std::string prefix = trim(filter), last = to.dtos();
  std::vector<MemoLine> out;
  for (inv.seek(base::TGLAWAL(from).dtos(), true); !inv.eof() && inv.currentKey() <= last; inv.skip(1)) {
    if (inv.str("FORM") != "JUAL+" || inv.logical("BATAL") || inv.str("INVOICE").compare(0, prefix.size(), prefix) != 0)
      continue;
    const uint32_t rec = inv.recno();
    MemoLine l;
    l.invoice = trim(inv.str("INVOICE"));
    const bool administrative = !trim(inv.str("NOMOR_ID")).empty();
    Memo probe = memo;
    probe.lines = {l};
    const bool free = checkNote(probe, 0, probe.lines[0]).ok;
    // The probe's line is copied back, so the fields checkNote filled are kept.
    l = probe.lines[0];
    // A free administrative return is offered with the note RETUR ADMINISTRASI. Other free notes
    // are offered only when an admin line marks them TERKIRIM.
    if (free && administrative) {
      l.notes = "RETUR ADMINISTRASI";
      out.push_back(l);
    } else if (free && seekNoteLine(ADMIN, l.invoice, {}, {}, nullptr) && lineArea(ADMIN).logical("TERKIRIM")) {
      l.terkirim = true;
      out.push_back(l);
    }
    // checkNote moves Invoice, so the walk returns to its record before skipping.
    db.select("Invoice").go(rec);
  }
  // Values are read only for the kept notes, after the walk has finished.
  for (auto& l : out) l.value = receivableOf(l.invoice).value;
  return out;
}

Relation relationOf(const std::string& code) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& r = store::db().select("Relasi");
  store::UseOrder order(r, "RELASI");
  if (!seekLive(r, padToField(r, "RELASI", trim(code)))) return {};
  return {r.str("NAMA"), r.str("KOTA")};
}

std::string employeeName(const std::string& nik) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& k = store::db().select("KARYAWAN");
  store::UseOrder order(k, "NIK");
  return seekLive(k, padToField(k, "NIK", trim(nik))) ? trim(k.str("NAMA")) : std::string();
}

// The first PIUT+ record of the note gives its DEBET and TEMPO; when there is none, an empty
// Receivable is returned.
Receivable receivableOf(const std::string& note) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& p = store::db().select("PIUTANG");
  store::UseOrder order(p, "NOTA");
  const std::string key = padToField(p, "NOTA", trim(note));
  for (bool ok = seekLive(p, key); ok && !p.eof() && p.currentKey() == key; p.skip(1))
    if (trim(p.str("FORM")) == "PIUT+") return {p.num("DEBET"), p.date("TEMPO")};
  return {};
}

Verdict checkDeliveryDate(const Date& d, const Date& sjDate, const Date& today) {
  // Fails when the date is blank, before the note date, or more than seven days after today. For
  // example, with today the 10th, the 17th passes and the 18th fails.
  if (d.empty() || (!sjDate.empty() && d < sjDate) || d > today.plusDays(7)) return {false, {}};
  if (d.dow() == 1) return {false, "tidak boleh kirim hari minggu"};
  return {};
}

SaveOutcome saveMemo(const Memo& memo, const std::string& operatorNik, const Date& today) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  SaveOutcome out;
  const bool notes = hasNotes(memo);
  // A new memo with no filled note lines is not created at all.
  if (!memo.found && !notes) {
    out.message = "nomor : " + trim(memo.number) + " tidak terbentuk";
    return out;
  }
  if (memo.kind == RETURN)
    for (const auto& l : memo.lines)
      if (!trim(l.invoice).empty() && l.tgKirim.empty()) {
        out.message = "tidak bisa disimpan, karena ada tg. kirim yg kosong";
        return out;
      }
  store::SaveAreas areas = memoAreas(memo.kind);
  std::string number;
  bool fresh = false;
  // Returning nullopt from the builder abandons the save, with out.message telling why.
  store::saveJournalledIn(dataRoot(), areas, [&]() -> std::optional<store::SavePlan> {
    store::SavePlan plan;
    addMemoTables(plan, memo.kind);
    dbf::Area& h = headerArea(memo.kind);
    dbf::Area& setup = db.select("SETUP");
    number = memo.number;
    if (memo.found) {
      // Changed or approved elsewhere since it was loaded: load it again.
      if (memoSnapshot(memo.kind, memo.kdcb, memo.number) != memo.snapshot) {
        out.message = "Memo " + trim(memo.number) + " telah diubah di workstation lain, panggil ulang";
        return std::nullopt;
      }
    } else {
      // A new memo takes its number here, and the counter write joins the same plan as the memo
      // records.
      const entry::NumberRules rules = memoNumbering(memo.kind, memo.kdcb, setup);
      entry::DocumentNumber numbering;
      numbering.startNew({});
      const std::optional<std::string> taken = numbering.settle(rules);
      if (!taken) {
        out.message = numbering.refusal();
        return std::nullopt;
      }
      number = *taken;
      fresh = true;
      if (auto step = rules.counterStep(number)) plan.steps.push_back(std::move(*step));
    }
    // This is checked after the snapshot, so a memo approved elsewhere since loading is reported
    // as changed.
    if (memo.found && memo.approved && !memo.mayChangeApproved) {
      out.message = approvedMessage(memo.kind, memo.number);
      return std::nullopt;
    }
    // The notes' rules read again under the lock: what another workstation
    // saved meanwhile counts.
    Memo settled = memo;
    // With the final number set and found true, checkNote skips this memo's own lines when looking
    // for holders.
    settled.number = number;
    settled.found = true;
    for (size_t i = 0; i < settled.lines.size(); ++i) {
      MemoLine probe = settled.lines[i];
      const Verdict v = checkNote(settled, i, probe);
      if (!v.ok) {
        out.message = v.message.empty() ? "nomor sj " + trim(probe.invoice) + " tidak bisa disimpan" : v.message;
        return std::nullopt;
      }
    }
    plan.document = std::string(stage(memo.kind).header) + " " + trim(memo.kdcb) + " " + number;
    // A saved memo left without notes gets its header written with '*', and its live lines get the
    // same below.
    if (!notes) {
      if (seekHeader(memo.kind, memo.kdcb, number)) plan.steps.push_back(store::writeStep('H', h.recno(), {}, '*'));
    } else if (fresh) {
      store::FieldList f = {{"KDCB", memo.kdcb}, {"NOMOR", number}, {"TGINPUT", today}, {"OPERATOR", operatorNik}};
      for (auto& x : headerFields(memo)) f.push_back(x);
      plan.steps.push_back(store::appendStep('H', 2, std::move(f)));
    } else if (seekHeader(memo.kind, memo.kdcb, number)) {
      plan.steps.push_back(store::writeStep('H', h.recno(), headerFields(memo)));
    }
    // A new memo reuses no line records; an existing one gets its live records first, then its
    // deleted ones.
    const std::vector<uint32_t> records = fresh ? std::vector<uint32_t>{} : lineRecords(memo.kind, memo.kdcb, number);
    std::vector<const MemoLine*> kept;
    for (const auto& l : memo.lines)
      if (!trim(l.invoice).empty()) kept.push_back(&l);
    dbf::Area& la = lineArea(memo.kind);
    // The i-th filled note rewrites the i-th record, and extra live records get '*'. Extra notes
    // are appended. For example, 2 live and 1 deleted record with 4 notes give 3 writes and 1
    // append.
    for (size_t i = 0; i < std::max(records.size(), kept.size()); ++i) {
      if (i < records.size()) {
        la.go(records[i]);
        if (i < kept.size())
          plan.steps.push_back(store::writeStep('L', records[i], lineFields(memo, number, *kept[i]), la.deleted() ? '_' : '-'));
        else if (!la.deleted())
          plan.steps.push_back(store::writeStep('L', records[i], {}, '*'));
      } else {
        plan.steps.push_back(store::appendStep('L', 3, lineFields(memo, number, *kept[i])));
      }
      if (i < kept.size()) sideEffects(memo, *kept[i], plan);
    }
    return plan;
  });
  if (!out.message.empty()) return out;
  out.number = number;
  // Only a new memo gets an announcement; a changed memo returns its number with an empty message.
  if (fresh) out.message = kAnnounce[memo.kind] + number;
  return out;
}

Verdict approveMemo(int kind, const std::string& kdcb, const std::string& number, const Date& today) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  store::SaveAreas areas = memoAreas(kind);
  Verdict out;
  store::saveJournalledIn(dataRoot(), areas, [&]() -> std::optional<store::SavePlan> {
    if (!seekHeader(kind, kdcb, number)) {
      out = {false, "Memo " + trim(number) + " tidak ada"};
      return std::nullopt;
    }
    dbf::Area& h = headerArea(kind);
    // APPROVAL is read under a fresh lock, so an approval saved by another workstation is seen
    // before writing.
    store::lockFresh(h);
    const bool already = h.logical("APPROVAL");
    h.unlock();
    if (already) {
      out = {false, approvedMessage(kind, number)};
      return std::nullopt;
    }
    store::SavePlan plan;
    addMemoTables(plan, kind);
    plan.document = std::string(stage(kind).header) + " " + trim(kdcb) + " " + trim(number);
    plan.steps.push_back(store::writeStep('H', h.recno(), {{"APPROVAL", true}, {"TGAPPROV", today}}));
    return plan;
  });
  return out;
}

}  // namespace bjadi::dispatch
