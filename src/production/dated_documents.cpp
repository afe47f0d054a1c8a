/*
 * Selects branch P's document lines dated in a period. It reads the headers in date order and,
 * under each header, that header's ledger rows. openDatedDocumentTables must have succeeded first,
 * because datedDocumentLines selects the "Invoice" and "Kartu" aliases and itemFacts dereferences
 * the found MASTBRJ area. The walk runs under scoped KeepCurrentArea and UseOrder guards for the
 * two areas it uses.
 */
#include "production/dated_documents.h"

#include <algorithm>

#include "base/value.h"
#include "entry/entry_tables.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

}  // namespace

bool openDatedDocumentTables() {
  // The && chain stops at the first table that fails to open, and the tables opened before it stay
  // open.
  return entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE") && entry::openCatalogued("GOLONG", "GOLONG", "URUTAN+KODE") &&
         entry::openCatalogued("SETUP", "Setup", "SETUP") &&
         entry::openCatalogued("STOCKIP", "Invoice", "DTOS(TANGGAL)") &&
         entry::openCatalogued("STOCKKP", "Kartu", "FORM+INVOICE+URUTAN");
}

std::vector<DocumentLine> datedDocumentLines(const DatedDocumentsRequest& r) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& headers = db.select("Invoice");
  dbf::Area& kartu = db.select("Kartu");
  store::UseOrder byDate(headers, "DTOS(TANGGAL)");
  store::UseOrder byDocument(kartu, "FORM+INVOICE+URUTAN");
  const std::string kode = base::trim(r.kode), gudang = base::trim(r.gudang), skip = base::trim(r.skipNumbers);
  std::vector<DocumentLine> lines;
  headers.seek(r.from.dtos(), true);
  // The headers are in date order, so the first header dated after `to` ends the walk. Nothing
  // after it can still qualify.
  for (; !headers.eof() && !(r.to < headers.date("TANGGAL")); headers.skip()) {
    const std::string form = base::trim(headers.str("FORM"));
    const std::string number = base::trim(headers.str("INVOICE"));
    // Form codes are compared exactly after trimming. Headers the seek landed on that are dated
    // before `from` are skipped.
    if (headers.date("TANGGAL") < r.from || std::find(r.forms.begin(), r.forms.end(), form) == r.forms.end()) continue;
    // A blank skip prefix excludes no numbers. Cancelled headers are left out entirely.
    if ((!skip.empty() && number.starts_with(skip)) || headers.logical("BATAL")) continue;
    DocumentLine head;
    head.form = form;
    head.invoice = number;
    head.sales = base::trim(headers.str("SALES"));
    head.relasi = base::trim(headers.str("RELASI"));
    head.tanggal = headers.date("TANGGAL");
    head.firstOfDocument = true;
    // The ledger's key holds the number blank-padded to the field.
    const std::string key = headers.str("FORM") + headers.str("INVOICE");
    // When the seek finds nothing, the document contributes no lines. Rows are read while their
    // padded form and number begin with the header's key.
    for (bool ok = kartu.seek(key); ok && !kartu.eof() && (kartu.str("FORM") + kartu.str("INVOICE")).starts_with(key);
         kartu.skip()) {
      DocumentLine line = head;
      line.kode = base::trim(kartu.str("KODE"));
      line.gudang = base::trim(kartu.str("GUDANG"));
      // A skipped row keeps firstOfDocument pending, so the flag lands on the first line actually
      // listed. A document whose rows are all filtered out yields nothing.
      if (kartu.logical("BATAL") || !line.kode.starts_with(kode) || !line.gudang.starts_with(gudang)) continue;
      line.masuk = kartu.num("MASUK");
      line.keluar = kartu.num("KELUAR");
      lines.push_back(std::move(line));
      head.firstOfDocument = false;
    }
  }
  return lines;
}

ItemFacts itemFacts(const std::string& kode) {
  dbf::Area& master = *store::db().find("MASTBRJ");
  store::UseOrder items(master, "KODE");
  ItemFacts f;
  // An item the master lacks keeps blank facts with dos 0, and cartonsOf then gives 0 cartons.
  if (store::seekLive(master, kode)) {
    f.nama = base::trim(master.str("NAMA"));
    f.golongan = base::trim(master.str("GOLONGAN"));
    f.dos = master.num("DOS");
  }
  return f;
}

}  // namespace bjadi::production
