/*
 * Lists the return drafts not yet realised between two dates, filtered by prefixes of relation,
 * type and sales, with their item lines, a value per draft and a running total. RBRL opens the
 * item master, relations and both draft tables, with DRAFTR1 ordered by date. It reads the range
 * and filters in a boxed form and hands listOpenDrafts to outputReport. listOpenDrafts walks
 * DRAFTR1 from the start date, reads each draft's lines from DRAFTR2 by NOMOR, and prints them
 * through a PagedReport under four heading lines.
 */
#include "returns/draft_list.h"

#include "base/dates.h"
#include "returns/cancelled_lists.h"
#include "returns/list_output.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "base/value.h"

namespace bjadi::returns {

using store::padToField;
using store::seekLive;

namespace {

bool beginsWith(const std::string& value, const std::string& filter) {
  // The trimmed value must start with the filter, and an empty filter matches every value.
  return base::trim(value).rfind(filter, 0) == 0;
}

std::string itemName(const std::string& kode) {
  dbf::Session& db = store::db();
  // The caller's current area is kept, so the lookup does not disturb the walk over DRAFTR2.
  store::KeepCurrentArea keep(db);
  dbf::Area& items = db.select("MASTBRJ");
  return fit(seekLive(items, padToField(items, "KODE", kode)) ? items.str("NAMA") : "", 20);
}


// Both the ruled lines and the report width passed to outputReport are taken from the length of
// this heading.
const std::string columns =
    "No. No. Retur       TP Tanggal    Relasi    Nama Relasi                   Sales Gdng    Kode       Nama "
    "Barang           Quantity           Discount          Appov";

}  // namespace

void listOpenDrafts(reports::PageSink& sink, const DraftListRequest& r) {
  dbf::Session& db = store::db();
  const std::string rule(columns.size(), '=');
  reports::PagedReport pages(sink,
                             {{"RETUR BELUM REALISASI RELASI : (" + r.relasi + ") Tanggal : " + base::DTOC(r.from) +
                                   " s/d " + base::DTOC(r.to),
                               "C"},
                              {rule, "C"},
                              {columns, "C"},
                              {rule, "C"}},
                             r.perPage);
  double total = 0;
  int n = 0;
  auto closing = [&] {
    pages.line(rule, "C", false);
    // Closing prints a rule and the running total so far. It runs both before a forced page break
    // and at the end.
    pages.line(std::string(106, ' ') + "TOTAL --> " + base::TRANSFORM(total, "9,999,999,999"), "C", false);
  };
  pages.start();
  dbf::Area& drafts = db.select("DRAFTR1");
  dbf::Area& lines = db.select("DRAFTR2");
  // The walk starts at the DTOS key of the start date and stops at the first draft dated after
  // `to`.
  for (drafts.seek(r.from.dtos(), true); !drafts.eof() && drafts.date("TANGGAL") <= r.to; drafts.skip(1)) {
    if (!beginsWith(drafts.str("RELASI"), r.relasi) || !beginsWith(drafts.str("TIPE"), r.tipe) ||
        !beginsWith(drafts.str("SALES"), r.sales) || drafts.logical("REALISASI"))
      continue;
    // n is raised before the lines are looked up, so a passing draft with no lines still uses up a
    // number.
    ++n;
    const std::string number = drafts.str("NOMOR");
    const std::string key = padToField(lines, "NOMOR", number);
    if (!seekLive(lines, key)) continue;
    // A new page is forced before a draft once the page holds more than perPage lines, with the
    // running total printed first.
    if (pages.counter() > r.perPage) {
      closing();
      pages.pageBreak();
    }
    const std::string first = base::TRANSFORM(double(n), "999") + " " + fit(number, 15) + " " +
                              fit(drafts.str("TIPE"), 2) + " " + base::DTOC(drafts.date("TANGGAL")) + " " +
                              fit(drafts.str("RELASI"), 9) + " " + fit(CNMR(drafts.str("RELASI")), 29) + " " +
                              fit(drafts.str("SALES"), 4) + " " + fit(drafts.str("GUDANG"), 4) + " ";
    const std::string approval = drafts.logical("APPROVAL") ? " Sudah" : " Belum";
    const std::string draftDiscounts =
        base::TRANSFORM(drafts.num("DISCOUNT1"), " 999.99") + base::TRANSFORM(drafts.num("DISCOUNT2"), " 999.99");
    bool firstLine = true;
    // Lines are taken while their key starts with the padded NOMOR. Only the first line carries
    // the draft's columns; the others are indented by 84 spaces to line up with it.
    for (; !lines.eof() && lines.currentKey().compare(0, key.size(), key) == 0; lines.skip(1)) {
      pages.line((firstLine ? first : std::string(84, ' ')) + base::TRANSFORM(double(base::countOf(lines.str("URUTAN"))), " 99 ") +
                 fit(lines.str("KODE"), 10) + " " + itemName(lines.str("KODE")) +
                 base::TRANSFORM(lines.num("QUANTITY"), " 9,999,999") + base::TRANSFORM(lines.num("DISCOUNT1"), " 999.99") +
                 base::TRANSFORM(lines.num("DISCOUNT2"), " 999.99") + draftDiscounts + approval);
      firstLine = false;
      // A long draft may be broken across pages here, in the middle of its lines.
      pages.breakIfFull();
      // DRAFTR2 is re-selected so that the skip moves the lines area after the name lookups.
      db.select("DRAFTR2");
    }
    pages.line(std::string(107, ' ') + "Nilai--> " + base::TRANSFORM(drafts.num("NILAI"), "9,999,999,999"));
    total += drafts.num("NILAI");
    // DRAFTR1 is re-selected so that the outer skip moves the draft area, not the lines.
    db.select("DRAFTR1");
  }
  closing();
  pages.finish();
}

void RBRL() {
  if (!openTables({{"MASTBRJ", "MASTBRJ", "KODE"},
                   {"RELASI", "Relasi", "RELASI"},
                   {"DRAFTR1", "DRAFTR1", "DTOS(TANGGAL)"},
                   {"DRAFTR2", "DRAFTR2", "NOMOR"}}))
    return;
  DraftListRequest r;
  r.from = r.to = base::today();
  std::string relasi(9, ' '), tipe(2, ' '), sales(4, ' ');
  double perPage = 50;
  for (;;) {
    if (!readBoxForm({6, 24, 15, 64, "   RETUR BELUM REALISASI   ", 7, 8, 26, 41},
                     {{"     Tanggal : ", &r.from, "", 0},
                      {" s/d Tanggal : ", &r.to, "", 0},
                      {"      Relasi : ", &relasi, "@!", 9},
                      {"        Tipe : ", &tipe, "@!", 2},
                      {"       Sales : ", &sales, "@!", 4},
                      {"   Baris/Hal : ", &perPage, "99", 0}}))
      break;
    // A refused page size returns to the form with all typed values kept.
    if (!perPageAccepted(perPage)) continue;
    r.relasi = base::trim(relasi);
    r.tipe = base::trim(tipe);
    r.sales = base::trim(sales);
    // The "99" picture limits the value to two digits, and the check above refused anything below
    // 1, so perPage lies between 1 and 99 here.
    r.perPage = int(perPage);
    outputReport(int(columns.size()), "LAPORAN", 2, [&](reports::PageSink& sink) { listOpenDrafts(sink, r); });
  }
  store::db().closeAll();
}

}  // namespace bjadi::returns
