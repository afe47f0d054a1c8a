/*
 * Loads a saved internal transfer into the entry screen by its number. GETDATA resolves a "?"
 * through the pick list, pads the number to 20 characters, and clears the lines and the found
 * flag. It then looks up the outgoing header under OUT_FORM + number. Outgoing ledger rows fill
 * the source side of the lines in order. Incoming rows fill the destination side of the line at
 * the same position. The loaded quantities are also kept in OLDQTY and OLDQTY2. Every path shown
 * returns true.
 */
#include "movements/kv3_common.h"

#include "movements/mts_common.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "entry/item_facts.h"

namespace bjadi::movements::kv3 {

using namespace entry;

// The 13 elements follow Col in order: NO, KODE, BOX, PAK, QTY, KODE2, BOX2, PAK2, QTY2, KET,
// OLDQTY, OLDQTY2, HARGA. Codes are 10 spaces, the remark is 20 spaces and every number is zero.
Line blankLine(int n) {
  const std::string code(10, ' ');
  return Line{double(n), code, 0.0, 0.0, 0.0, code, 0.0, 0.0, 0.0, std::string(20, ' '), 0.0, 0.0, 0.0};
}

bool GETDATA(std::string& number, Header& header, Lines& lines) {
  dbf::Area& heads = store::db().select("Invoice");
  mts::pickNumber(number);
  number = pad(number, 20);
  lines.clear();
  header.found = false;
  // The found flag stays false and the lines stay empty.
  if (base::trim(number).empty()) return true;
  const std::string key = std::string(mts::OUT_FORM) + store::padToField(heads, "INVOICE", number);
  // Unlike LCGETDATA, a number with no header is kept as typed, so it becomes the new document's
  // number.
  if (!heads.seek(key)) return true;
  header.found = true;
  header.source = pad(heads.str("GUDANG"), 4);
  header.destination = pad(heads.str("SALES"), 4);
  header.date = heads.date("TANGGAL");
  header.note1 = pad(heads.str("KTR1"), 20);
  header.note2 = pad(heads.str("KTR2"), 20);
  mts::eachLedgerRow(mts::OUT_FORM, number, [&](dbf::Area& r, int) {
    Line l = blankLine(int(lines.size()) + 1);
    setAt(l, KODE, pad(r.str("KODE"), 10));
    setAt(l, BOX, r.num("I_BOX"));
    setAt(l, PAK, r.num("I_PAK"));
    setAt(l, QTY, r.num("KELUAR"));
    setAt(l, KET, pad(r.str("KTR"), 20));
    // The saved outgoing quantity is kept, so the stock rules can take back what this document
    // already booked.
    setAt(l, OLDQTY, r.num("KELUAR"));
    setAt(l, HARGA, r.num("HARGA"));
    lines.push_back(std::move(l));
  });
  mts::eachLedgerRow(mts::IN_FORM, number, [&](dbf::Area& r, int k) {
    while (lines.size() <= size_t(k)) lines.push_back(blankLine(int(lines.size()) + 1));
    Line& l = lines[size_t(k)];
    setAt(l, KODE2, pad(r.str("KODE"), 10));
    setAt(l, BOX2, r.num("I_BOX"));
    setAt(l, PAK2, r.num("I_PAK"));
    setAt(l, QTY2, r.num("MASUK"));
    setAt(l, OLDQTY2, r.num("MASUK"));
  });
  return true;
}

}  // namespace bjadi::movements::kv3
