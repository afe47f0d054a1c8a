// What the internal transfer screens share: the line shape, the header
// values and the number check GETDATA.
#pragma once

#include <string>

#include "platform/dbf/date.h"
#include "entry/line_values.h"

namespace bjadi::movements::kv3 {

using entry::Line;
using entry::Lines;

// Elements of a line: source side, destination side, remark, hidden values.
enum Col {
  NO = 1, KODE = 2, BOX = 3, PAK = 4, QTY = 5,
  KODE2 = 6, BOX2 = 7, PAK2 = 8, QTY2 = 9,
  KET = 10, OLDQTY = 11, OLDQTY2 = 12, HARGA = 13
};

struct Header {
  std::string number;  // 20 characters
  Date date;
  std::string source = "    ", destination = "    ";
  std::string note1 = std::string(20, ' '), note2 = std::string(20, ' ');
  bool found = false;
};

Line blankLine(int n);

// The number check: an empty number is accepted without loading; "?"
// picks from the transfer headers; a number with a header loads the header
// values, the outgoing rows into the source side and the incoming rows, by
// position, into the destination side. A number without header stays as
// the new document's number.
bool GETDATA(std::string& number, Header& header, Lines& lines);

}  // namespace bjadi::movements::kv3
