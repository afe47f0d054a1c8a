// The demo rows of the returns and cancellations: delivery notes printed and
// not, their receivable, return drafts with the sales administration's
// approval (in the directory "d:\data\sales\" seen from the start
// directory), a branch return, imaginary shipments and returns, and a
// goods-not-loaded register.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "store/stock/movement_save.h"

namespace bjadi::tools::demo {

// `root` is an installation filled by fillDemo; the program is started from
// `startDir`.
// A document written by the program's own save (header, rows, balances)
// into the set open under "Stock", "Kartu" and "Invoice".
struct Row {
  const char* kode;
  const char* gudang;
  double pieces;
  double harga;
  std::string ktr;
};
void document(const std::string& form, const std::string& number, const std::string& op, bool outgoing,
              const std::vector<Row>& rows, store::FieldList header, const std::string& nik, const Date& day);

void fillReturnsDemo(const std::filesystem::path& root, const std::filesystem::path& startDir,
                     const std::string& adminNik);

}  // namespace bjadi::tools::demo
