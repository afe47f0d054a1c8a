// What the save of a movement document reads before it writes: the rows the
// document already has in the ledger and which grid lines become rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "store/stock/movement_save.h"

namespace bjadi::store::detail {

struct StoredRow {
  uint32_t recno = 0;
  bool deleted = false;
  std::string kode, gudang;
  double masuk = 0, keluar = 0;
};

// Shows deleted records for the scope and puts the filter back afterwards,
// also when a write fails half way.
class ShowDeleted {
 public:
  explicit ShowDeleted(dbf::Session& s) : session_(s), previous_(s.deletedFilter()) {
    session_.setDeletedFilter(false);
  }
  ~ShowDeleted() { session_.setDeletedFilter(previous_); }
  ShowDeleted(const ShowDeleted&) = delete;
  ShowDeleted& operator=(const ShowDeleted&) = delete;

 private:
  dbf::Session& session_;
  bool previous_;
};

bool blank(std::string_view s);
std::string trimRight(std::string s);

// Every stored row of the document in FORM+INVOICE order, deleted ones included.
// outField is the row field that holds the pieces out (see MovementDocument).
std::vector<StoredRow> storedRows(dbf::Session& session, dbf::Area& ledger, const std::string& form,
                                  const std::string& invoice, const std::string& outField = "KELUAR");

// Grid lines that pair with stored rows (all but the entry row).
std::size_t pairedLineCount(const MovementDocument& doc);
// A line beyond the stored rows becomes a new row when it has an item and pieces.
bool savesNewRow(const MovementLine& line);

}  // namespace bjadi::store::detail
