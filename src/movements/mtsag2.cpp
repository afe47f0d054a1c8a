// "Cetak Mutasi Keluar": prints the form of an outgoing transfer.
#include "movements/mts_common.h"
#include "movements/report_pages.h"
#include "movements/transfer_forms.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "ui/draw.h"
#include "ui/entry/line_values.h"
#include "ui/get.h"

namespace bjadi::movements {

namespace mtsag2 {

using namespace ui::entry;

// Copies the header's number, date, sender and receiver, then adds one form line per grid line
// with its number, code, name, boxes, packs and quantity; the two trailing members of each form
// line stay default-constructed.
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
  // The key is the outgoing form code followed by the number padded to the INVOICE field width;
  // when no header matches, nothing is marked and the function returns quietly.
  if (!heads.seek(std::string(mts::OUT_FORM) + store::detail::padToField(heads, "INVOICE", number))) return;
  // The record is locked before CETAK is written and unlocked right after.
  store::LOCK_REC();
  heads.replace("CETAK", true);
  heads.unlock();
}

}  // namespace mtsag2

void MTSAG2() {
  using namespace mtsag2;
  // An empty result means access was refused, and the screen ends before any table is opened.
  auto ws = ui::entry::branchAccess("G", "3", "4");
  if (!ws) return;
  if (!ui::entry::openDocumentTables(ws->branch)) return;
  auto& con = console::screen();
  const std::string fieldColour = std::string(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  for (;;) {
    ui::ISHADOW(6, 18, 11, 61, con.pick("W+/bg", "W/w"));
    ui::CENTER(7, "MENCETAK BUKTI MUTASI");
    con.say(8, 24, "NOMOR   : ");
    con.say(9, 24, "BRS/HAL : ");
    mts::Header header;
    header.number = std::string(20, ' ');
    Lines lines;
    // Default lines per page, editable in the BRS/HAL field and cast to int when the pages are
    // built.
    double perPage = 50;
    std::vector<ui::GetField> fields(2);
    // The number field's check runs LCGETDATA with true, which fills header and lines as the
    // number is accepted.
    fields[0] = {8, 34, &header.number, "@!", fieldColour,
                 [&] { return mts::LCGETDATA(header.number, true, header, lines); }, {}, 20};
    fields[1] = {9, 34, &perPage, "99", fieldColour, {}, {}, 0};
    // Escape or a blank number ends the loop, and the tables are closed below.
    if (ui::READ(fields) == key::ESC || ui::trim(header.number).empty()) break;
    auto pages = outgoingTransferPages(formOf(header, lines), int(perPage));
    // The header is flagged as printed only when outputPages reports success.
    if (outputPages(pages, 79, "MUTASI")) markPrinted(header.number);
  }
  ui::entry::closeTables();
}

}  // namespace bjadi::movements
