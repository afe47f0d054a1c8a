// NEWLHP, NEWNPB: realising production's result notes ("LHP", "LHPN") and
// goods notes ("NPB", "NPBN") into the stock of branch P. The note is read
// from the production database; the warehouse confirms per line the item
// received, the warehouse and the quantity (receipt_rules.h, receipt_screen.h).
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/production.h"
#include "production/production_db.h"
#include "production/receipt_rules.h"
#include "production/pick_rows.h"
#include "production/receipt_screen.h"
#include "ui/message.h"

namespace bjadi::production {

namespace receipts {

namespace {

// The chosen note number from the headers whose number begins with
// `prefix`, or "" on Esc.
std::string pickNote(sql::Connection& db, const NoteKind& kind, const std::string& prefix) {
  sql::Result r = noteHeaders(db, kind, prefix);
  ui::GridRows rows;
  for (size_t n = 1; n <= r.rowCount(); ++n)
    rows.push_back({base::pad(r.text(n, "nomor"), 10), base::pad(r.text(n, "form"), 5), r.date(n, "tanggal"),
                    base::pad(r.text(n, "keterangan"), 40)});
  if (rows.empty()) {
    ui::PESAN("Tidak ada PHP");
    return {};
  }
  return pickRow(std::move(rows), {"Nomor", "Form", "Tanggal", "Keterangan"}, {"@!", "@!", "", "@!"});
}

// CARIMPB: the note's lines from production, matched with what the
// warehouse booked before.
bool loadNote(sql::Connection& db, const NoteKind& kind, std::string& number, std::vector<NoteLine>& lines, Date& date,
              entry::DocumentNumber& docNumber) {
  try {
    if (const size_t q = number.find('?'); q != std::string::npos) {
      number = pickNote(db, kind, number.substr(0, q));
      if (number.empty()) return false;
    }
    if (base::trim(number).empty()) return true;  // the screen ends
    lines = readNoteLines(db, kind, number);
  } catch (const sql::Error& e) {
    showSqlFailure(e.what());
    return false;
  }
  const std::string shown = base::trim(number);
  if (lines.empty()) {
    ui::ALERT(kind.goodsNote() ? "-= No. Form " + shown + " tidak terdaftar =-"
                               : "-= No. Form " + shown + " bukan form LHP " + (kind.job() ? " JOB " : "NON JOB") + " =-",
              {"Enter"});
    return false;
  }
  date = openRealisation(kind, shown, lines, docNumber);
  return true;
}

bool openMore() {
  return entry::openCatalogued("BAC_NPP", "BAC_NPP", "NO_JOS") &&
         entry::openCatalogued("LOGSETUP", "LOGSETUP", "LOGEDPATH");
}

void run(const std::string& kindText) {
  NoteKind kind{kindText};
  std::unique_ptr<sql::Connection> db = openProduction();
  if (!db) return;
  ReceiptScreen spec;
  spec.title = kind.goodsNote() ? "REALISASI NPB (NEW)" : "REALISASI HASIL PRODUKSI (NEW)";
  spec.kindShown = kind.kind;
  spec.listTitle = "BATAL";
  spec.unlockCode = "ACC";
  spec.pickFields = {"KODE", "NAMA", "GOLONGAN"};
  spec.pickHeadings = {"Kode", "Nama", "Golongan"};
  spec.defaultDate = BACATANGGALSETUP;
  spec.openTables = openMore;
  spec.load = [&](std::string& number, std::vector<NoteLine>& lines, Date& date, entry::DocumentNumber& docNumber) {
    return loadNote(*db, kind, number, lines, date, docNumber);
  };
  spec.save = [&](const std::string& number, const Date& date, const std::vector<NoteLine>& lines,
                  const std::string& nik, entry::DocumentNumber& docNumber, store::MovementSaveHooks hooks) {
    return saveRealisation(kind, number, date, lines, nik, docNumber, std::move(hooks));
  };
  runReceiptScreen(spec);
  db->close();
}

}  // namespace
}  // namespace receipts

void NEWLHP(const std::string& kind) { receipts::run(kind); }
void NEWNPB(const std::string& kind) { receipts::run(kind); }

}  // namespace bjadi::production
