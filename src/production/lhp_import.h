// Realisations of result notes prepared in a workbook: the rows of the
// active sheet from row 6 down (until column D is empty), consecutive rows
// of one note number making one note:
//   B realisation date   C job        D note number   E item code
//   G branch prefix      H warehouse  I pieces        J boxes
//   K line position      L unit price
// Every row of a note is checked before anything of it is booked; a note
// with a row that does not fit is passed over whole and its problem names
// the file and the row. A note is booked as a replay of what its number
// holds ("PROD+"), so importing the same file again books nothing twice.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::production {

struct ImportRow {
  int row = 0;  // in the sheet
  std::string job, kode, gudang, kdcb;
  double quantity = 0, boxes = 0, price = 0;
  int position = 0;
};

struct ImportNote {
  std::string number;
  Date date;
  std::vector<ImportRow> rows;
};

struct ImportPlan {
  std::vector<ImportNote> notes;      // those that may be booked, in sheet order
  std::vector<std::string> problems;  // one per note passed over
};

// Reads and checks the workbook (items against the open MASTBRJ,
// warehouses against SETUP, note numbers with `noteKnown`). Throws
// sheet::SheetError when the file cannot be read at all.
ImportPlan readLhpImport(const std::filesystem::path& file,
                         const std::function<bool(const std::string& number)>& noteKnown);

// Books one note through the journalled save on the open tables of
// branch P; its number, or nothing when the save was refused.
std::optional<std::string> bookImportedNote(const ImportNote& note, const std::string& operatorNik);

// A workbook's date cell: a serial day number, "dd-mm-yyyy" or
// "yyyy-mm-dd"; the empty date for anything else.
Date sheetDate(const std::string& text);

}  // namespace bjadi::production
