/*
 * Takes six delivery notes through the memo stages so each stage holds one. It switches the shared
 * session's search path to the installation and its period, then opens the memo tables and adds a
 * "0" counter row per memo stage for the GDG code. It then writes the notes as JUAL+ documents,
 * fills in their box counts and groups three into a combined note. After that it saves and
 * approves the memos in stage order. Every step that fails throws runtime_error prefixed "demo
 * memo:".
 */
#include "demo_dispatch.h"

#include <stdexcept>

#include "base/dates.h"
#include "demo_returns.h"
#include "dispatch/combined_notes.h"
#include "dispatch/memo_chain.h"
#include "entry/entry_tables.h"
#include "platform/dbf/dbf.h"
#include "store/access.h"
#include "store/stock/journalled_save.h"
#include "store/stock/memo_check.h"
#include "store/stock/movement_save.h"
#include "store/stock/work_area.h"

namespace bjadi::tools::demo {
namespace fs = std::filesystem;
namespace {

using namespace bjadi::dispatch;

const char* const kBranchCode = "GDG";  // the warehouse staff's department

void require(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error("demo memo: " + what);
}

// Returns the number saveMemo assigned and throws with its message when none was assigned.
std::string save(Memo memo, const std::string& nik, const Date& day) {
  const SaveOutcome out = saveMemo(memo, nik, day);
  require(out.number.has_value(), out.message);
  return *out.number;
}

// The line carries only the note number and is checked at its own index after being appended.
void noteLine(Memo& memo, const std::string& note) {
  MemoLine l;
  l.invoice = note;
  memo.lines.push_back(l);
  const Verdict v = checkNote(memo, memo.lines.size() - 1, memo.lines.back());
  require(v.ok, note + ": " + v.message);
}

// The notes' rows in boxes, packs and pieces of their items, as the sales
// side writes them.
void boxCounts(const fs::path& root, const std::vector<std::string>& notes) {
  dbf::Session& db = store::db();
  dbf::Area& k = db.select("Kartu");
  dbf::Area& m = db.select("MASTBRJ");
  store::UseOrder rows(k, "FORM+INVOICE");
  store::UseOrder items(m, "KODE");
  for (const auto& note : notes) {
    // Each part is padded to its field's width, so the key matches the FORM+INVOICE index.
    const std::string key = store::padToField(k, "FORM", "JUAL+") + store::padToField(k, "INVOICE", note);
    std::vector<uint32_t> found;
    // Record numbers are gathered before any write, and the loop stops at the first key that
    // differs.
    for (bool ok = store::seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1)) found.push_back(k.recno());
    for (uint32_t rec : found) {
      k.go(rec);
      require(store::seekLive(m, store::padToField(m, "KODE", k.str("KODE"))), "item of " + note);
      const double q = k.num("KELUAR"), dos = m.num("DOS"), pak = m.num("PAK");
      // With q=32, dos 24 and pak 6: one box, (32-24)/6 = 1 pack, 2 pieces. A zero DOS or PAK
      // leaves those counts at zero, and the rest stays in pieces.
      const double box = dos > 0 ? double(long(q / dos)) : 0;
      const double packs = pak > 0 ? double(long((q - box * dos) / pak)) : 0;
      store::writeRecordJournalled(root, 'B', k, rec, {{"I_BOX", box}, {"I_PAK", packs}, {"I_PCS", q - box * dos - packs * pak}});
    }
  }
}

// A combined note of three of the notes, for the group screens and prints.
void combinedNote(const std::vector<std::string>& notes, const Date& day) {
  // The group is saved as JUAL+ number GAB-0001, its slots filled in the order of `notes`.
  require(entry::openCatalogued("GABUNGSJ", "GABUNGSJ", "FORM+NOMOR"), "GABUNGSJ");
  CombinedGroup group;
  group.form = "JUAL+";
  group.number = groupNumberText("GAB-0001");
  group.date = day;
  for (size_t i = 0; i < notes.size(); ++i) group.slots[i] = notes[i];
  const GroupSaved saved = saveGroup(group);
  require(saved.number.has_value(), "combined note: " + saved.message);
}

}  // namespace

void fillDispatchDemo(const fs::path& root, const std::string& period, const std::string& nik) {
  dbf::Session& db = store::db();
  const Date today = base::today();
  // Every note and memo is dated from six days ago.
  const Date sent = today.plusDays(-6);
  // Open tables are closed before the search path changes, so the memo tables open from `root` and
  // `period`.
  db.closeAll();
  const auto searchPath = db.searchPath();
  db.setSearchPath({root, root / period});
  require(openMemoTables(' '), "tables");

  // The memo branch code and the counter of every kind.
  dbf::Area& setup = db.select("SETUP");
  auto setupRow = [&](const std::string& key, const std::string& ket) {
    require(setup.append(), "SETUP");
    store::writeFields(setup, {{"SETUP", key}, {"KET", ket}});
    setup.unlock();
  };
  for (const auto& s : store::memoStages()) setupRow(std::string(s.counter) + kBranchCode, "0");
  setupRow(kBranchCode, "GUDANG BARANG JADI");

  // Six delivery notes of a week ago: 201 on no memo, 202 in the warehouse,
  // 203 with a driver, 204 back with the administration, 205 with
  // receivables, 206 on a memo the warehouse has not yet approved.
  const char* notes[] = {"SJ-0000201", "SJ-0000202", "SJ-0000203", "SJ-0000204", "SJ-0000205", "SJ-0000206"};
  const char* items[] = {"BJ0021", "BJ0022", "BJ0023", "BJ0024", "BJ0025", "BJ0026"};
  // Note i carries 48+24*i pieces of its own item from GD01 at 3000 each (48 to 168), is marked
  // printed and is due 30 days after sending.
  for (int i = 0; i < 6; ++i)
    document("JUAL+", notes[i], "J+", true, {{items[i], "GD01", 48.0 + 24 * i, 3000, ""}},
             {{"RELASI", std::string("R001")}, {"CETAK", true}, {"TEMPO", sent.plusDays(30)}}, nik, sent);

  boxCounts(root, {notes, notes + 6});
  // Every note was printed: "Cetak Form" prints them again.
  combinedNote({notes[1], notes[2], notes[3]}, sent);

  Memo admin;
  admin.kind = ADMIN;
  admin.kdcb = kBranchCode;
  admin.date = sent;
  admin.notes = "KIRIMAN MINGGU INI";
  // Notes 202 to 205 go on the administration memo, which is then approved.
  for (int i = 1; i < 5; ++i) noteLine(admin, notes[i]);
  const std::string adminNumber = save(admin, nik, sent);
  require(approveMemo(ADMIN, kBranchCode, adminNumber, sent).ok, "approval");

  // A copy of the administration header without its lines, holding only note 206; it is saved but
  // not approved.
  Memo waiting = admin;
  waiting.lines.clear();
  noteLine(waiting, notes[5]);
  save(waiting, nik, sent);

  Memo driver;
  driver.kind = DRIVER;
  driver.kdcb = kBranchCode;
  driver.date = sent.plusDays(1);
  driver.armada = "AD 1234 XY";
  driver.sopir = "5001";
  driver.jamPergi = "07:30";
  // Notes 203 to 205 go on the driver memo with next-day sending dates.
  for (int i = 2; i < 5; ++i) noteLine(driver, notes[i]);
  for (auto& l : driver.lines) l.tgKirim = sent.plusDays(1);
  save(driver, nik, sent.plusDays(1));

  Memo back;
  back.kind = RETURN;
  back.kdcb = kBranchCode;
  back.date = sent.plusDays(2);
  // Notes 204 and 205 come back marked delivered at 10:15.
  for (int i = 3; i < 5; ++i) noteLine(back, notes[i]);
  for (auto& l : back.lines) {
    l.tgKirim = sent.plusDays(1);
    l.jam = "10:15";
    l.terkirim = true;
  }
  const std::string backNumber = save(back, nik, sent.plusDays(2));
  require(approveMemo(RETURN, kBranchCode, backNumber, sent.plusDays(2)).ok, "return approval");

  Memo receivables;
  receivables.kind = RECEIVABLES;
  receivables.kdcb = kBranchCode;
  receivables.date = sent.plusDays(3);
  // Only note 205 reaches receivables.
  noteLine(receivables, notes[4]);
  const std::string pjk = save(receivables, nik, sent.plusDays(3));
  require(approveMemo(RECEIVABLES, kBranchCode, pjk, sent.plusDays(3)).ok, "receivables approval");

  db.closeAll();
  // The search path that was in place before this function is restored.
  db.setSearchPath(searchPath);
}

}  // namespace bjadi::tools::demo
