/*
 * Lists documents not yet realised with their rows and carton counts: imaginary returns ("KRCB-")
 * from the P set, or imaginary shipments ("KRCB+") from the operator's set. runImaginaryList signs
 * in and opens that set's ledger and headers with MASTBRJ. It relates Kartu to MASTBRJ by KODE,
 * then repeats form and report until the form is cancelled. listImaginary walks the headers from a
 * seek start and prints each qualifying document's rows, its carton total, and a grand total at
 * the end.
 */
#include "returns/imaginary_lists.h"

#include "base/dates.h"
#include "platform/console/console.h"
#include "returns/branch_return.h"
#include "returns/list_output.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "entry/item_facts.h"
#include "base/value.h"

namespace bjadi::returns {

using store::padToField;
using store::seekLive;

void listImaginary(reports::PageSink& sink, const ImaginaryListRequest& r,
                   const std::function<void(const std::string&)>& progress) {
  dbf::Session& db = store::db();
  const std::string columns =
      "NO. NO.RETUR        TANGGAL    GDG     KODE       NAMA BARANG                QTY  CARTON";
  const std::string rule(columns.size(), '=');
  const std::string title = (r.shipments ? "WL IMAGINER BELUM REALISASI RELASI : " : "RETUR IMAGINER BELUM REALISASI RELASI : ") +
                            base::DTOC(r.from) + " s/d " + base::DTOC(r.to);
  reports::PagedReport pages(sink, {{title, "S"}, {rule, "S"}, {columns, "S"}, {rule, "S"}}, r.perPage);
  pages.start();
  dbf::Area& heads = db.select("Invoice");
  dbf::Area& kartu = db.select("Kartu");
  const std::string form(r.shipments ? kImaginaryShipmentForm : kBranchReturnForm);
  // Shipment headers are ordered by RELASI, so the walk seeks the relation prefix; return headers
  // are ordered by FORM+INVOICE, so it seeks the form.
  const std::string start = r.shipments ? r.relasi : form;
  double totalBoxes = 0;
  int n = 0;
  for (heads.seek(start, true); !heads.eof(); heads.skip(1)) {
    // Stops once past the relation prefix (shipments) or past the form's block (returns). For
    // shipments, headers of other forms inside the relation's block are skipped instead.
    if (r.shipments ? base::trim(heads.str("RELASI")).rfind(r.relasi, 0) != 0 : heads.str("FORM") != form) break;
    if (heads.str("FORM") != form) continue;
    const Date day = heads.date("TANGGAL");
    // Skips documents outside the period, not marked IMAJINER in KTR1, carrying the realised mark
    // in NOMOR, or cancelled.
    if (day < r.from || day > r.to || heads.str("KTR1").rfind("IMAJINER", 0) != 0 ||
        base::trim(heads.str("NOMOR")) == kRealisedMark || heads.logical("BATAL"))
      continue;
    const std::string number = heads.str("INVOICE");
    if (progress) progress(number);
    ++n;
    pages.breakIfFull();
    double boxes = 0;
    bool first = true;
    const std::string key = padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", number);
    // Walks the ledger rows whose key begins with the form and number.
    for (bool ok = seekLive(kartu, key); ok && !kartu.eof() && kartu.currentKey().compare(0, key.size(), key) == 0;
         kartu.skip(1)) {
      pages.breakIfFull();
      const entry::ItemFacts item = entry::itemFacts(kartu.str("KODE"));
      const double cartons = base::DIV(kartu.num("KELUAR"), item.dos);
      boxes += cartons;
      // Only a document's first row carries its number, date and warehouse; later rows are
      // indented 36 blanks.
      pages.line((first ? base::TRANSFORM(double(n), "999") + " " + fit(number, 15) + " " +
                              base::DTOC(kartu.date("TANGGAL")) + " " + fit(kartu.str("GUDANG"), 4) + " "
                        : std::string(36, ' ')) +
                     base::TRANSFORM(double(base::countOf(kartu.str("URUTAN"))), "99") + " " + fit(kartu.str("KODE"), 10) +
                     " " + fit(item.name, 20) + base::TRANSFORM(kartu.num("KELUAR"), " 9,999,999") +
                     base::TRANSFORM(cartons, " 999,999"),
                 "S");
      first = false;
      // Kartu, and Invoice after the rows, are reselected because the item lookup may select
      // another area.
      db.select("Kartu");
    }
    totalBoxes += boxes;
    pages.line(std::string(64, ' ') + "Jumlah" + std::string(10, ' ') + base::TRANSFORM(boxes, " 999,999"), "S");
    pages.line("", "S");
    db.select("Invoice");
  }
  pages.line(rule, "S", false);
  pages.line(std::string(64, ' ') + "TOTAL" + std::string(9, ' ') + base::TRANSFORM(totalBoxes, " 9,999,999"), "S", false);
  pages.finish();
}

namespace {

void runImaginaryList(bool shipments) {
  auto ws = signInWorkingSet("L", "4");
  if (!ws) return;
  using store::Family;
  // The returns are listed from the set the realisation reads them from
  // (the P set, whatever set the operator works on).
  const char set = shipments ? ws->branch : 'P';
  if (!openTables({{store::familyFile(Family::Ledger, set), "Kartu", "FORM+INVOICE"},
                   {store::familyFile(Family::Headers, set), "Invoice", shipments ? "RELASI" : "FORM+INVOICE"},
                   {"MASTBRJ", "MASTBRJ", "KODE"}}))
    return;
  store::db().select("Kartu").setRelation(store::db().select("MASTBRJ"), "KODE");
  ImaginaryListRequest r;
  r.shipments = shipments;
  r.from = r.to = base::today();
  // The relation field starts with this default prefix, padded to the field's 9 characters.
  std::string relasi = "RPDIST   ";
  double perPage = 50;
  std::vector<FormField> fields;
  if (shipments) fields.push_back({"     Relasi : ", &relasi, "@!", 9});
  fields.push_back({"    Tanggal : ", &r.from, "", 0});
  fields.push_back({"s/d Tanggal : ", &r.to, "", 0});
  fields.push_back({"  Baris/Hal : ", &perPage, "99", 0});
  auto& con = console::screen();
  for (;;) {
    if (!readBoxForm({6, 22, 10 + int(fields.size()), 58,
                      shipments ? "  IMAGINER BELUM REALISASI " : " RETUR IMG BELUM REALISASI ", 7, 9, 24, 39},
                     fields))
      break;
    // A rejected lines-per-page value shows the form again.
    if (!perPageAccepted(perPage)) continue;
    r.relasi = base::trim(relasi);
    r.perPage = int(perPage);
    outputReport(86, "LAPORAN", 2, [&](reports::PageSink& sink) {
      // Shows each document number on screen row 24 as it is listed.
      listImaginary(sink, r, [&](const std::string& number) { con.say(24, 0, base::pad(number, 20)); });
    });
  }
  store::db().closeAll();
}

}  // namespace

void RBRLDDL() { runImaginaryList(false); }
void IMGBLR() { runImaginaryList(true); }

}  // namespace bjadi::returns
