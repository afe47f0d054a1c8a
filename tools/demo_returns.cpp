/*
 * Builds the returns and cancellations demo in an installation. Delivery notes and imaginary
 * shipments and returns go through the program's movement save, and a receivable, a delivery-note
 * draft, return drafts, a goods-not-loaded register and the approval tables are appended directly.
 * Every table is opened in the program's shared session under an alias, and add() appends to
 * whichever area holds that alias. The period directory is read from LOGSETUP first. After that,
 * each branch's balance, ledger and header tables are opened as one set under fixed aliases,
 * written through document(), and closed again before the next branch's set is opened.
 */
#include "demo_returns.h"

#include <stdexcept>

#include "base/dates.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace fs = std::filesystem;
namespace {

// Joined to startDir by approvalTables, so the approval tables are placed relative to the start
// directory rather than to the data root.
const char* const kSalesDir = "d:/data/sales";
const char* const kApprovalMarker = "SETUJU-ADM";  // as the realisation compares it

// The session the store functions work on, so tables opened here are the ones document()'s save
// and the balance update see.
dbf::Session& db() { return store::db(); }

// Opens a catalogued table of `dir` into the program's session with every
// index, the one on `controlling` first.
dbf::Area& open(const fs::path& dir, const std::string& name, const std::string& alias,
                const std::string& controlling) {
  const store::TableDef* def = store::findTable(name);
  // An unknown name throws before anything is opened, so the session is left unchanged.
  if (!def) throw std::runtime_error("unknown table " + name);
  db().use(store::fileInDir(dir, def->name, ".dbf").string(), false, alias);
  dbf::Area& a = db().current();
  // If no index key equals `controlling`, nothing is attached in this pass and the second loop
  // attaches all the indexes in catalogue order.
  for (const auto& ix : def->indexes)
    if (ix.key == controlling) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  for (const auto& ix : def->indexes)
    if (ix.key != controlling) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  return a;
}

// The area is looked up by alias rather than taken from the current selection, so it still works
// after other tables have been opened. A refused append throws dbf::Error naming the file, and the
// record is unlocked once its fields are written.
void add(const std::string& alias, const store::FieldList& fields) {
  dbf::Area& a = db().select(alias);
  if (!a.append()) throw dbf::Error(a.path(), "append refused");
  store::writeFields(a, fields);
  a.unlock();
}

// Branch ' ' opens the head-office set. The balance table is opened on GUDANG+KODE, and the ledger
// and headers on FORM+INVOICE.
void openSet(const fs::path& period, char branch) {
  using store::Family;
  open(period, store::familyFile(Family::Stock, branch), "Stock", "GUDANG+KODE");
  open(period, store::familyFile(Family::Ledger, branch), "Kartu", "FORM+INVOICE");
  open(period, store::familyFile(Family::Headers, branch), "Invoice", "FORM+INVOICE");
}

// Frees the three aliases so the next branch's set can be opened under the same names.
void closeSet() {
  for (const char* alias : {"Stock", "Kartu", "Invoice"}) db().close(alias);
}

}  // namespace

// A document written by the program's own save: header, rows and balances.
void document(const std::string& form, const std::string& number, const std::string& op, bool outgoing,
              const std::vector<Row>& rows, store::FieldList header, const std::string& nik, const Date& day) {
  store::MovementDocument doc;
  doc.form = form;
  doc.invoice = number;
  // Each row in `rows` becomes a MovementLine, so the last line is an ordinary row as well.
  doc.lastLineIsEntryRow = false;
  // The caller's header fields come first and these shared ones are appended after them, and every
  // ledger row gets the same date, branch code, OP and operator.
  header.insert(header.end(), {{"TANGGAL", day}, {"KDCB", std::string("PST01")}, {"OP", op}, {"AUDIT", day},
                               {"CODE_ID", std::string("0")}, {"OPERATOR", nik}});
  doc.header = header;
  doc.rowFields = {{"TANGGAL", day}, {"KDCB", std::string("PST01")}, {"OP", op}, {"CODE_ID", std::string("0")},
                   {"OPERATOR", nik}, {"AUDIT", day}};
  for (const Row& r : rows) {
    store::MovementLine l;
    l.kode = r.kode;
    l.gudang = r.gudang;
    (outgoing ? l.keluar : l.masuk) = r.pieces;
    l.fields = {{"HARGA", r.harga}, {"KTR", r.ktr}};
    // Copies the header's RELASI onto each row, so the ledger rows carry the partner too; a header
    // without RELASI, as in SAWAL, gives rows with none.
    for (const auto& f : header)
      if (f.first == "RELASI") l.fields.push_back(f);
    doc.lines.push_back(std::move(l));
  }
  store::saveMovement(doc);
}

namespace {

// Creates the sales directory and both approval tables before appending to them. Only R1-0001 gets
// the SETUJU marker, so R1-0002 stays a request without approval. Each request gets one detail
// line of 24 pieces of BJ0005.
void approvalTables(const fs::path& startDir, const Date& today) {
  const fs::path dir = startDir / kSalesDir;
  fs::create_directories(dir);
  store::createCatalogueTable(dir, *store::findTable("APP_RT1"));
  store::createCatalogueTable(dir, *store::findTable("APP_RT2"));
  open(dir, "APP_RT1", "App_rt1", "NOMOR");
  open(dir, "APP_RT2", "App_rt2", "NOMOR");
  // R1-0001 approved (a tax-base return), R1-0002 submitted, not yet approved.
  add("App_rt1", {{"NOMOR", std::string("R1-0001")}, {"TANGGAL", today}, {"SETUJU", std::string(kApprovalMarker)},
                  {"ALASAN1", std::string("DPP")}, {"ALASAN2", std::string("RETUR BARANG RUSAK")},
                  {"NILAI", 1100000.0}});
  add("App_rt1", {{"NOMOR", std::string("R1-0002")}, {"TANGGAL", today}, {"ALASAN2", std::string("SALAH KIRIM")},
                  {"NILAI", 225000.0}});
  for (const char* n : {"R1-0001", "R1-0002"})
    add("App_rt2", {{"NOMOR", std::string(n)}, {"URUTAN", std::string("  1")}, {"KODE", std::string("BJ0005")},
                    {"QUANTITY", 24.0}});
  db().close("App_rt1");
  db().close("App_rt2");
}

// Three return drafts for relation R001, each with a first line of 24 pieces of BJ0005 from
// SJ-0000101 at 3500. R1-0001 also gets a second line of 12 pieces of BJ0006, and R1-0003 has no
// row in the approval tables.
void returnDrafts(const fs::path& root, const Date& today) {
  open(root, "DRAFTR1", "DRAFTR1", "NOMOR");
  open(root, "DRAFTR2", "DRAFTR2", "NOMOR");
  struct Draft {
    const char* number;
    double nilai;
  };
  for (Draft d : {Draft{"R1-0001", 1100000}, Draft{"R1-0002", 225000}, Draft{"R1-0003", 90000}}) {
    add("DRAFTR1", {{"NOMOR", std::string(d.number)}, {"TANGGAL", today}, {"RELASI", std::string("R001")},
                    {"CODE_ID", std::string("0")}, {"TIPE", std::string("TK")}, {"SALES", std::string("S01")},
                    {"GUDANG", std::string("GD01")}, {"KDCB", std::string("PST01")}, {"NILAI", d.nilai},
                    {"ALASAN1", std::string("BARANG RUSAK")}});
    add("DRAFTR2", {{"NOMOR", std::string(d.number)}, {"URUTAN", std::string("  1")}, {"KODE", std::string("BJ0005")},
                    {"BOX", 1.0}, {"QUANTITY", 24.0}, {"INVOICE", std::string("SJ-0000101")}, {"HARGA", 3500.0}});
  }
  add("DRAFTR2", {{"NOMOR", std::string("R1-0001")}, {"URUTAN", std::string("  2")}, {"KODE", std::string("BJ0006")},
                  {"PCS", 12.0}, {"QUANTITY", 12.0}, {"INVOICE", std::string("SJ-0000101")}, {"HARGA", 4000.0}});
  db().close("DRAFTR1");
  db().close("DRAFTR2");
}

}  // namespace

// Root tables MASTBRJ, SETUP and EXPED7 stay open while the branch sets come and go, and the
// closeAll near the end closes them.
void fillReturnsDemo(const fs::path& root, const fs::path& startDir, const std::string& nik) {
  const Date today = base::today();
  std::string periodName;
  {
    dbf::Area& log = open(root, "LOGSETUP", "LOGSETUP", "LOGEDPATH");
    // Stops at the first row whose DEFAULT is true. If there is none, periodName stays empty and
    // `period` points at the root itself.
    for (log.goTop(); !log.eof() && periodName.empty(); log.skip(1))
      if (log.logical("DEFAULT")) periodName = log.str("LOGEDPATH");
    db().close("LOGSETUP");
  }
  while (!periodName.empty() && periodName.back() == ' ') periodName.pop_back();
  const fs::path period = root / periodName;
  open(root, "MASTBRJ", "MASTBRJ", "KODE");
  open(root, "SETUP", "SETUP", "SETUP");
  open(root, "EXPED7", "EXPED7", "INVOICE+KODE");
  add("SETUP", {{"SETUP", std::string("\xEB" "EXPMUNTAH")}, {"KET", std::string("         1")}});

  // The head office: a printed and an unprinted delivery note, an imaginary
  // shipment and an imaginary return not yet realised.
  openSet(period, ' ');
  document("JUAL+", "SJ-0000101", "J+", true, {{"BJ0005", "GD01", 48, 3500, ""}, {"BJ0006", "GD01", 24, 4000, ""}},
           {{"RELASI", std::string("R001")}, {"CETAK", true}, {"TEMPO", today.plusDays(30)}}, nik, today);
  document("JUAL+", "SJ-0000102", "J+", true, {{"BJ0007", "GD01", 24, 3000, ""}},
           {{"RELASI", std::string("R001")}, {"CETAK", false}}, nik, today);
  document("KRCB+", "IMG-0000002", "KC", true, {{"BJ0009", "GD02", 24, 3000, ""}},
           {{"RELASI", std::string("RPDIST")}, {"KTR1", std::string("IMAJINER KIRIM")}}, nik, today);
  document("KRCB-", "IMG-0000003", "KC", true, {{"BJ0010", "GD02", 12, 3000, ""}},
           {{"RELASI", std::string("RPDIST")}, {"KTR1", std::string("IMAJINER RETUR")}}, nik, today);
  closeSet();
  open(root, "PIUTANG", "PIUTANG", "NOTA");
  // DEBET 264000 is the value of SJ-0000101: 48 × 3500 + 24 × 4000 = 168000 + 96000. Its TEMPO
  // matches the note's thirty days.
  add("PIUTANG", {{"FORM", std::string("PIUT+")}, {"NOTA", std::string("SJ-0000101")}, {"RELASI", std::string("R001")},
                  {"TIPE", std::string("TK")}, {"TANGGAL", today}, {"SALES", std::string("S01")},
                  {"DEBET", 264000.0}, {"TEMPO", today.plusDays(30)}, {"CODE_ID", std::string("0")},
                  {"KDCB", std::string("PST01")}, {"KTR", std::string("PENJUALAN")}, {"CECKING", today},
                  {"OPERATOR", nik}});
  // A delivery-note draft not yet printed (its pieces are held back).
  open(root, "DFT_SJ1", "DFT_SJ1", "INVOICE");
  open(root, "DFT_SJ2", "DFT_SJ2", "INVOICE");
  add("DFT_SJ1", {{"INVOICE", std::string("SJ-0000103")}, {"TANGGAL", today}, {"RELASI", std::string("R001")},
                  {"AUDIT", today}, {"TEMPO", today.plusDays(30)}});
  add("DFT_SJ2", {{"INVOICE", std::string("SJ-0000103")}, {"URUTAN", std::string("  1")},
                  {"KODE", std::string("BJ0008")}, {"GUDANG", std::string("GD01")}, {"KELUAR", 12.0},
                  {"HARGA", 3200.0}});
  // The draft goes through no document save, so its 12 pieces of BJ0008 in GD01 are passed to the
  // balance update by hand, with the head-office set reopened for it.
  openSet(period, ' ');
  store::UPDATESTOCK("GD01", "BJ0008", 12, 0);
  closeSet();

  // The P set: opening stock, and an imaginary return to realise.
  openSet(period, 'P');
  document("SAWAL", "P-0000001", "P+", false, {{"BJ0011", "GD01", 120, 2500, "SALDO AWAL"}}, {}, nik, today);
  // Takes 24 of the 120 pieces of BJ0011 the opening stock just put in P's GD01.
  document("KRCB-", "IMG-0000001", "KC", true, {{"BJ0011", "GD01", 24, 2500, ""}},
           {{"RELASI", std::string("RPDIST")}, {"KTR1", std::string("IMAJINER RETUR")},
            {"SALES", std::string("S01")}, {"PESAN", today}},
           nik, today);
  closeSet();

  // Branch J: opening stock and a return to the head office of goods a
  // carrier left behind on SJ-0000101.
  openSet(period, 'J');
  document("SAWAL", "J-0000001", "P+", false, {{"BJ0005", "GJ01", 96, 3500, "SALDO AWAL"}}, {}, nik, today);
  // The 24 pieces returned name SJ-0000101 in KTR, the same quantity the carrier register below
  // records as one carton left behind.
  document("KRCB-", "RJ-0000001", "CR", true, {{"BJ0005", "GJ01", 24, 3500, "SJ-0000101"}},
           {{"RELASI", std::string("PUSAT")}, {"KTR1", std::string("RETUR KE PUSAT")}}, nik, today);
  closeSet();

  // The register of goods the carrier did not load.
  add("EXPED7", {{"NOMOR", std::string("         1")}, {"TANGGAL", today}, {"FORM", std::string("JUAL+")},
                 {"INVOICE", std::string("SJ-0000101")}, {"RELASI", std::string("R001")},
                 {"KODE", std::string("BJ0005")}, {"CARTON", 1.0}, {"QUANTITY", 24.0}});

  // Gives names to R001 and RPDIST, the relations used by the documents above.
  open(root, "RELASI", "Relasi", "RELASI");
  add("Relasi", {{"RELASI", std::string("R001")}, {"NAMA", std::string("TOKO MAJU JAYA")},
                 {"KOTA", std::string("SOLO")}});
  add("Relasi", {{"RELASI", std::string("RPDIST")}, {"NAMA", std::string("RP DISTRIBUSI")},
                 {"KOTA", std::string("SOLO")}});
  // Clears the session before the drafts and approval tables are opened, because those open and
  // close their own aliases.
  db().closeAll();
  returnDrafts(root, today);
  approvalTables(startDir, today);
  db().closeAll();
}

}  // namespace bjadi::tools::demo
