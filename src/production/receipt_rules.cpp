/*
 * Reads production notes over SQL and pairs their lines with what the "Kartu" ledger already
 * booked for that form and number. It also checks edited lines and builds the movement document
 * that saveRealisation stores. openRealisation prefills the lines through matchWarehouse and opens
 * the document number. saveRealisation later builds the document from the edited lines and adds
 * numbering to the save hooks. A line's received item, warehouse and quantity start from the note
 * and are overwritten by any ledger row with the same position.
 */
#include "production/receipt_rules.h"

#include <cstdlib>

#include "base/dates.h"
#include "base/value.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "production/line_position.h"
#include "store/access.h"
#include "store/stock/warehouses.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

// Result notes keep their split in boxes, packs and pieces; goods notes
// have only a total (read as 0 and an empty job order).
std::string linesStatement(const NoteKind& kind) {
  // Goods notes select constant zeros and an empty no_jos under the same column names, so
  // readNoteLines serves both kinds unchanged.
  if (kind.goodsNote())
    return "SELECT d.urutan, '' AS no_jos, d.no_jop, d.kode, 0 AS jml_box, 0 AS jml_pak, 0 AS jml_pcs, "
           "d.qty AS jml_total, h.tanggal FROM npb_d d JOIN npb_h h ON h.form = d.form AND h.nomor = d.nomor "
           "WHERE d.form = ? AND d.nomor = ? ORDER BY d.urutan";
  return "SELECT d.urutan, d.no_jos, d.no_jop, d.kode, d.jml_box, d.jml_pak, d.jml_pcs, d.jml_total, h.tanggal "
         "FROM php_d d JOIN php_h h ON h.form = d.form AND h.nomor = d.nomor "
         "WHERE d.form = ? AND d.nomor = ? ORDER BY d.urutan";
}

}  // namespace

std::string NoteLine::status() const { return realised ? "Sudah Realisasi Tg. " + base::DTOC(realisedOn) : "Belum Realisasi"; }

sql::Result noteHeaders(sql::Connection& db, const NoteKind& kind, const std::string& prefix) {
  const std::string table = kind.goodsNote() ? "npb_h" : "php_h";
  // The table name comes from two fixed names, and the form and prefix are bound values. LIKE
  // CONCAT(?, '%') matches numbers that start with the trimmed prefix, so an empty prefix lists
  // every header of the form.
  return db.query("SELECT nomor, form, tanggal, keterangan FROM " + table +
                      " WHERE form = ? AND nomor LIKE CONCAT(?, '%') ORDER BY nomor",
                  {kind.kind, base::trim(prefix)});
}

std::vector<NoteLine> readNoteLines(sql::Connection& db, const NoteKind& kind, const std::string& number) {
  const sql::Result r = db.query(linesStatement(kind), {kind.kind, base::trim(number)});
  std::vector<NoteLine> lines;
  for (size_t n = 1; n <= r.rowCount(); ++n) {
    NoteLine l;
    l.position = int(r.number(n, "urutan"));
    l.jobOrder = base::trim(r.text(n, "no_jos"));
    // The job and the produced code are padded to 10 characters, the same width matchBooked gives
    // the ledger's KODE.
    l.job = base::pad(r.text(n, "no_jop"), 10);
    l.produced = base::pad(r.text(n, "kode"), 10);
    l.boxes = r.number(n, "jml_box");
    l.packs = r.number(n, "jml_pak");
    l.pieces = r.number(n, "jml_pcs");
    l.total = r.number(n, "jml_total");
    l.noteDate = r.date(n, "tanggal");
    lines.push_back(std::move(l));
  }
  return lines;
}

std::optional<Date> matchWarehouse(const NoteKind& kind, const std::string& number, std::vector<NoteLine>& lines) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area* orders = db.find("BAC_NPP");
  for (NoteLine& l : lines) {
    // These defaults apply when nothing is booked: the received item is the produced item, the
    // quantity is the note's total, and the remark is 20 blanks.
    l.received = l.produced;
    l.quantity = l.total;
    l.remark = std::string(20, ' ');
    // If BAC_NPP is not open, the job order is empty or the seek fails, the remark stays blank and
    // price keeps its prior value.
    if (orders && !l.jobOrder.empty() && orders->seek(l.jobOrder)) {
      l.remark = base::pad(orders->str("NOMOR"), 20);
      l.price = orders->num("HARGA");
    }
  }
  // The result is the date of the first booked row, or nothing when the note was never booked.
  return matchBooked(kind.form(), number, lines);
}

std::optional<Date> matchBooked(const std::string& form, const std::string& number, std::vector<NoteLine>& lines,
                                bool withRemark) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  std::optional<Date> first;
  dbf::Area& kartu = db.select("Kartu");
  store::UseOrder order(kartu, "FORM+INVOICE");
  // The key is the form followed by the trimmed number padded to INVOICE's width, and the loop
  // runs while the current key starts with it.
  const std::string key = form + store::padToField(kartu, "INVOICE", base::trim(number));
  for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().rfind(key, 0) == 0; kartu.skip()) {
    // first takes TANGGAL from the first matching row in FORM+INVOICE order, which is not
    // necessarily the earliest date.
    if (!first) first = kartu.date("TANGGAL");
    const int position = std::atoi(kartu.str("URUTAN").c_str());
    // Every line with the row's position takes that row, and when several rows share a position,
    // the last one read wins. Lines whose position appears in no row keep their defaults and
    // realised stays false.
    for (NoteLine& l : lines) {
      if (l.position != position) continue;
      l.received = base::pad(kartu.str("KODE"), 10);
      l.warehouse = base::pad(kartu.str("GUDANG"), 4);
      // quantity starts the edit from what was booked, and earlier keeps the booked amount for
      // comparison.
      l.quantity = l.earlier = kartu.num("MASUK");
      l.realised = true;
      l.realisedOn = kartu.date("TANGGAL");
      // Only with withRemark do the ledger's KTR and HARGA replace the remark and the price taken
      // from BAC_NPP.
      if (withRemark) {
        l.remark = base::pad(kartu.str("KTR"), 20);
        l.price = kartu.num("HARGA");
      }
    }
  }
  return first;
}

// The checks run in order. A negative quantity is refused first, and zero is accepted with no
// other check. Otherwise a blank code is refused, then an unknown code, and last the warehouse
// check decides; for example, quantity 5 with a blank code gives "Kode Barang harus diisi".
std::string lineRefusal(const NoteLine& line) {
  if (line.quantity < 0) return "Jumlah tidak boleh minus";
  if (line.quantity == 0) return {};  // nothing booked: code and warehouse do not matter
  const std::string code = base::trim(line.received);
  if (code.empty()) return "Kode Barang harus diisi";
  if (!entry::itemFacts(code).found) return "Kode Barang " + code + " tidak ada";
  return store::warehouseRefusal(line.warehouse);
}

RealisationShape shapeOf(const NoteKind& kind) {
  // The row OP is "P+" for both kinds; only the form and the KTR1 text differ.
  return {kind.form(), kind.goodsNote() ? "Realisasi NPB" : "Realisasi LHP", "P+"};
}

store::MovementDocument realisationDocument(const NoteKind& kind, const std::string& number, const Date& date,
                                            const std::vector<NoteLine>& lines, const std::string& kdcb,
                                            const std::string& operatorNik) {
  return realisationDocument(shapeOf(kind), number, date, lines, kdcb, operatorNik);
}

store::MovementDocument realisationDocument(const RealisationShape& shape, const std::string& number,
                                            const Date& date, const std::vector<NoteLine>& lines,
                                            const std::string& kdcb, const std::string& operatorNik) {
  // Today and the time of day are read once, so NOMOR_ID, AUDIT and PAJAK all carry the same
  // moment.
  const Date today = base::today();
  const std::string time = base::timeOfDay();
  store::MovementDocument doc;
  doc.form = shape.form;
  doc.invoice = base::trim(number);
  doc.header = {{"TANGGAL", date},
                {"KDCB", kdcb},
                {"KTR1", shape.ktr1},
                {"OP", std::string("P+")},
                {"CODE_ID", std::string("0")},
                {"OPERATOR", operatorNik},
                {"NOMOR_ID", base::DTOC(today) + "-" + time}};
  doc.newHeaderFields = {{"AUDIT", today}, {"PAJAK", time}};
  doc.rowFields = {{"TANGGAL", date},         {"KDCB", kdcb},           {"OP", shape.rowOp},
                   {"NOTA", doc.invoice},     {"CODE_ID", std::string("0")}, {"OPERATOR", operatorNik},
                   {"AUDIT", today}};
  // With URUTAN left to the line fields, each ledger row keeps its note line's position, which is
  // what matchBooked pairs on later.
  doc.writeUrutan = false;  // a row carries its note line's position
  doc.lastLineIsEntryRow = false;
  for (const NoteLine& l : lines) {
    // A line with quantity 0 gets no ledger row, so clearing a line to 0 leaves it out of the
    // document.
    if (l.quantity == 0) continue;
    store::MovementLine ml;
    ml.kode = base::trim(l.received);
    ml.gudang = base::trim(l.warehouse);
    ml.masuk = l.quantity;
    ml.fields = {{"URUTAN", linePosition(l.position)},
                 {"RELASI", l.job},
                 {"HARGA", l.price},
                 {"I_BOX", l.boxes},
                 {"I_PAK", l.packs},
                 {"I_PCS", l.pieces},
                 {"KTR", l.remark}};
    doc.lines.push_back(std::move(ml));
  }
  return doc;
}

Date openRealisation(const NoteKind& kind, const std::string& number, std::vector<NoteLine>& lines,
                     entry::DocumentNumber& docNumber) {
  const std::string shown = base::trim(number);
  const std::optional<Date> first = matchWarehouse(kind, shown, lines);
  // The trimmed number is opened together with entry::movementSnapshot for this form and number,
  // before any line is edited.
  docNumber.opened(shown, entry::movementSnapshot({kind.form()}, shown));
  // A note realised before keeps its first booked date; otherwise the date comes from
  // BACATANGGALSETUP.
  return first ? *first : BACATANGGALSETUP();
}

std::optional<std::string> saveRealisation(const NoteKind& kind, const std::string& number, const Date& date,
                                           const std::vector<NoteLine>& lines, const std::string& operatorNik,
                                           entry::DocumentNumber& docNumber, store::MovementSaveHooks hooks) {
  // kdcb is SETUP's branch prefix for "P", so SETUP must already be open.
  const std::string kdcb = entry::branchPrefix(store::db().select("SETUP"), "P");
  store::MovementDocument doc = realisationDocument(kind, number, date, lines, kdcb, operatorNik);
  // docNumber adds its numbering to hooks before they are moved into saveMovement.
  docNumber.hook(hooks, entry::movementNumbering({kind.form()}));
  return store::saveMovement(std::move(doc), hooks);
}

Date BACATANGGALSETUP() {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  // LOGSETUP is optional. The first 10 characters of the FILES row's BUDGET are read as a date,
  // and a missing table or row, or an empty date, falls back to today.
  if (dbf::Area* log = db.find("LOGSETUP"); log && log->seek("FILES")) {
    const Date d = base::CTOD(log->str("BUDGET").substr(0, 10));
    if (!d.empty()) return d;
  }
  return base::today();
}

}  // namespace bjadi::production
