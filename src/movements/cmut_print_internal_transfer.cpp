// "Cetak Mutasi Intern": prints the form of an internal transfer on the
// screen or any output of the report series, or directly on the dot-matrix
// printer.
#include "movements/kv3_common.h"
#include "movements/report_pages.h"
#include "movements/transfer_forms.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "ui/draw.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace cmut {

using namespace entry;

TransferForm formOf(const kv3::Header& h, const kv3::Lines& lines) {
  TransferForm f;
  f.number = h.number;
  f.date = h.date;
  f.sender = h.source;
  f.receiver = h.destination;
  f.note1 = h.note1;
  f.note2 = h.note2;
  for (const auto& l : lines) {
    FormLine fl;
    fl.no = int(numAt(l, kv3::NO));
    fl.code = textAt(l, kv3::KODE2);
    fl.name = itemFacts(fl.code).name;
    fl.boxes = numAt(l, kv3::BOX2);
    fl.packs = numAt(l, kv3::PAK2);
    fl.qty = numAt(l, kv3::QTY2);
    fl.sourceCode = textAt(l, kv3::KODE);
    fl.sourceName = itemFacts(fl.sourceCode).name;
    f.lines.push_back(std::move(fl));
  }
  return f;
}

// The form as the dot-matrix printer receives it: condensed print off, the
// title in double width, the lines, a form feed per page.
std::string printerBytes(const std::vector<InternalPage>& pages) {
  std::string out;
  for (const auto& p : pages) {
    out += "\x12\x0E" + p.title + "\x14\r\n";
    for (const auto& line : p.body) out += line + "\r\n";
    out += "\f";
  }
  return out;
}

}  // namespace cmut

void CMUT() {
  using namespace cmut;
  if (!openTransferScreen()) return;
  for (;;) {
    kv3::Header header;
    header.number = std::string(20, ' ');
    kv3::Lines lines;
    double perPage = 50;
    if (!readPrintRequest(header.number, perPage, [&] { return kv3::GETDATA(header.number, header, lines); })) break;
    const char choice = ui::upperKey(ui::PESAN("P)-printer, M)-monitor, [Esc] Batal"));
    auto pages = internalTransferPages(formOf(header, lines), int(perPage));
    if (choice == 'M') {
      std::vector<Page> series;
      for (auto& p : pages) {
        Page s{p.title};
        s.insert(s.end(), p.body.begin(), p.body.end());
        series.push_back(std::move(s));
      }
      outputPages(series, 79, "MUTASI");
    } else if (choice == 'P') {
      printRaw(printerBytes(pages));
    }
  }
  closeTables();
}

}  // namespace bjadi::movements
