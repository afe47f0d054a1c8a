/*
 * Rebuilds the Acuan snapshot. It empties the table, then reads Kartu once in item, warehouse and
 * date order. Each item-warehouse pair's records are consumed in one inner loop, adding up the
 * movements that count as stock up to the date, less the open notes. An Acuan record is appended
 * only when the result is non-zero, and the count of appended records is returned.
 */
#include "counting/snapshot.h"

#include "counting/book_stock.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::counting {
namespace {

void emptySnapshot(dbf::Area& acuan) {
  for (acuan.goTop(); !acuan.eof(); acuan.skip()) acuan.markDeleted();
  acuan.pack();
}

}  // namespace

int PROSESREKAP(const Date& date, const SnapshotProgress& progress) {
  dbf::Session& db = store::db();
  const store::ExcludedKinds excluded = excludedKinds();
  dbf::Area& acuan = db.select("Acuan");
  emptySnapshot(acuan);
  dbf::Area& kartu = db.select("Kartu");
  store::UseOrder order(kartu, "KODE+GUDANG+DTOS(TANGGAL)");
  const size_t pairWidth = size_t(kartu.fields()[size_t(kartu.fieldIndex("KODE"))].width +
                                  kartu.fields()[size_t(kartu.fieldIndex("GUDANG"))].width);
  int written = 0;
  kartu.goTop();
  while (!kartu.eof()) {
    // The pair is the leading KODE plus GUDANG width of the index key; with widths 10 and 4 it is
    // the first 14 characters.
    const std::string pairKey = kartu.currentKey().substr(0, pairWidth);
    const std::string kode = kartu.str("KODE"), gudang = kartu.str("GUDANG");
    if (progress) progress(kode + " " + gudang, kartu.recno());
    Split book;
    for (; !kartu.eof() && kartu.currentKey().compare(0, pairWidth, pairKey) == 0; kartu.skip())
      if (store::countsAsStock(kartu, excluded))
        addDated(book, kartu.date("TANGGAL"), date, kartu.num("MASUK") - kartu.num("KELUAR"));
    // For example, 120 in the ledger less 20 on open notes leaves 100, which is written. A result
    // of 0 writes nothing.
    const double b = book.upTo - openNotes(kode, gudang, date, kSnapshotNotes).upTo;
    if (b != 0) {
      db.select("Acuan");
      store::APP_REC();
      acuan.replace("KODE", kode);
      acuan.replace("GUDANG", gudang);
      acuan.replace("TANGGAL", date);
      acuan.replace("JUMLAH", b);
      acuan.unlock();
      ++written;
    }
  }
  acuan.flush();
  return written;
}

}  // namespace bjadi::counting
