// "Cetak Mutasi Keluar": prints the form of an outgoing transfer.
#include "movements/mts_common.h"
#include "movements/report_pages.h"
#include "movements/transfer_forms.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "entry/line_values.h"

namespace bjadi::movements {

namespace mtsag2 {

using namespace entry;

// Builds the printable form from the header fields and one form line per grid line; the last two
// members of each form line stay default-constructed.
TransferForm formOf(const mts::Header& h, const Lines& lines) {
  TransferForm f;
  f.number = h.number;
  f.date = h.date;
  f.sender = h.sender;
  f.receiver = h.receiver;
  for (const auto& l : lines)
    f.lines.push_back({int(numAt(l, mts::NO)), textAt(l, mts::KODE), textAt(l, mts::NAMA),
                       numAt(l, mts::BOX), numAt(l, mts::PAK), numAt(l, mts::QTY), {}, {}});
  return f;
}

// Marks the header of the number as printed.
void markPrinted(const std::string& number) {
  dbf::Area& heads = store::db().select("Invoice");
  // Seeks the outgoing form code plus the number padded to the INVOICE width; without a match
  // nothing is marked.
  if (!heads.seek(std::string(mts::OUT_FORM) + store::padToField(heads, "INVOICE", number))) return;
  store::LOCK_REC();
  heads.replace("CETAK", true);
  heads.unlock();
}

}  // namespace mtsag2

void MTSAG2() {
  using namespace mtsag2;
  if (!openTransferScreen()) return;
  for (;;) {
    mts::Header header;
    // The number starts as 20 spaces, the width of its entry field.
    header.number = std::string(20, ' ');
    Lines lines;
    double perPage = 50;
    // The callback fills header and lines through LCGETDATA with the true flag; a false result
    // from readPrintRequest ends the loop.
    if (!readPrintRequest(header.number, perPage,
                          [&] { return mts::LCGETDATA(header.number, true, header, lines); }))
      break;
    auto pages = outgoingTransferPages(formOf(header, lines), int(perPage));
    // The CETAK flag is set only when the output succeeded.
    if (outputPages(pages, 79, "MUTASI")) markPrinted(header.number);
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
