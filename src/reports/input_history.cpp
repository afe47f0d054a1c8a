/*
 * Writes the ledger's input history for each item the request selects. For each stock row of that
 * item, in one warehouse or all, it lists the ledger rows dated on or after the start date whose
 * form is neither excluded nor filtered out. Each row shows the realisation date, the transaction
 * and audit dates, the serial difference, the operator and the header's tax fields. A warehouse's
 * heading appears only before its first listed row.
 */
#include "reports/input_history.h"

#include "output/progress.h"
#include "reports/card_rules.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The realisation date of a production report: "LHP  " or else "LHPN "
// followed by the first 10 characters of the document number.
Date realisationDate(const std::string& invoice) {
  dbf::Area& his = *store::db().find("RealHis");
  const std::string number = fit(invoice, 10);
  // "LHP  " is tried before "LHPN ", so the first match wins; an empty Date is returned when
  // neither is found.
  for (const char* form : {"LHP  ", "LHPN "})
    if (his.seek(form + number)) return his.date("TGL_FORM");
  return {};
}

std::string headerTaxText(const std::string& form, const std::string& invoice) {
  dbf::Area& invo = *store::db().find("invo");
  // When the header is missing, 41 blanks keep the tax column's place.
  if (!invo.seek(fit(form, 5) + fit(invoice, 20))) return std::string(41, ' ');
  return invo.str("PAJAK") + " " + invo.str("NOMOR_ID");
}

std::string historyLine(dbf::Area& k) {
  const std::string invoice = k.str("INVOICE");
  const Date realised = realisationDate(invoice);
  const Date audit = k.date("AUDIT");
  std::string s = fit(k.str("GUDANG"), 4) + " " + base::dateText(realised) + " " + base::dateText(k.date("TANGGAL")) +
                  " " + base::dateText(audit);
  // The variance is the audit serial minus the realisation serial. It is blank when either date is
  // empty, since an empty date has no meaningful serial.
  s += realised.empty() || audit.empty() ? std::string(4, ' ')
                                         : base::TRANSFORM(double(audit.serial() - realised.serial()), "9999");
  s += " " + fit(k.str("OPERATOR"), 10) + " " + fit(k.str("FORM"), 5) + " " + fit(invoice, 15) + " " +
       fit(k.str("RELASI"), 9);
  s += masked(k.num("MASUK"), "9999999") + masked(k.num("KELUAR"), "9999999");
  for (const char* f : {"I_BOX", "I_PAK", "I_PCS"}) s += masked(k.num(f), "99999");
  s += priceColumn(k.num("HARGA")) + masked(k.num("DISCOUNT"), "999.99") + masked(k.num("DISCOUNT2"), "999.99");
  // A cancelled row is marked " BTL "; otherwise five blanks keep the width.
  s += k.logical("BATAL") ? " BTL " : "     ";
  return s + headerTaxText(k.str("FORM"), invoice);
}

void showProgress(uint32_t stockRec, uint32_t ledgerRec) {
  // Shows the stock and ledger record numbers on screen rows 23 and 24 while the ledger is
  // scanned.
  output::PROGRESS(23, 0, fit("Stock : " + std::to_string(stockRec), 20), "W+/B");
  output::PROGRESS(24, 0, fit("Kartu : " + std::to_string(ledgerRec), 20), "W+/B");
}

}  // namespace

std::vector<ReportLine> historyHeading(const CardRequest& request) {
  const std::string rule(kHistoryWidth, '=');
  return {{"History : dari Tgl. " + base::dateText(request.start), "C"},
          {"", "C"},
          {rule, "C"},
          {fit("Gdng Tg. LHP    Tg. Tran   Tg. Input  Var Operator   Form  No. Tran        Relasi      Masuk  Keluar"
               "   Box   Pak   Pcs      Harga  Disc1  Disc2  Btl Keterangan",
               kHistoryWidth),
           "C"},
          {rule, "C"}};
}

int inputHistory(const CardRequest& request, PageSink& sink) {
  auto& db = store::db();
  const store::ExcludedKinds excluded = excludedKinds();
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& kartu = *db.find("Kartu");
  // Compared as a string against each ledger row's TANGGAL field to drop rows before the start
  // date.
  const std::string startKey = request.start.dtos();
  PagedReport pages(sink, historyHeading(request), request.perPage);
  pages.start();
  forEachItem(request, [&](dbf::Area& item) {
    const std::string kode = kodeKey(item.str("KODE"));
    // With allWarehouses the key is the code alone, so the stock loop covers every warehouse of
    // the item.
    const std::string stockKey = kode + (request.allWarehouses ? "" : gudangKey(request.gudang));
    // The loop stops at the first stock row whose key no longer starts with stockKey.
    for (stock.seek(stockKey); !stock.eof() && stock.currentKey().substr(0, stockKey.size()) == stockKey;
         stock.skip()) {
      const std::string gudang = stock.str("GUDANG");
      const std::string key = kode + gudangKey(gudang);
      bool shown = false;
      for (kartu.seek(key); !kartu.eof() && kartu.currentKey().substr(0, key.size()) == key; kartu.skip()) {
        showProgress(stock.recno(), kartu.recno());
        // The page test runs before every ledger row, including rows that are then skipped.
        pages.breakIfFull();
        const std::string form = kartu.str("FORM");
        if (excluded.contains(form) || kartu.str("TANGGAL") < startKey || !formPasses(form, request.form))
          continue;
        // The heading is printed once per warehouse, and only when at least one row passes the
        // filters.
        if (!shown)
          pages.line("# KODE : " + base::rtrim(kode) + " NAMA : " + base::rtrim(item.str("NAMA")) +
                         " GUDANG : " + gudang,
                     "C", false);
        shown = true;
        pages.line(historyLine(kartu));
      }
      // Only warehouses that printed rows get a blank line after them.
      if (shown) pages.line("");
    }
  });
  pages.finish();
  return pages.pages();
}

}  // namespace bjadi::reports
