// The lines of branch P's documents of some forms dated in a period: the
// headers (STOCKIP) read by date, then each header's ledger rows (STOCKKP)
// by form and number. The recaps per warehouse and the daily lists of
// production receipts and delivery notes all select their rows this way.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::production {

struct DatedDocumentsRequest {
  std::vector<std::string> forms;  // exact form codes
  Date from, to;
  std::string skipNumbers;  // numbers beginning with this are left out (blank: none)
  std::string kode, gudang;  // prefixes of the rows' item and warehouse (blank: all)
};

struct DocumentLine {
  std::string form, invoice, sales, relasi;  // of the header
  Date tanggal;                              // the header's date
  std::string kode, gudang;
  double masuk = 0, keluar = 0;
  bool firstOfDocument = false;  // the first line listed of its document
};

// What the reports take from the item master.
struct ItemFacts {
  std::string nama, golongan;
  double dos = 0;
};

// Opens MASTBRJ, GOLONG (in its order), SETUP and branch P's headers
// ("Invoice", by date) and ledger ("Kartu", by form and number); false when
// the operator gave up an open.
bool openDatedDocumentTables();

// The lines in header date order, each document's lines in their order;
// a cancelled document or line (BATAL) no longer counts and is left out.
std::vector<DocumentLine> datedDocumentLines(const DatedDocumentsRequest& request);

// The open MASTBRJ's facts of an item; blank for a code it does not have.
ItemFacts itemFacts(const std::string& kode);

// Whole and part cartons of a quantity in pieces; none for an item without
// a carton size.
inline double cartonsOf(double pieces, double dos) { return dos > 0 ? pieces / dos : 0; }

}  // namespace bjadi::production
