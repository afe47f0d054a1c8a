/*
 * Builds the text pages of the transfer forms and of two transfer lists. For the forms,
 * printedLines keeps only coded lines, chunks cuts them into pages, and addItems writes the item
 * rows plus a sub total and a running total. The running total is a Totals shared across all pages
 * of one form. The lists repeat their title block on each new page, and only the first row of each
 * transfer shows that transfer's own columns.
 */
#include "movements/transfer_forms.h"

#include "base/dates.h"
#include "base/value.h"

namespace bjadi::movements {

namespace {

// Pads with blanks or cuts to exactly width, so the columns line up; for example, "AB" at width 4
// becomes "AB  ".
std::string fit(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}
// Removes leading and trailing blanks only; a string of blanks alone gives an empty string.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}
std::string blanks(size_t n) { return std::string(n, ' '); }

const char* const kItemHeading =
    "NO. KODE                              BOX   PAK  QUANTITY KETERANGAN";

// The two heading lines both forms share: the number padded to 20 with the sending warehouse, and
// the date with the receiving warehouse.
std::vector<std::string> documentLines(const TransferForm& f) {
  return {"NOMOR      : " + fit(f.number, 20) + blanks(22) + "DARI GUDANG : " + f.sender,
          "TANGGAL    : " + base::DTOC(f.date) + blanks(34) + "KE GUDANG : " + f.receiver};
}

std::string itemLine(const FormLine& l) {
  return masked(l.no, "999") + " " + fit(l.code, 10) + " " + fit(l.name, 20) + " " +
         masked(l.boxes, "99999") + " " + masked(l.packs, "99999") + " " +
         masked(l.qty, "9,999,999");
}

// Splits the printed lines into pages of at most perPage lines; always one
// page, even for a document without printable lines.
template <class T>
std::vector<std::vector<T>> chunks(const std::vector<T>& items, int perPage) {
  // A non-positive perPage is treated as 1. Example: 7 lines at 3 per page give pages of 3, 3 and
  // 1.
  const size_t n = perPage > 0 ? size_t(perPage) : 1;
  std::vector<std::vector<T>> out;
  for (size_t i = 0; i < items.size(); i += n)
    out.emplace_back(items.begin() + i, items.begin() + std::min(items.size(), i + n));
  if (out.empty()) out.emplace_back();
  return out;
}

// Lines of the body with their box and pack sums; the totals run over all
// pages printed so far.
struct Totals {
  double boxes = 0, packs = 0;
};
// Closes a page's items with a rule, the page's sub total, the running total and a blank line.
void addTotals(Page& p, const Totals& page, const Totals& all) {
  p.push_back(std::string(78, '-'));
  p.push_back("                   ** Sub Total **  " + masked(page.boxes, "99999") + " " +
              masked(page.packs, "99999"));
  p.push_back("                   ** T O T A L **  " + masked(all.boxes, "99999") + " " +
              masked(all.packs, "99999"));
  p.push_back("");
}

// The lines that carry a code: only those are printed.
std::vector<FormLine> printedLines(const TransferForm& form) {
  std::vector<FormLine> printed;
  for (const auto& l : form.lines)
    if (!trim(l.code).empty()) printed.push_back(l);
  return printed;
}

// The item lines of one page (each made by `line`) and the page's totals.
template <class LineText>
void addItems(Page& p, const std::vector<FormLine>& chunk, Totals& all, LineText line) {
  // Example: the first page sums 5 boxes and the second 3. The second page then shows 3 as Sub
  // Total and 8 as T O T A L.
  Totals page;
  for (const auto& l : chunk) {
    p.push_back(line(l));
    page.boxes += l.boxes;
    page.packs += l.packs;
  }
  all.boxes += page.boxes;
  all.packs += page.packs;
  addTotals(p, page, all);
}

}  // namespace

std::string masked(double value, const char* mask) { return base::TRANSFORM(value, mask); }

std::vector<Page> outgoingTransferPages(const TransferForm& form, int linesPerPage) {
  std::vector<Page> pages;
  Totals all;
  // Each chunk becomes one page, and the whole heading and signature box are repeated on it.
  for (const auto& chunk : chunks(printedLines(form), linesPerPage)) {
    Page p;
    p.push_back("PT. RAGA PERSA" + blanks(56) + "F-GD-004");
    p.push_back(blanks(69) + "Revisi 00");
    p.push_back(blanks(27) + "MUTASI BARANG ANTAR GUDANG");
    p.push_back("");
    for (auto& s : documentLines(form)) p.push_back(s);
    p.push_back("");
    p.push_back(std::string(78, '-'));
    p.push_back(kItemHeading);
    p.push_back(std::string(78, '-'));
    addItems(p, chunk, all, itemLine);
    const std::string edge = "|          |           |        |            |          |           |        |";
    p.push_back("*" + std::string(76, '-') + "*");
    p.push_back("|---------Gudang Asal-----------|  Pengantar |---------Gudang Tujuan---------|");
    p.push_back("|Supervisor| Pemeriksa | Satpam |            |Supervisor| Pemeriksa | Satpam |");
    for (int i = 0; i < 3; ++i) p.push_back(edge);
    p.push_back("*" + std::string(76, '-') + "*");
    p.push_back("Distribusi : Lbr 1 Gudang Asal, Lbr 2 Gudang Tujuan, Lbr 3 Cost Accounting");
    pages.push_back(std::move(p));
  }
  return pages;
}

// The title is kept apart in InternalPage.title rather than written into the body; the body
// carries the notes and the three signature places.
std::vector<InternalPage> internalTransferPages(const TransferForm& form, int linesPerPage) {
  std::vector<InternalPage> pages;
  Totals all;
  for (const auto& chunk : chunks(printedLines(form), linesPerPage)) {
    InternalPage ip;
    ip.title = "MUTASI ANTAR GUDANG";
    Page& p = ip.body;
    p.push_back("");
    for (auto& s : documentLines(form)) p.push_back(s);
    p.push_back("Keterangan : " + trim(form.note1) + " " + trim(form.note2));
    p.push_back("");
    p.push_back(std::string(78, '-'));
    p.push_back(kItemHeading);
    p.push_back(std::string(78, '-'));
    // A re-coded line names its source item.
    addItems(p, chunk, all, [](const FormLine& l) {
      std::string s = itemLine(l);
      // The source name is appended only when the trimmed source code is non-blank and differs
      // from the trimmed code.
      if (!trim(l.sourceCode).empty() && trim(l.sourceCode) != trim(l.code)) s += " " + l.sourceName;
      return s;
    });
    p.push_back("      Mengetahui                Yang Menyerahkan           Yang Menerima");
    for (int i = 0; i < 3; ++i) p.push_back("");
    p.push_back("  (................)          (..................)       (..................)");
    p.push_back("");
    pages.push_back(std::move(ip));
  }
  return pages;
}

// Lists open transfers. Every page starts with the same five-line title, and a new page begins
// once linesPerPage item rows are on the current one; title lines are not counted. A transfer
// without items still takes a number but prints no row.
std::vector<Page> openTransferPages(const std::vector<OpenTransfer>& transfers,
                                    const std::string& codeFilter, const Date& from,
                                    const Date& to, int linesPerPage) {
  const std::string rule(85, '=');
  Page title = {"DAFTAR MUTASI ANTAR GUDANG BELUM REAL, Kode : " + codeFilter,
                "PERIODE : " + base::DTOC(from) + " s/d " + base::DTOC(to), rule,
                "NO.  NOMOR                DARI KE   KODE       NAMA                       QTY     BOX",
                rule};
  // A first page always exists, so an empty list still prints its title.
  std::vector<Page> pages(1, title);
  int onPage = 0, counter = 0;
  for (const auto& t : transfers) {
    ++counter;  // every open transfer counts, even one without listed items
    std::string doc = masked(counter, "9999") + " " + fit(t.number, 20) + " " + fit(t.sender, 4) +
                      " " + fit(t.receiver, 4) + " ";
    for (const auto& it : t.items) {
      if (onPage >= linesPerPage) {
        pages.push_back(title);
        onPage = 0;
      }
      pages.back().push_back(doc + fit(it.code, 10) + " " + fit(it.name, 20) + " " +
                             masked(it.qty, "9,999,999") + " " +
                             masked(it.dos == 0 ? 0 : it.qty / it.dos, "999,999"));
      ++onPage;
      // Later rows of the same transfer are indented by 36 blanks: 4 + 1 + 20 + 1 + 4 + 1 + 4 + 1
      // replaces the counter, number, sender and receiver columns.
      doc = blanks(36);
    }
  }
  return pages;
}

// Lists transfers with their realisation. Each row shows the quantity out, its boxes and its
// value. A realised row adds the receiver, the realisation date, the quantity in and its boxes.
// The value of every row is added to a grand total.
std::vector<Page> transferRealisationPages(const std::vector<TransferWithRealisation>& transfers,
                                           const Date& from, const Date& to, int linesPerPage) {
  const std::string rule(kTransferRealisationWidth, '=');
  Page title = {"DAFTAR MUTASI ANTAR GUDANG & REALISASINYA ",
                "PERIODE : " + base::DTOC(from) + " s/d " + base::DTOC(to), rule,
                "NO.  NOMOR                TANGGAL    DARI KODE       NAMA                    KELUAR"
                "     BOX           NIALI KE   TG. REAL       MASUK     BOX",
                rule};
  std::vector<Page> pages(1, title);
  int onPage = 0, counter = 0;
  double total = 0;
  for (const auto& t : transfers) {
    ++counter;
    std::string doc = masked(counter, "9999") + " " + fit(t.number, 20) + " " +
                      base::DTOC(t.date) + " " + fit(t.sender, 4) + " ";
    for (const auto& r : t.rows) {
      if (onPage >= linesPerPage) {
        pages.push_back(title);
        onPage = 0;
      }
      std::string s = doc + fit(r.code, 10) + " " + fit(r.name, 20) + " " +
                      masked(r.out, "9,999,999") + " " +
                      masked(r.dos == 0 ? 0 : r.out / r.dos, "999,999") + " " +
                      masked(r.value(), "999,999,999,999") + " ";
      if (r.realised)
        s += fit(r.receiver, 4) + " " + base::DTOC(r.realisedOn) + " " +
             masked(r.in, "9,999,999") + " " + masked(r.dos == 0 ? 0 : r.in / r.dos, "999,999") +
             " ";
      pages.back().push_back(s);
      total += r.value();
      ++onPage;
      // Later rows of the same transfer are indented by 42 blanks in place of the counter, number,
      // date and sender columns.
      doc = blanks(42);
    }
  }
  // The closing rule and the grand total go only on the last page. With no rows at all they land
  // on the title page.
  pages.back().push_back(rule);
  pages.back().push_back(blanks(90) + masked(total, "9,999,999,999,999"));
  return pages;
}

}  // namespace bjadi::movements
