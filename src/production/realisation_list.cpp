/*
 * Formats a note's lines into fixed-width pages of kRealisationListWidth columns, and each page
 * repeats the heading block; CETAKHP passes those pages to the report output.
 */
#include "production/realisation_list.h"

#include <cstdio>

#include "base/dates.h"
#include "base/value.h"
#include "entry/item_facts.h"
#include "movements/report_pages.h"

namespace bjadi::production {

namespace {

std::string number(double v, const char* picture) { return base::TRANSFORM(v, picture); }

std::string row(const NoteLine& l) {
  char pos[8];
  // position % 1000 keeps the shown number within three digits, so position 1012 prints as " 12 ".
  std::snprintf(pos, sizeof pos, "%3d ", l.position % 1000);
  // This is the received item's box size from the item facts. A size of 0 shows 0 boxes instead of
  // dividing; for example, quantity 240 with a box size of 24 shows 10.00.
  const double dos = entry::itemFacts(base::trim(l.received)).dos;
  return std::string(pos) + base::pad(l.produced, 10) + " " + number(l.boxes, "99999.99") + " " +
         number(l.packs, "99999.99") + " " + number(l.pieces, "99999.99") + "  " + base::pad(l.received, 10) + " " +
         entry::itemFacts(base::trim(l.received)).name + " " + base::pad(l.warehouse, 4) + " " +
         number(l.quantity, "9999999") + " " + number(dos == 0 ? 0 : l.quantity / dos, "99999.99") + " " +
         base::pad(l.job, 10) + " " + base::pad(l.remark, 20);
}

}  // namespace

std::vector<movements::Page> realisationListPages(const std::string& kind, const std::string& number,
                                                  const Date& date, const std::vector<NoteLine>& lines,
                                                  int linesPerPage) {
  const std::string rule(kRealisationListWidth, '=');
  const std::vector<std::string> head = {
      base::trim(kind) + " : " + base::trim(number), "Tanggal Realisasi : " + base::DTOC(date), rule,
      " No Kd Brg          Box      Pak      Pcs  Kd Terima  Nama Barang          Gdng  Terima      Box No. Job    "
      "Keterangan           ",
      rule};
  std::vector<movements::Page> pages;
  movements::Page page = head;
  int onPage = 0;
  for (const NoteLine& l : lines) {
    // A page is closed only when another line needs room, so a full last page gets no empty page
    // after it; with 50 lines per page, 100 lines give exactly two pages.
    if (onPage == linesPerPage) {
      pages.push_back(std::move(page));
      page = head;
      onPage = 0;
    }
    page.push_back(row(l));
    ++onPage;
  }
  // The closing rule goes on the last page only. An empty line list still yields one page, holding
  // the heading block and this rule.
  page.push_back(rule);
  pages.push_back(std::move(page));
  return pages;
}

void CETAKHP(const std::string& kind, const std::string& number, const Date& date, const std::vector<NoteLine>& lines,
             const std::string& title) {
  movements::outputPages(realisationListPages(kind, number, date, lines), kRealisationListWidth, title);
}

}  // namespace bjadi::production
