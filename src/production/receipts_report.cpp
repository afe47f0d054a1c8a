/*
 * Produces the production receipts report. openReceiptTables opens a table set's files under fixed
 * aliases. receiptRows walks the "Kartu" ledger in KODE+GUDANG+date order and keeps the "PROD+"
 * rows that fall inside the period and the warehouse filter, adding item facts and, in the
 * warehouse layout, who entered the note. receiptsReport groups consecutive rows with the same
 * code, so it relies on that code order. Each item gets one summary line, or its rows followed by
 * a subtotal. The running box, pack and value totals are printed at every page end.
 */
#include "production/receipts_report.h"

#include <cmath>

#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

using reports::fit;

// A number through its mask; blanks around the mask are kept as they stand.
std::string num(double v, std::string_view picture) {
  // Blanks around the mask are kept and only the inner mask is formatted; e.g. " 9,999,999" gives
  // one leading blank followed by TRANSFORM through "9,999,999".
  const size_t b = picture.find_first_not_of(' '), e = picture.find_last_not_of(' ');
  return std::string(b, ' ') + base::TRANSFORM(v, picture.substr(b, e - b + 1)) + std::string(picture.size() - e - 1, ' ');
}

// Whole boxes of a quantity, and the packs of what is left; the production
// split summed when the item has no factor.
double boxesOf(double qty, double dos, double iBox) { return dos == 0 ? iBox : std::trunc(qty / dos); }
// Whole packs in what is left after the whole boxes, e.g. qty 1250, DOS 100, PAK 20: 12 boxes, 50
// left, 2 packs.
double packsOf(double qty, double boxes, double dos, double pak, double iPak) {
  return pak == 0 ? iPak : std::trunc((qty - boxes * dos) / pak);
}

// Totals per item; running is never reset, so every page end prints the sums of all items so far.
struct Totals {
  double qty = 0, boxes = 0, packs = 0, value = 0;
};

}  // namespace

// Branch ' ' opens INVOICE and KSTOCK, any other branch STOCKI and STOCKK with its letter. Each
// file is opened under the same alias either way, and the first failed open stops the rest.
bool openReceiptTables(char branch) {
  const std::string suffix(1, branch);
  return entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE") && entry::openCatalogued("SETUP", "Setup", "SETUP") &&
         entry::openCatalogued("TRANSAK", "TRANSAK", "NIK") &&
         entry::openCatalogued(branch == ' ' ? "INVOICE" : "STOCKI" + suffix, "Invoice", "FORM+INVOICE") &&
         entry::openCatalogued(branch == ' ' ? "KSTOCK" : "STOCKK" + suffix, "Kartu", "KODE+GUDANG+DTOS(TANGGAL)");
}

std::vector<ReceiptRow> receiptRows(const ReceiptsRequest& r) {
  dbf::Session& db = store::db();
  // The caller's current area is restored when keep goes out of scope.
  store::KeepCurrentArea keep(db);
  dbf::Area& kartu = db.select("Kartu");
  dbf::Area& master = db.select("MASTBRJ");
  dbf::Area* headers = db.find("Invoice");
  dbf::Area* operators = db.find("TRANSAK");
  store::UseOrder byCode(kartu, "KODE+GUDANG+DTOS(TANGGAL)");
  store::UseOrder items(master, "KODE");
  const std::string code = base::trim(r.code), gudang = base::trim(r.gudang);
  std::vector<ReceiptRow> rows;
  // A blank code starts at the top; otherwise a failed seek gives no rows.
  const bool positioned = code.empty() ? (kartu.goTop(), true) : kartu.seek(code);
  for (bool ok = positioned; ok && !kartu.eof() && kartu.str("KODE").starts_with(code); kartu.skip()) {
    // A deleted or cancelled row no longer holds stock.
    if (base::trim(kartu.str("FORM")) != "PROD+" || kartu.deleted() || kartu.logical("BATAL")) continue;
    const Date d = kartu.date("TANGGAL");
    if (d < r.from || r.to < d) continue;
    const std::string wh = base::trim(kartu.str("GUDANG"));
    // With allWarehouses the filter is a prefix, so a blank one takes every warehouse; otherwise
    // the warehouse must match it exactly.
    if (r.allWarehouses ? !wh.starts_with(gudang) : wh != gudang) continue;
    ReceiptRow row;
    row.kode = base::trim(kartu.str("KODE"));
    row.invoice = base::trim(kartu.str("INVOICE"));
    row.tanggal = d;
    row.audit = kartu.date("AUDIT");
    row.masuk = kartu.num("MASUK");
    row.iBox = kartu.num("I_BOX");
    row.iPak = kartu.num("I_PAK");
    // An item missing from MASTBRJ keeps zero factors, so its boxes and packs fall back to the
    // production split.
    if (store::seekLive(master, kartu.str("KODE"))) {
      row.nama = master.str("NAMA");
      row.satuan = master.str("SATUAN");
      row.dos = master.num("DOS");
      row.pak = master.num("PAK");
      row.harga4 = master.num("HARGA4");
    }
    // The name of who entered the note is read only for the warehouse layout, and only when both
    // tables are open. The header is found by "PROD+" and the invoice number under FORM+INVOICE.
    if (!r.values && headers && operators) {
      store::UseOrder byForm(*headers, "FORM+INVOICE");
      if (store::seekLive(*headers, "PROD+" + kartu.str("INVOICE")) && operators->seek(headers->str("OPERATOR")))
        row.enteredBy = operators->str("NAMA");
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

int receiptsWidth(const ReceiptsRequest& r) {
  if (r.rekap) return r.values ? 116 : 86;
  return r.values ? 138 : 140;
}

void receiptsReport(const ReceiptsRequest& r, const std::vector<ReceiptRow>& rows, reports::PageSink& sink) {
  const int width = receiptsWidth(r);
  const std::string rule(size_t(width), '=');
  const std::string filter = base::trim(r.gudang);
  const std::string head =
      r.rekap ? (r.values ? "No.  KODE       NAMA                 SATUAN   QUANTITY      =BOX      =PAK  /BOX  /PAK "
                            "HARGA(Rp.)        NILAI (Rp.)"
                          : "No.  KODE       NAMA                 SATUAN   QUANTITY      =BOX      =PAK  /Box  /Pak")
              : (r.values ? "No.  KODE       NAMA                 SATUAN NOMOR HP   TANGGAL      QUANTITY      =BOX      "
                            "=PAK  /BOX  /PAK HARGA(Rp.)        NILAI (Rp.)"
                          : "No.  KODE       NAMA                 SATUAN NOMOR HP   TANGGAL      QUANTITY      =BOX      "
                            "=PAK  /Box  /Pak Tg. Input  Penginput           ");
  reports::PagedReport page(
      sink,
      {{std::string(r.rekap ? "REKAP" : "PERINCIAN") + " HASIL PRODUKSI (gudang : " + filter + ")", "C"},
       {"TANGGAL : " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to), "C"},
       {rule, "C"},
       {head, "C"},
       {rule, "C"}},
      r.perPage);
  Totals running;
  auto pageEnd = [&] {
    page.line(rule, "C", false);
    std::string t = r.rekap ? std::string(35, ' ') + "** J u m l a h **  " : std::string(58, ' ') + "**  T O T A L **  ";
    t += num(running.boxes, " 9,999,999") + num(running.packs, " 9,999,999");
    if (r.values) t += std::string(23, ' ') + num(running.value, " 999,999,999,999.99");
    page.line(t, "C", false);
  };
  auto breakIfFull = [&] {
    // The page is broken only once counter exceeds perPage; the totals printed first cover the
    // items already listed.
    if (page.counter() > r.perPage) {
      pageEnd();
      page.pageBreak();
    }
  };
  page.start();
  int counter = 0;
  for (size_t i = 0; i < rows.size();) {
    size_t end = i;
    Totals item;
    // A group is the run of consecutive rows with the same code, which gathers all of an item's
    // rows because they arrive in code order.
    for (; end < rows.size() && rows[end].kode == rows[i].kode; ++end) item.qty += rows[end].masuk;
    const ReceiptRow& first = rows[i];
    // An item whose rows sum to 0 is neither printed, numbered nor totalled.
    if (item.qty == 0) {  // receipts that add up to nothing are left out
      i = end;
      continue;
    }
    double sumBox = 0, sumPak = 0;
    for (size_t k = i; k < end; ++k) {
      sumBox += rows[k].iBox;
      sumPak += rows[k].iPak;
    }
    // Boxes come from the item's summed quantity, e.g. rows of 60 and 70 with DOS 50 give 130, 2
    // boxes and 30 left over for packs.
    item.boxes = boxesOf(item.qty, first.dos, sumBox);
    item.packs = packsOf(item.qty, item.boxes, first.dos, first.pak, sumPak);
    item.value = item.qty * first.harga4;
    const std::string itemText = fit(first.kode, 10) + " " + fit(first.nama, 20) + " " + fit(first.satuan, 6);
    if (r.rekap) {
      breakIfFull();
      std::string l = num(double(++counter), "9999 ") + itemText + num(item.qty, " 99,999,999") +
                      num(item.boxes, " 9,999,999") + num(item.packs, " 9,999,999") + num(first.dos, " 99999") +
                      num(first.pak, " 99999");
      if (r.values) l += num(first.harga4, " 999,999.99") + num(item.value, " 999,999,999,999.99");
      page.line(l);
    } else {
      for (size_t k = i; k < end; ++k) {
        const ReceiptRow& row = rows[k];
        breakIfFull();
        // In detail each row is split with its own factors and its own production split.
        const double boxes = boxesOf(row.masuk, row.dos, row.iBox);
        std::string l = num(double(++counter), "9999 ") + itemText + " " + fit(row.invoice, 10) + " " + base::DTOC(row.tanggal) +
                        num(row.masuk, " 99,999,999") + num(boxes, " 9,999,999") +
                        num(packsOf(row.masuk, boxes, row.dos, row.pak, row.iPak), " 9,999,999") +
                        num(row.dos, " 99999") + num(row.pak, " 99999");
        l += r.values ? num(row.harga4, " 999,999.99") + num(row.masuk * row.harga4, " 999,999,999,999.99")
                      : " " + base::DTOC(row.audit) + " " + fit(row.enteredBy, 20);
        page.line(l);
      }
      page.line(std::string(size_t(width), '-'));
      std::string t = std::string(31, ' ') + fit(first.kode, 10) + "     ** J u m l a h **  " +
                      num(item.qty, " 99,999,999") + num(item.boxes, " 9,999,999") + num(item.packs, " 9,999,999");
      if (r.values) t += std::string(23, ' ') + num(item.value, " 999,999,999,999.99");
      page.line(t);
      page.line("");
    }
    // The running totals grow after the item is printed, so a page break before an item does not
    // count it yet.
    running.boxes += item.boxes;
    running.packs += item.packs;
    running.value += item.value;
    i = end;
  }
  pageEnd();
  page.finish();
}

}  // namespace bjadi::production
