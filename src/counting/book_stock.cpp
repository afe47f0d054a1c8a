/*
 * Works out book and counted quantities by walking the open tables in key order. eachOfItem puts
 * the area on the given order, seeks the padded KODE (+GUDANG) prefix and visits each record that
 * still begins with it. ledgerBook and openNotes split their sums around the count date, and
 * bookQuantity subtracts the notes from the ledger. CJUMLAH and CJUMLAH2 total tag pieces by the
 * same walk. The tables must already be open under their aliases.
 */
#include "counting/book_stock.h"

#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::counting {
namespace {

using store::padToField;
using store::UseOrder;

// Calls `each` for every record of the area (in its order on `keyExpr`)
// whose key begins with kode (+ warehouse).
template <class F>
void eachOfItem(dbf::Area& area, std::string_view keyExpr, std::string_view kode,
                const std::optional<std::string>& gudang, F each) {
  UseOrder order(area, keyExpr);
  // Each part is padded to its field width so the prefix lines up with the stored key; without a
  // warehouse the key is the padded KODE alone and matches every warehouse.
  std::string key = padToField(area, "KODE", kode);
  if (gudang) key += padToField(area, "GUDANG", *gudang);
  // A failed seek visits nothing; otherwise the walk stops at end of file or at the first key
  // without the prefix.
  for (bool ok = area.seek(key); ok && !area.eof() && area.currentKey().compare(0, key.size(), key) == 0;
       area.skip())
    each(area);
}

}  // namespace

// Drafts count only for the unsuffixed set ' ' and branch 'P'; imaginary notes never count here.
NoteRules varianceNotes(char branch) { return {branch == ' ' || branch == 'P', false}; }

// Because of <=, a row dated on the count date goes to upTo: with a count date of the 31st, a row
// of the 31st lands in upTo and one of the next day in after.
void addDated(Split& split, const Date& when, const Date& date, double pieces) {
  (when.empty() || when <= date ? split.upTo : split.after) += pieces;
}

Split ledgerBook(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                 const store::ExcludedKinds& excluded) {
  Split s;
  eachOfItem(store::db().select("Kartu"), "KODE+GUDANG+DTOS(TANGGAL)", kode, gudang, [&](dbf::Area& row) {
    // Rows that the excluded kinds rule out are skipped on both sides of the date.
    if (store::countsAsStock(row, excluded))
      addDated(s, row.date("TANGGAL"), date, row.num("MASUK") - row.num("KELUAR"));
  });
  return s;
}

Split openNotes(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                const NoteRules& rules) {
  Split s;
  dbf::Session& db = store::db();
  // A kind of note is read only when both of its tables are open, so a use that opens neither gets
  // zeros.
  if (rules.drafts && db.find("draft1") && db.find("draft2")) {
    dbf::Area& notes = *db.find("draft1");
    eachOfItem(*db.find("draft2"), "KODE+GUDANG", kode, gudang, [&](dbf::Area& line) {
      // A line without a header still counts, with an empty date, so it lands in upTo.
      const bool hasNote = notes.seek(padToField(notes, "INVOICE", line.str("INVOICE")));
      if (hasNote && (notes.logical("CETAK") || notes.logical("BATAL"))) return;
      addDated(s, hasNote ? notes.date("TANGGAL") : Date{}, date, line.num("KELUAR"));
    });
  }
  if (rules.imaginary && db.find("imgnr_1") && db.find("imgnr_2")) {
    dbf::Area& notes = *db.find("imgnr_1");
    eachOfItem(*db.find("imgnr_2"), "KODE+GUDANG", kode, gudang, [&](dbf::Area& line) {
      const bool hasNote = notes.seek(padToField(notes, "NOMOR", line.str("NOMOR")));
      // Both flags are needed to settle an imaginary note; either flag alone still takes its
      // pieces off.
      if (hasNote && notes.logical("CETAK") && notes.logical("APPROVAL")) return;
      addDated(s, hasNote ? notes.date("TANGGAL") : Date{}, date, line.num("QTY"));
    });
  }
  return s;
}

Split bookQuantity(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                   const store::ExcludedKinds& excluded, const NoteRules& rules) {
  Split book = ledgerBook(kode, gudang, date, excluded);
  const Split notes = openNotes(kode, gudang, date, rules);
  // Ledger 10 and notes 3 up to the date give a book of 7; the after parts are reduced the same
  // way.
  book.upTo -= notes.upTo;
  book.after -= notes.after;
  return book;
}

double CJUMLAH(std::string_view kode) {
  double sum = 0;
  eachOfItem(store::db().select("Tag1"), "KODE+GUDANG", kode, std::nullopt,
             [&](dbf::Area& tag) { sum += tag.num("JUMLAH"); });
  return sum;
}

double CJUMLAH2(std::string_view kode, std::string_view gudang) {
  double sum = 0;
  eachOfItem(store::db().select("Tag1"), "KODE+GUDANG", kode, std::string(gudang),
             [&](dbf::Area& tag) { sum += tag.num("JUMLAH"); });
  return sum;
}

store::ExcludedKinds excludedKinds() { return store::ExcludedKinds::fromSetup(store::db().select("SETUP")); }

}  // namespace bjadi::counting
