// Reading a workbook the operator names: the cells of its active sheet as
// text. .xlsx through libzip and expat, legacy .xls through libfreexl.
// A file that is missing, not a workbook or damaged throws SheetError with
// a message naming the file.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

namespace bjadi::sheet {

class SheetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SheetCells {
  // (row, column), both 1-based -> the cell's value as text: numbers as
  // the workbook stores them ("120", "45123.5"), dates of .xls files as
  // "yyyy-mm-dd".
  std::map<std::pair<int, int>, std::string> cells;
  std::string text(int row, int col) const {
    auto it = cells.find({row, col});
    return it == cells.end() ? std::string() : it->second;
  }
};

SheetCells readSheet(const std::filesystem::path& file);

}  // namespace bjadi::sheet
