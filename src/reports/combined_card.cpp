/*
 * Builds the combined stock card over several warehouses in two passes. gather copies the matching
 * ledger rows into a scratch table indexed on KODE plus date: each chosen warehouse of each item,
 * up to the end date, without excluded kinds or cancelled rows. write reads the table back in
 * index order, so each item's rows from every warehouse come merged by date. Rows before the
 * from-date form the opening balance; the rest are listed with a running balance. combinedCard
 * creates and opens the scratch table, runs both passes, pages the result and closes the alias.
 */
#include "reports/combined_card.h"

#include <algorithm>
#include <filesystem>

#include "reports/card_rules.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Layout of the scratch table. KODE and TANGGAL feed its index, and DEBET and KREDIT hold the raw
// ledger quantities, undivided.
const std::vector<dbf::Field>& scratchFields() {
  static const std::vector<dbf::Field> fields = {
      {"KODE", 'C', 10, 0},    {"NAMA", 'C', 20, 0},  {"TANGGAL", 'D', 8, 0}, {"INVOICE", 'C', 20, 0},
      {"DEBET", 'N', 9, 0},    {"KREDIT", 'N', 9, 0}, {"GUDANG", 'C', 4, 0},  {"FORM", 'C', 5, 0},
      {"KET", 'C', 40, 0}};
  return fields;
}

// The chosen warehouses, each once.
std::vector<std::string> warehouses(const CombinedRequest& request) {
  std::vector<std::string> out;
  for (const auto& g : request.gudang) {
    // Keys are trimmed and padded to 4, so fields typed with different trailing blanks count once.
    // Blank fields are dropped.
    const std::string key = gudangKey(g);
    if (!base::trim(key).empty() && std::find(out.begin(), out.end(), key) == out.end()) out.push_back(key);
  }
  return out;
}

void gather(const CombinedRequest& request, dbf::Area& scratch) {
  auto& db = store::db();
  const store::ExcludedKinds excluded = excludedKinds();
  dbf::Area& items = *db.find("Stock");
  dbf::Area& kartu = *db.find("Kartu");
  dbf::Area& headers = *db.find("Invoice");
  const std::string prefix = base::trim(request.kode);
  const std::string toKey = request.to.dtos();
  const auto chosen = warehouses(request);
  // Items come from Stock in code order. The walk stops at the first code that no longer starts
  // with the prefix.
  for (items.seek(prefix); !items.eof() && items.str("KODE").substr(0, prefix.size()) == prefix; items.skip()) {
    const std::string kode = items.str("KODE");
    for (const auto& gudang : chosen) {
      // kode is taken straight from the field, untrimmed, and joined to the padded warehouse to
      // form the ledger seek key.
      const std::string key = kode + gudang;
      for (kartu.seek(key); !kartu.eof() && kartu.currentKey().substr(0, key.size()) == key; kartu.skip()) {
        // The rows of one item and warehouse run in date order, so the first row after the end
        // date ends that warehouse.
        if (kartu.str("TANGGAL") > toKey) break;
        const std::string form = kartu.str("FORM");
        if (excluded.contains(form) || kartu.logical("BATAL")) continue;
        std::string ket;
        // The remark is the header's KTR1 and NOMOR_ID joined; it stays blank when no header
        // matches the form and invoice.
        if (headers.seek(fit(form, 5) + kartu.str("INVOICE")))
          ket = base::rtrim(headers.str("KTR1")) + base::rtrim(headers.str("NOMOR_ID"));
        // append is retried until it returns true. The new record is then filled and unlocked.
        while (!scratch.append()) {
        }
        scratch.replace("KODE", kode);
        scratch.replace("NAMA", items.str("NAMA"));
        scratch.replace("TANGGAL", kartu.date("TANGGAL"));
        scratch.replace("INVOICE", kartu.str("INVOICE"));
        scratch.replace("DEBET", kartu.num("MASUK"));
        scratch.replace("KREDIT", kartu.num("KELUAR"));
        scratch.replace("GUDANG", gudang);
        scratch.replace("FORM", form);
        scratch.replace("KET", ket);
        scratch.unlock();
      }
    }
  }
}

std::vector<ReportLine> heading(const CombinedRequest& request) {
  std::string first = "KARTU STOCK Gudang : ";
  for (const auto& g : request.gudang)
    if (!base::trim(g).empty()) first += g + ", ";
  const std::string rule(kCombinedWidth, '=');
  return {{first, "C"},
          {"Dari Tanggal : " + base::dateText(request.from) + " s/d " + base::dateText(request.to), "C"},
          {rule, "C"},
          {"  TANGGAL    NOMOR                 DEBET      KREDIT       SALDO GDNG FORM  KETERANGAN"
           "                              ",
           "C"},
          {rule, "C"}};
}

void write(const CombinedRequest& request, dbf::Area& scratch, PagedReport& pages) {
  const std::string fromKey = request.from.dtos();
  scratch.goTop();
  while (!scratch.eof()) {
    const std::string kode = scratch.str("KODE");
    const std::string nama = scratch.str("NAMA");
    double balance = 0;
    // Rows before the from-date only add to the opening balance. The loop stops at the item's
    // first row on or after that date, or at the next item.
    for (; !scratch.eof() && scratch.str("KODE") == kode && scratch.str("TANGGAL") < fromKey; scratch.skip())
      balance += scratch.num("DEBET") - scratch.num("KREDIT");
    pages.line("  Kode Barang : " + base::rtrim(kode) + " (" + base::rtrim(nama) + ")");
    // The 29-character label ends the first figure at column 40, like the DEBET figures. The 13
    // blanks put the second under SALDO, at columns 53 to 64.
    pages.line("  Saldo Awal                 " + base::TRANSFORM(balance, "999,999,999") + std::string(13, ' ') +
               base::TRANSFORM(balance, "999,999,999"));
    pages.breakIfFull();
    for (; !scratch.eof() && scratch.str("KODE") == kode; scratch.skip()) {
      balance += scratch.num("DEBET") - scratch.num("KREDIT");
      pages.line("  " + base::dateText(scratch.date("TANGGAL")) + " " + fit(scratch.str("INVOICE"), 15) +
                 masked(scratch.num("DEBET"), "999,999,999") + masked(scratch.num("KREDIT"), "999,999,999") +
                 masked(balance, "999,999,999") + " " + scratch.str("GUDANG") + " " + scratch.str("FORM") + " " +
                 scratch.str("KET"));
      pages.breakIfFull();
    }
    // Each item ends with a dash rule the report width and a blank line.
    pages.line(std::string(kCombinedWidth, '-'));
    pages.line("");
  }
}

}  // namespace

int combinedCard(const CombinedRequest& request, const std::string& scratchName, PageSink& sink) {
  auto& db = store::db();
  const std::filesystem::path dbfPath = scratchName + ".dbf";
  dbf::createTable(dbfPath, scratchFields());
  // Returns 0 pages, without starting the report, when the scratch table cannot be opened.
  if (db.use(dbfPath.string(), true, "kgbtemp") != dbf::Session::OpenStatus::Opened) return 0;
  dbf::Area& scratch = db.select("kgbtemp");
  scratch.createIndex(scratchName + ".ntx", "KODE+DTOS(TANGGAL)");
  gather(request, scratch);
  PagedReport pages(sink, heading(request), request.perPage);
  pages.start();
  write(request, scratch, pages);
  pages.finish();
  // Only the alias is closed; the .dbf and .ntx files stay for the caller.
  db.close("kgbtemp");
  return pages.pages();
}

}  // namespace bjadi::reports
