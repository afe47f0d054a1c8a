/*
 * Supports the damaged-goods note. Note headers are found in Invoice under the FORM+INVOICE order,
 * and a note's ledger rows are loaded from Kartu into grid lines. The code also builds the
 * movement document that saving writes, and proposes numbers from a SETUP counter. A note counts
 * as realised when its header's NOMOR holds REALISED. realise writes each line's QTY into the
 * KELUAR of the Kartu row at the same position and sets that mark last, so lines must stay in the
 * order GETDATA loaded them. notePages lays the non-blank lines out as pages with running totals.
 */
#include "movements/npbjr_common.h"

#include "access/guard.h"
#include "base/dates.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/stock_rules.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::movements::npbjr {

using namespace entry;

namespace {

// The key is FORM followed by the number padded to the INVOICE field width.
std::string headerKey(dbf::Area& heads, const std::string& number) {
  return std::string(FORM) + store::padToField(heads, "INVOICE", number);
}

bool seekHeader(const std::string& number) {
  dbf::Area& heads = store::db().select("Invoice");
  // Keeps the FORM+INVOICE order in effect for this seek.
  store::UseOrder order(heads, "FORM+INVOICE");
  return store::seekLive(heads, headerKey(heads, number));
}

// Calls `row` with every ledger row of the note in order.
template <typename F>
void eachRow(const std::string& number, F&& row) {
  dbf::Area& kartu = store::db().select("Kartu");
  store::UseOrder order(kartu, "FORM+INVOICE");
  const std::string key = std::string(FORM) + store::padToField(kartu, "INVOICE", number);
  // Rows are visited while their key begins with the note's key; the loop stops at end of file or
  // at the first other key, and a failed seek visits nothing.
  for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().rfind(key, 0) == 0; kartu.skip()) row(kartu);
}

// A note is realised when its trimmed NOMOR equals REALISED.
bool realisedNow(dbf::Area& heads) { return base::trim(heads.str("NOMOR")) == REALISED; }

}  // namespace

Line blankLine(int n) {
  // Ten values: the number, a 10-space code, a 20-space name, then seven zero numbers.
  return Line{double(n), std::string(10, ' '), std::string(20, ' '), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
}

std::optional<WorkingSet> openNoteTables() {
  access::Clearance c = access::SCREENGUARD("G", "3", access::GuardMode::AlwaysSignIn);
  // Both permission and a sign-in are required; the signed-in operator supplies the NIK and
  // warehouse of the working set.
  if (!c.allowed || !c.signedIn) return std::nullopt;
  // The tables of branch P are opened whatever the operator's branch.
  if (!openDocumentTables('P')) return std::nullopt;
  WorkingSet ws;
  ws.branch = 'P';
  ws.operatorNik = c.signedIn->nik;
  ws.warehouse = base::trim(c.signedIn->warehouse);
  return ws;
}

bool GETDATA(std::string& number, Header& header, Lines& lines, bool printOnly) {
  dbf::Session& db = store::db();
  // A '?' opens a lookup of headers whose key starts with FORM plus the text before it; typing
  // "12?" lists the notes starting with "12".
  const size_t q = number.find('?');
  if (q != std::string::npos) {
    dbf::Area& heads = db.select("Invoice");
    store::UseOrder order(heads, "FORM+INVOICE");
    base::Value v = ui::BANTUAN(heads, 8, 6, 20, 74, {"FORM", "INVOICE", "TANGGAL", "NOMOR", "GUDANG"},
                              {"Form", "Nomor", "Tanggal", "Keterangan", "Gudang"}, 0, 2,
                              std::string(FORM) + number.substr(0, q));
    // When the lookup returns no string, the number is cleared and an empty note is accepted
    // below.
    number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
  }
  number = pad(base::trim(number), 10);
  lines.clear();
  header.found = false;
  // A blank number is accepted with no lines and no header found.
  if (base::trim(number).empty()) return true;
  if (seekHeader(number)) {
    dbf::Area& heads = db.select("Invoice");
    // Cancelled and realised notes are refused only outside printing; printOnly loads them anyway.
    if (!printOnly && heads.logical("BATAL")) {
      ui::PESAN("Nomor sudah dibatalkan");
      return false;
    }
    if (!printOnly && realisedNow(heads)) {
      ui::PESAN("Nomor NPBJR sudah direalisasi");
      return false;
    }
    header.found = true;
    header.warehouse = pad(heads.str("GUDANG"), 4);
    header.date = heads.date("TANGGAL");
    header.note1 = pad(heads.str("KTR1"), 20);
    header.note2 = pad(heads.str("KTR2"), 20);
  }
  // Ledger rows are read whether or not a header was found.
  eachRow(number, [&](dbf::Area& r) {
    Line l = blankLine(int(lines.size()) + 1);
    ItemFacts item = itemFacts(r.str("KODE"));
    const double qty = r.num("C_QTY");
    // The stored C_QTY is split into boxes, packs and pieces using the item's dos and pak.
    const Split split = splitOf(qty, item.dos, item.pak);
    setAt(l, KODE, pad(r.str("KODE"), 10));
    setAt(l, NAMA, item.name);
    setAt(l, BOX, split.boxes);
    setAt(l, PAK, split.packs);
    setAt(l, PCS, split.pieces);
    setAt(l, QTY, qty);
    // OLDQTY keeps the saved quantity; stockOf passes it to lineStock next to QTY.
    setAt(l, OLDQTY, qty);
    // The stored price is used unless it is zero, in which case harga4 is taken.
    setAt(l, HARGA, r.num("HARGA") != 0 ? r.num("HARGA") : item.harga4);
    setAt(l, KELUAR, r.num("KELUAR"));
    lines.push_back(std::move(l));
  });
  return true;
}

store::MovementDocument noteDocument(const Header& header, const Lines& lines, const std::string& operatorNik,
                                     const std::string& kdcb) {
  const Date today = base::today();
  store::MovementDocument doc;
  doc.form = std::string(FORM);
  doc.invoice = base::trim(header.number);
  // The header is tagged OP "P-", while the rows below are tagged "P+".
  doc.header = {{"TANGGAL", header.date}, {"GUDANG", header.warehouse}, {"KTR1", header.note1},
                {"KTR2", header.note2},   {"KDCB", kdcb},               {"OP", std::string("P-")},
                {"OPERATOR", operatorNik}};
  doc.newHeaderFields = {{"AUDIT", today}};
  doc.rowFields = {{"TANGGAL", header.date}, {"KDCB", kdcb}, {"OP", std::string("P+")},
                   {"CODE_ID", std::string("0")}, {"KTR", std::string("Retur WIP")}, {"OPERATOR", operatorNik}};
  // Availability is checked without exemptions, and the quantities go out through C_QTY.
  doc.checkAvailability = true;
  doc.honourExemptions = false;
  doc.outField = "C_QTY";
  for (const auto& l : lines) {
    store::MovementLine ml;
    ml.kode = textAt(l, KODE);
    ml.gudang = header.warehouse;
    ml.keluar = numAt(l, QTY);
    ml.fields = {{"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)}, {"I_PCS", numAt(l, PCS)},
                 {"HARGA", numAt(l, HARGA)}};
    // KELUAR is never written here: it keeps what production confirmed,
    // also when a realisation lands while the note is being edited.
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  // The entry line is the last one unless the note is full.
  doc.lastLineIsEntryRow = lines.empty() || blankAt(lines.back(), KODE);
  return doc;
}

// Proposes a 10-character number from the COUNTER_KEY counter in SETUP.
std::string proposedNumber() { return plainCounterProposal(store::db().select("SETUP"), COUNTER_KEY, 10); }

bool isRealised(const std::string& number) {
  if (!seekHeader(number)) return false;
  dbf::Area& heads = store::db().select("Invoice");
  // The header stays locked while the mark is read and is unlocked before returning.
  store::lockFresh(heads);
  const bool realised = realisedNow(heads);
  heads.unlock();
  return realised;
}

bool realise(const std::string& number, const Lines& lines) {
  if (!seekHeader(number)) return false;
  dbf::Area& heads = store::db().select("Invoice");
  // The header's record number is kept so the header can be positioned again before it is marked.
  const uint32_t headerRecord = heads.recno();
  store::lockFresh(heads);
  // An already realised note is unlocked and refused with false.
  if (realisedNow(heads)) {
    heads.unlock();
    return false;
  }
  // The rows first, the mark last: a realisation cut short is simply done again.
  std::vector<uint32_t> rows;
  eachRow(number, [&](dbf::Area& r) { rows.push_back(r.recno()); });
  dbf::Area& kartu = store::db().select("Kartu");
  // Rows and lines are paired by position up to the shorter list, and lines with a blank code
  // leave their row's KELUAR unchanged; 3 rows and 4 lines whose last is blank write 3 rows.
  for (size_t k = 0; k < rows.size() && k < lines.size(); ++k) {
    if (blankAt(lines[k], KODE)) continue;
    kartu.go(rows[k]);
    store::lockFresh(kartu);
    kartu.replace("KELUAR", numAt(lines[k], QTY));
    kartu.unlock();
  }
  heads.go(headerRecord);
  heads.replace("NOMOR", REALISED);
  heads.unlock();
  return true;
}

std::vector<Page> notePages(const Header& header, const Lines& lines, int linesPerPage, bool signatures) {
  const std::string rule(91, '-');
  std::vector<Page> pages;
  double totalBoxes = 0, totalPacks = 0, totalValue = 0;
  std::vector<const Line*> printed;
  for (const auto& l : lines)
    if (!blankAt(l, KODE)) printed.push_back(&l);
  // A count below 1 falls back to 50 lines per page.
  if (linesPerPage < 1) linesPerPage = 50;
  size_t i = 0;
  // The do-while makes at least one page even when no line has a code.
  do {
    Page p = {"NOTA PENYERAHAN BARANG JADI RUSAK (NPBJR)", "", "NOMOR      : " + base::trim(header.number),
              "TANGGAL    : " + base::DTOC(header.date),
              "Keterangan : " + base::trim(header.note1) + " " + base::trim(header.note2), rule,
              "NO. KODE       NAMA                     BOX     PAK  QUANTITY        HARGA            NILAI", rule};
    double boxes = 0, packs = 0, value = 0;
    // n counts the lines on this page, while i runs over all printed lines.
    for (int n = 0; n < linesPerPage && i < printed.size(); ++n, ++i) {
      const Line& l = *printed[i];
      const double v = numAt(l, QTY) * numAt(l, HARGA);
      p.push_back(base::TRANSFORM(numAt(l, NO), "999") + " " + pad(textAt(l, KODE), 10) + " " + pad(textAt(l, NAMA), 20) +
                  " " + base::TRANSFORM(numAt(l, BOX), "999,999") + " " + base::TRANSFORM(numAt(l, PAK), "999,999") + " " +
                  base::TRANSFORM(numAt(l, QTY), "9,999,999") + " " + base::TRANSFORM(numAt(l, HARGA), "9,999,999.99") +
                  " " + base::TRANSFORM(v, "9,999,999,999.99"));
      boxes += numAt(l, BOX);
      packs += numAt(l, PAK);
      value += v;
    }
    totalBoxes += boxes;
    totalPacks += packs;
    totalValue += value;
    p.push_back(rule);
    // Each page shows its own subtotal and the running total; 120 lines at 50 a page give 3 pages,
    // the third subtotal covers 20 lines and its total covers all 120.
    p.push_back("                   ** Sub Total **  " + base::TRANSFORM(boxes, "999,999") + " " +
                base::TRANSFORM(packs, "999,999") + std::string(23, ' ') + base::TRANSFORM(value, "9,999,999,999.99"));
    p.push_back("                   ** T O T A L **  " + base::TRANSFORM(totalBoxes, "999,999") + " " +
                base::TRANSFORM(totalPacks, "999,999") + std::string(23, ' ') + base::TRANSFORM(totalValue, "9,999,999,999.99"));
    // When requested, the signature block is printed on every page.
    if (signatures) {
      p.push_back("      Mengetahui                Yang Menyerahkan           Yang Menerima");
      p.insert(p.end(), 3, "");
      p.push_back("  (................)          (..................)       (..................)");
      p.push_back("");
    }
    pages.push_back(std::move(p));
  } while (i < printed.size());
  return pages;
}

}  // namespace bjadi::movements::npbjr
