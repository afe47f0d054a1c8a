/*
 * Builds the overdue delivery-note letter. overdueDays reads the waiting period from SETUP.
 * overdueRows scans MEMOSJ for notes whose memo is old enough, whose relation starts with the
 * requested prefix and that have no REMEMO handover, totalling boxes from Kartu. overdueLetter
 * prints those rows as a paged letter: a heading, numbered lines, and a signature block closing
 * each page.
 */
#include "dispatch/overdue_letter.h"

#include "base/dates.h"
#include "base/value.h"
#include "dispatch/memo_chain.h"
#include "entry/item_facts.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::pad;
using base::TRANSFORM;
using base::trim;
using store::padToField;
using store::seekLive;

// With no DURASI_SJ record the result is 2. A KET that is not a number makes atoi give 0.
int overdueDays() {
  dbf::Area& setup = store::db().select("SETUP");
  store::UseOrder order(setup, "SETUP");
  if (!seekLive(setup, padToField(setup, "SETUP", "DURASI_SJ"))) return 2;
  return std::atoi(trim(setup.str("KET")).c_str());
}

std::vector<OverdueRow> overdueRows(const OverdueRequest& request) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& m = db.select("MEMOSJ");
  dbf::Area& back = db.select("REMEMO");
  dbf::Area& k = db.select("Kartu");
  store::UseOrder bySj(m, "NO_SJ");
  store::UseOrder backBySj(back, "NO_SJ");
  store::UseOrder rows(k, "FORM+INVOICE");
  // Example: with today the 10th and days 2, limit is the 8th, and memos dated on or before the
  // 8th qualify.
  const Date limit = request.today.plusDays(-request.days);
  const std::string prefix = trim(request.relasi);
  std::vector<OverdueRow> out;
  for (m.goTop(); !m.eof(); m.skip(1)) {
    // A blank prefix has size 0, so compare matches every relation.
    if (m.date("TANGGAL") > limit || m.str("RELASI").compare(0, prefix.size(), prefix) != 0) continue;
    // A note that has any live handover record in REMEMO counts as back and is left out.
    if (seekLive(back, padToField(back, "NO_SJ", trim(m.str("NO_SJ"))))) continue;
    // The driver column comes from employeeName of the memo's SOPIR, and the boxes start at 0.
    OverdueRow r{trim(m.str("NO_SJ")), relationOf(m.str("RELASI")).name, trim(m.str("NOMOR")),
                 employeeName(m.str("SOPIR")), m.date("TG_SJ"), m.date("TANGGAL"), 0};
    // Kartu rows of the note are keyed by the literal text JUAL+ followed by the padded note.
    const std::string key = "JUAL+" + padToField(k, "INVOICE", r.noSj);
    for (bool ok = seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1))
      r.boxes += base::DIV(k.num("KELUAR"), entry::itemFacts(k.str("KODE")).dos);
    out.push_back(std::move(r));
  }
  return out;
}

void overdueLetter(const OverdueRequest& request, const std::vector<OverdueRow>& rows, reports::PageSink& sink) {
  const std::string rule(109, '-');
  const std::vector<reports::ReportLine> heading = {
      {"Kepada  :", "S"},
      {"Dari    : Mkt Dept", "S"},
      {"No. Ref :   /DL-MKT/  /", "S"},
      {"Hal     : Informasi Surat Jalan", "S"},
      {"", "S"},
      {"Dengan hormat,", "S"},
      {"Mohon informasi SJ yang telah jatuh tempo " + std::to_string(request.days) +
           " x 24 jam yang belum kami terima s/d tgl " + DTOC(request.today) + " sbb :",
       "S"},
      {rule, "S"},
      {"           Surat Jalan", "S"},
      {"No. ------------------------------- R e l a s i                    Ex Memo    Tg. Memo   Penyelesaian", "S"},
      {"    Nomor                Tanggal", "S"},
      {rule, "S"}};
  reports::PagedReport pages(sink, heading, 50);
  pages.start();
  auto closing = [&] {
    pages.line(rule, "S", false);
    pages.line("", "S", false);
    pages.line("Harmat kami                                    Mengetahui                                    Diterima       ",
               "C", false);
  };
  // n numbers the printed rows. After the first row, once the page counter passes 50, the closing
  // block is printed and breakIfFull moves on, so every page ends with the signature lines.
  int n = 0;
  for (const auto& r : rows) {
    if (n > 0 && pages.counter() > 50) {
      closing();
      pages.breakIfFull();
    }
    // When the driver name is empty, the last column shows the box total instead, formatted
    // through the 9999.99 picture and followed by Colly.
    const std::string end = r.driverName.empty() ? TRANSFORM(r.boxes, "9999.99 ") + " Colly" : pad(r.driverName, 20);
    pages.line(TRANSFORM(double(++n), "999 ") + pad(r.noSj, 20) + " " + DTOC(r.tgSj) + " " + pad(r.relasiName, 30) +
                   " " + pad(r.memo, 10) + " " + DTOC(r.memoDate) + " " + end,
               "S");
  }
  // The last page gets the same closing block before finish.
  closing();
  pages.finish();
}

}  // namespace bjadi::dispatch
