/*
 * Builds the per-job production receipts report. `openJobReceiptTables` opens the item master, the
 * setup and the branch's ledger card table under the aliases the other functions select.
 * `jobReceipts` walks the ledger's "PROD+" rows, keeps those in the period whose job begins with
 * the entered prefix and that are not cancelled, then adds name, carton size and price from
 * MASTBRJ and sorts the rows. `jobReceiptsReport` prints those rows either summed per job and item
 * or one by one, followed by a grand total.
 */
#include "production/job_receipts.h"

#include <algorithm>
#include <map>

#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/dated_documents.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

using reports::fit;

// Quantity, cartons, price and value, as the heading places them.
std::string figures(double qty, double dos, double harga) {
  // The value column is `qty * harga`, worked out here and not read from the ledger; cartons come
  // from `cartonsOf` with the item's DOS.
  return " " + base::TRANSFORM(qty, "9,999,999") + " " + base::TRANSFORM(cartonsOf(qty, dos), "9999.99") + " " +
         base::TRANSFORM(harga, "9,999,999.99") + " " + base::TRANSFORM(qty * harga, "9,999,999,999");
}

}  // namespace

// The `&&` chain stops at the first table that does not open. The ledger's name is "STOCKK" plus
// the branch letter, so branch 'P' opens "STOCKKP" as "Kartu".
bool openJobReceiptTables(char branch) {
  return entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE") && entry::openCatalogued("SETUP", "Setup", "SETUP") &&
         entry::openCatalogued("STOCKK" + std::string(1, branch), "Kartu", "FORM+INVOICE");
}

std::vector<JobReceipt> jobReceipts(const JobReceiptsRequest& r) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& kartu = db.select("Kartu");
  store::UseOrder byForm(kartu, "FORM+INVOICE");
  const std::string job = base::trim(r.job);
  std::vector<JobReceipt> rows;
  // The seek lands on the first "PROD+" key in FORM+INVOICE order, and the loop ends when FORM
  // changes. A failed seek yields no rows.
  for (bool ok = kartu.seek("PROD+"); ok && !kartu.eof() && base::trim(kartu.str("FORM")) == "PROD+"; kartu.skip()) {
    const Date d = kartu.date("TANGGAL");
    const std::string relasi = base::trim(kartu.str("RELASI"));
    // Both period ends are inclusive. A blank job prefix matches every RELASI, because every
    // string starts with the empty one.
    if (d < r.from || r.to < d || !relasi.starts_with(job) || kartu.logical("BATAL")) continue;
    JobReceipt row;
    row.job = relasi;
    row.tanggal = d;
    row.nota = base::trim(kartu.str("NOTA"));
    // A row without NOTA is shown under its INVOICE number instead.
    if (row.nota.empty()) row.nota = base::trim(kartu.str("INVOICE"));
    row.kode = base::trim(kartu.str("KODE"));
    row.masuk = kartu.num("MASUK");
    rows.push_back(std::move(row));
  }
  dbf::Area& master = *db.find("MASTBRJ");
  store::UseOrder items(master, "KODE");
  // An item not found live in the master keeps a blank name and zero carton size and price, so it
  // adds quantity but no value.
  for (JobReceipt& row : rows)
    if (store::seekLive(master, row.kode)) {
      row.nama = base::trim(master.str("NAMA"));
      row.dos = master.num("DOS");
      row.harga4 = master.num("HARGA4");
    }
  // The stable sort keeps the ledger's own order among rows with equal job, date and note.
  std::stable_sort(rows.begin(), rows.end(), [](const JobReceipt& a, const JobReceipt& b) {
    if (a.job != b.job) return a.job < b.job;
    if (a.tanggal != b.tanggal) return a.tanggal < b.tanggal;
    return a.nota < b.nota;
  });
  return rows;
}

// The detail layout adds the date and note columns to the summary layout.
int jobReceiptsWidth(const JobReceiptsRequest& r) { return r.rekap ? 89 : 111; }

void jobReceiptsReport(const JobReceiptsRequest& r, const std::vector<JobReceipt>& rows, reports::PageSink& sink) {
  const std::string rule(size_t(jobReceiptsWidth(r)), '=');
  const std::string job = base::trim(r.job);
  reports::PagedReport page(
      sink,
      {{(r.rekap ? "REKAP HASIL PRODUKSI JOB : " : "DETAIL HASIL PRODUKSI JOB : ") + job, "C"},
       {"TANGGAL : " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to), "C"},
       {rule, "C"},
       {r.rekap ? "NO JOB       KODE       NAMA                       QTY     BOX        HARGA        JUMLAH"
                : "NO TANGGAL    JOB       NOTA       KODE       NAMA                       QTY     BOX        HARGA"
                  "        JUMLAH",
        "C"},
       {rule, "C"}},
      r.perPage);
  page.start();
  double qty = 0, value = 0;
  int counter = 0;
  std::string lastJob;
  // The counter restarts whenever the job changes, so jobs A, A, B are numbered 1, 2, 1. This
  // relies on the rows arriving grouped by job.
  auto numbered = [&](const std::string& jobOfRow) {  // numbered within each job
    if (jobOfRow != lastJob) counter = 0;
    lastJob = jobOfRow;
    return base::TRANSFORM(double(++counter), "99") + " ";
  };
  if (r.rekap) {
    // The map orders the summary by job and then item code, not by date. The first row of each
    // pair supplies the name, cartons and price for the sum.
    std::map<std::pair<std::string, std::string>, JobReceipt> sums;  // by job and item
    for (const JobReceipt& row : rows) {
      auto [it, added] = sums.try_emplace({row.job, row.kode}, row);
      if (!added) it->second.masuk += row.masuk;
    }
    for (const auto& [key, sum] : sums) {
      if (sum.masuk == 0) continue;  // receipts that add up to nothing are left out
      page.breakIfFull();
      page.line(numbered(sum.job) + fit(sum.job, 9) + " " + fit(sum.kode, 10) + " " + fit(sum.nama, 20) +
                figures(sum.masuk, sum.dos, sum.harga4));
      qty += sum.masuk;
      value += sum.masuk * sum.harga4;
    }
  } else {
    for (const JobReceipt& row : rows) {
      page.breakIfFull();
      page.line(numbered(row.job) + base::DTOC(row.tanggal) + " " + fit(row.job, 9) + " " + fit(row.nota, 10) + " " +
                fit(row.kode, 10) + " " + fit(row.nama, 20) + figures(row.masuk, row.dos, row.harga4));
      qty += row.masuk;
      value += row.masuk * row.harga4;
    }
  }
  page.line(rule, "C", false);
  // The label is pushed right by width minus 65 places: 24 for the 89-column summary, 46 for the
  // detail. The cartons and price columns are left blank.
  page.line(fit("", size_t(jobReceiptsWidth(r) - 65)) + fit("** T O T A L **", 20) + " " +
                base::TRANSFORM(qty, "9,999,999") + std::string(21, ' ') + " " + base::TRANSFORM(value, "9,999,999,999"),
            "C", false);
  page.finish();
}

}  // namespace bjadi::production
