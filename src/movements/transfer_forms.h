// The printed transfer forms and lists as report lines: the outgoing
// transfer form, the internal transfer form, the list of transfers not yet
// realised and the list of transfers beside their realisation. Pure text:
// the screens read the tables into these shapes and hand the pages on.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::movements {

// One report page: its lines in order.
using Page = std::vector<std::string>;

struct FormLine {
  int no = 0;
  std::string code, name;  // for the internal transfer: the destination item
  double boxes = 0, packs = 0, qty = 0;
  std::string sourceCode, sourceName;  // internal transfer only
};

struct TransferForm {
  std::string number;  // 20 characters
  Date date;
  std::string sender, receiver, note1, note2;
  std::vector<FormLine> lines;  // lines without a code are not printed
};

// "MUTASI BARANG ANTAR GUDANG" form of an outgoing transfer, one page per
// linesPerPage printed lines (at least one page).
std::vector<Page> outgoingTransferPages(const TransferForm& form, int linesPerPage);

// "MUTASI ANTAR GUDANG" form of an internal transfer. The title line is
// kept apart so that the direct printer can frame it in double width.
struct InternalPage {
  std::string title;
  Page body;
};
std::vector<InternalPage> internalTransferPages(const TransferForm& form, int linesPerPage);

// ---- the lists ----------------------------------------------------------
struct OpenTransferItem {
  std::string code, name;
  double qty = 0, dos = 0;
};
struct OpenTransfer {  // a transfer with no realisation yet
  std::string number, sender, receiver;
  std::vector<OpenTransferItem> items;  // only those passing the item filter
};
// "DAFTAR MUTASI ANTAR GUDANG BELUM REAL" pages.
std::vector<Page> openTransferPages(const std::vector<OpenTransfer>& transfers,
                                    const std::string& codeFilter, const Date& from,
                                    const Date& to, int linesPerPage);

struct TransferRow {
  std::string code, name;
  double out = 0, dos = 0, price = 0;
  bool realised = false;
  std::string receiver;
  Date realisedOn;
  double in = 0;
  double value() const { return out * price; }
};
struct TransferWithRealisation {
  std::string number, sender;
  Date date;  // of the document's first ledger row
  std::vector<TransferRow> rows;
};
// "DAFTAR MUTASI ANTAR GUDANG & REALISASINYA" pages and the report width.
std::vector<Page> transferRealisationPages(const std::vector<TransferWithRealisation>& transfers,
                                           const Date& from, const Date& to, int linesPerPage);
constexpr int kTransferRealisationWidth = 141;

// Mask formatting as the forms use it (rounded half away from zero,
// asterisks when too wide).
std::string masked(double value, const char* mask);

}  // namespace bjadi::movements
