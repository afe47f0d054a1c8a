// SJBATAL, DSJBCT: the two lists of the "PEMBATALAN" menu, delivery notes
// cancelled in a period and delivery notes not yet printed.
#include "returns/cancelled_lists.h"

#include <functional>

#include "base/dates.h"
#include "returns/list_output.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "base/value.h"

namespace bjadi::returns {

using store::padToField;
using store::seekLive;

namespace {

// Returns `width` blanks when the area is not open. The lookup is by `field` but the result is
// NAMA, fitted to `width`, with an empty name when the seek fails. KeepCurrentArea puts back the
// caller's selected area, so a loop over another area is not disturbed.
std::string lookupName(std::string_view alias, std::string_view field, std::string_view value, size_t width) {
  dbf::Session& db = store::db();
  dbf::Area* area = db.find(alias);
  if (!area) return std::string(width, ' ');
  store::KeepCurrentArea keep(db);
  const bool found = seekLive(*area, padToField(*area, field, value));
  return fit(found ? area->str("NAMA") : std::string(), width);
}

// Calls `visit` for every record of the current order of `area` dated from..to
// (the controlling index is on the date), starting at the first date that has one.
void eachDated(dbf::Area& area, const Date& from, const Date& to, const std::function<void(dbf::Area&)>& visit) {
  dbf::Session& db = store::db();
  // Soft seek on the DTOS key starts at the first date on or after `from`, and the walk stops at
  // the first record dated after `to`. This needs the area ordered by DTOS(TANGGAL), as SJBATAL
  // and DSJBCT open it.
  for (area.seek(from.dtos(), true); !area.eof() && area.date("TANGGAL") <= to; area.skip(1)) {
    visit(area);
    // Reselects the walked area because `visit` may have selected another.
    db.select(area.alias());
  }
}

// Turns a percent into a multiplier: 10 gives 0.9. Two discounts of 10 and 5 compound to 0.9 *
// 0.95 = 0.855, not 0.85.
double percentOff(double discount) { return (100 - discount) / 100; }

// Rounds half away from zero to two places before formatting with the mask.
std::string money(double v, std::string_view mask) { return base::TRANSFORM(base::roundHalfAway(v, 2), mask); }

std::vector<reports::ReportLine> headingLines(const std::string& title, const std::string& rule,
                                              const std::string& columns) {
  return {{title, "C"}, {rule, "C"}, {columns, "C"}, {rule, "C"}};
}

}  // namespace

std::string CNMK(std::string_view nik) { return lookupName("KARYAWAN", "NIK", nik, 20); }
std::string CNMR(std::string_view relasi) { return lookupName("Relasi", "RELASI", relasi, 30); }

// Each note's value is the sum of KELUAR * HARGA over its rows, with the row DISCOUNT and both
// header discounts applied. It is rounded per note before it is added to the running total.
void listCancelled(reports::PageSink& sink, const PeriodList& r) {
  dbf::Session& db = store::db();
  const std::string rule(109, '=');
  reports::PagedReport pages(
      sink,
      headingLines("DAFTAR SURAT JALAN BATAL, Periode " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to), rule,
                   " NO. NO. SJ          TANGGAL    RELASI        NILAI (Rp) ALASAN               TG. BATAL  "
                   "DIBATALKAN OLEH     "),
      r.perPage);
  double total = 0;
  int n = 0;
  // Prints the rule and the running total. It is used at each page break and at the end, so every
  // page closes with the total so far.
  auto closing = [&] {
    pages.line(rule, "C", false);
    pages.line(std::string(31, ' ') + "Jumlah " + money(total, "999,999,999,999.99"), "C", false);
  };
  pages.start();
  dbf::Area& heads = db.select("Invoice");
  dbf::Area& kartu = db.select("Kartu");
  eachDated(heads, r.from, r.to, [&](dbf::Area& h) {
    if (!h.logical("BATAL")) return;
    double value = 0;
    const double headerOff = percentOff(h.num("DISCOUNT")) * percentOff(h.num("DISCOUNT2"));
    eachWithKey(kartu, padToField(kartu, "FORM", h.str("FORM")) + padToField(kartu, "INVOICE", h.str("INVOICE")),
                [&](dbf::Area& row) {
                  value += row.num("KELUAR") * row.num("HARGA") * percentOff(row.num("DISCOUNT")) * headerOff;
                });
    value = base::roundHalfAway(value, 2);
    total += value;
    // The page closes only once the line counter has passed perPage.
    if (pages.counter() > r.perPage) {
      closing();
      pages.breakIfFull();
    }
    const std::string ktr2 = h.str("KTR2");
    pages.line(base::TRANSFORM(double(++n), "9999") + " " + fit(h.str("INVOICE"), 15) + " " +
               base::DTOC(h.date("TANGGAL")) + " " + fit(h.str("RELASI"), 9) + " " + money(value, "999,999,999.99") +
               " " + fit(h.str("KTR1"), 20) + " " + fit(ktr2, 10) + " " + CNMK(ktr2.size() > 11 ? ktr2.substr(11, 10) : ""));
  });
  closing();
  pages.finish();
}

// Two passes share one running value total: the drafts, then the working set's own documents.
// Cartons are counted only in the draft pass.
void listUnprinted(reports::PageSink& sink, const PeriodList& r) {
  dbf::Session& db = store::db();
  const std::string rule(123, '=');
  reports::PagedReport pages(
      sink,
      headingLines("DAFTAR SJ BELUM CETAK, Periode : " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to), rule,
                   " NO. NO. SJ          TGL. SJ    TG. INPUT  RELASI    NAMA                                  NILAI "
                   "(Rp)     CARTON TGL. TEMPO"),
      r.perPage);
  double total = 0, boxes = 0;
  int n = 0;
  auto jumlah = [&] { return std::string(76, ' ') + "Jumlah " + money(total, "999,999,999,999.99"); };
  auto lineStart = [&](dbf::Area& h) {
    return base::TRANSFORM(double(++n), "9999") + " " + fit(h.str("INVOICE"), 15) + " " +
           base::DTOC(h.date("TANGGAL")) + " " + base::DTOC(h.date("AUDIT")) + " " + fit(h.str("RELASI"), 9) +
           " " + CNMR(h.str("RELASI"));
  };
  auto breakIfFull = [&] {
    if (pages.counter() <= r.perPage) return;
    pages.line(rule, "C", false);
    pages.line(jumlah(), "C", false);
    pages.breakIfFull();
  };
  auto matches = [&](dbf::Area& h) {
    // Unprinted, and the trimmed RELASI starts with the filter. An empty filter matches every
    // relation.
    return !h.logical("CETAK") && base::trim(h.str("RELASI")).rfind(r.relasi, 0) == 0;
  };
  dbf::Area& drafts = db.select("Invoice");
  dbf::Area& draftLines = db.select("Kartu");
  auto hasDraftLines = [&](const std::string& number) {
    // Looks in the draft lines (area "Kartu") by number in both passes. A working-set document is
    // listed only when a draft line with its number exists.
    return seekLive(draftLines, padToField(draftLines, "INVOICE", number));
  };
  pages.start();
  eachDated(drafts, r.from, r.to, [&](dbf::Area& h) {
    if (!matches(h) || !hasDraftLines(h.str("INVOICE"))) return;
    const double headerOff = percentOff(h.num("DISCOUNT")) * percentOff(h.num("DISCOUNT2"));
    double value = 0, cartons = 0;
    eachWithKey(draftLines, padToField(draftLines, "INVOICE", h.str("INVOICE")), [&](dbf::Area& l) {
      value += l.num("KELUAR") * l.num("HARGA") * percentOff(l.num("DISCOUNT")) * percentOff(l.num("DISCOUNT2")) *
               headerOff;
      dbf::Area& items = db.select("MASTBRJ");
      // An item not found in MASTBRJ gives DOS 0. Kartu is reselected afterwards because this
      // lookup selects MASTBRJ.
      const double dos = seekLive(items, padToField(items, "KODE", l.str("KODE"))) ? items.num("DOS") : 0;
      cartons += base::DIV(l.num("KELUAR"), dos);
      db.select("Kartu");
    });
    value = base::roundHalfAway(value, 2);
    total += value;
    boxes += cartons;
    breakIfFull();
    // insert(0, " ") adds one blank before the value column.
    pages.line(lineStart(h) + money(value, "99,999,999,999.99").insert(0, " ") + " " +
               base::TRANSFORM(base::roundHalfAway(cartons, 2), "999,999.99") + " " + base::DTOC(h.date("TEMPO")));
  });
  pages.line(rule, "C", false);
  pages.line(jumlah() + " " + base::TRANSFORM(base::roundHalfAway(boxes, 2), "999,999.99"), "C", false);

  // The working set's own documents, on a new page.
  pages.pageBreak();
  dbf::Area& heads = db.select("Inv");
  dbf::Area& krt = db.select("Krt");
  eachDated(heads, r.from, r.to, [&](dbf::Area& h) {
    if (!matches(h) || !hasDraftLines(h.str("INVOICE"))) return;
    const double headerOff = percentOff(h.num("DISCOUNT")) * percentOff(h.num("DISCOUNT2"));
    double value = 0;
    eachWithKey(krt, padToField(krt, "FORM", h.str("FORM")) + padToField(krt, "INVOICE", h.str("INVOICE")),
                [&](dbf::Area& l) {
                  value += l.num("KELUAR") * l.num("HARGA") * percentOff(l.num("DISCOUNT")) *
                           percentOff(l.num("DISCOUNT2")) * headerOff;
                });
    value = base::roundHalfAway(value, 2);
    total += value;
    breakIfFull();
    pages.line(lineStart(h) + " " + money(value, "99,999,999,999.99") + " " + base::DTOC(h.date("TEMPO")));
  });
  pages.line(rule, "C", false);
  pages.line(jumlah(), "C", false);
  pages.finish();
}

namespace {

// Asks again until perPageAccepted takes the lines per page. A cancelled form returns false, which
// ends the caller's loop. The relation is padded to 9 for editing and trimmed afterwards.
bool readPeriodForm(const std::string& title, PeriodList& r, bool withRelation) {
  double perPage = r.perPage;
  std::string relasi = base::pad(r.relasi, 9);
  std::vector<FormField> fields = {{"    Periode : ", &r.from, "", 0}, {"s/d Periode : ", &r.to, "", 0}};
  if (withRelation) fields.push_back({"     Relasi : ", &relasi, "@!", 9});
  fields.push_back({withRelation ? "    Brs/Hal : " : "  Baris/Hal : ", &perPage, "999", 0});
  for (;;) {
    if (!readBoxForm({4, 20, 14 + (withRelation ? 1 : 0), 60, title, 6, 9, 28, 42, "b+/b", "W/n"}, fields))
      return false;
    if (perPageAccepted(perPage)) break;
  }
  r.perPage = int(perPage);
  r.relasi = base::trim(relasi);
  return true;
}

}  // namespace

// Opens the chosen branch's stock, ledger and headers, with the headers in date order for
// eachDated. The report is shown once per accepted form until the form is cancelled, and then
// every area is closed.
void SJBATAL() {
  auto branch = listBranch("PJSBDUKMHI");
  if (!branch) return;
  using store::Family;
  if (!openTables({{store::familyFile(Family::Stock, *branch), "Stock", "KODE+GUDANG"},
                   {store::familyFile(Family::Ledger, *branch), "Kartu", "FORM+INVOICE"},
                   {store::familyFile(Family::Headers, *branch), "Invoice", "DTOS(TANGGAL)"},
                   {"RELASI", "Relasi", "RELASI"},
                   {"KARYAWAN", "KARYAWAN", "NIK"}}))
    return;
  PeriodList r;
  r.from = r.to = base::today();
  while (readPeriodForm(" DAFTAR SURAT JALAN BATAL ", r, false))
    outputReport(109, "BATAL", 2, [&](reports::PageSink& sink) { listCancelled(sink, r); });
  store::db().closeAll();
}

// The drafts are opened as "Invoice"/"Kartu" and the branch's own files as "Inv"/"Krt", the names
// listUnprinted's two passes read.
void DSJBCT() {
  auto branch = listBranch("PJSBDT");
  if (!branch) return;
  using store::Family;
  if (!openTables({{store::familyFile(Family::Stock, *branch), "Stock", "GUDANG+KODE"},
                   {store::familyFile(Family::Ledger, *branch), "Krt", "FORM+INVOICE"},
                   {store::familyFile(Family::Headers, *branch), "Inv", "DTOS(TANGGAL)"},
                   {"DFT_SJ2", "Kartu", "INVOICE"},
                   {"DFT_SJ1", "Invoice", "DTOS(TANGGAL)"},
                   {"RELASI", "Relasi", "RELASI"},
                   {"PAJAK", "PAJAK", "INVOICE"},
                   {"MASTBRJ", "MASTBRJ", "KODE"}}))
    return;
  PeriodList r;
  r.from = r.to = base::today();
  while (readPeriodForm(" DAFTAR SURAT JALAN BELUM CETAK", r, true))
    outputReport(123, "BATAL", 2, [&](reports::PageSink& sink) { listUnprinted(sink, r); });
  store::db().closeAll();
}

}  // namespace bjadi::returns
