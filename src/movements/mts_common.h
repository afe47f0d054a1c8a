// What the screens of the two-step transfer share: the line shape, the
// header values, the number check LCGETDATA and the grid's columns.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"
#include "store/stock/movement_save.h"
#include "entry/entry_grid.h"
#include "entry/entry_tables.h"

namespace bjadi::movements::mts {

using entry::Line;
using entry::Lines;

// Elements of a line.
enum Col { NO = 1, KODE = 2, NAMA = 3, BOX = 4, PAK = 5, QTY = 6, HARGA = 7, OLDQTY = 8 };

inline constexpr std::string_view OUT_FORM = "MTSAG";
inline constexpr std::string_view IN_FORM = "MTSGD";

struct Header {
  std::string number;  // 20 characters
  Date date;
  std::string sender = "    ", receiver = "    ";
  bool found = false;  // the number has a header (a saved transfer)
};

// A blank line numbered n.
Line blankLine(int n);

// The number check: "?" picks from the transfer headers; a number with a
// header loads the header values and its outgoing rows (name, boxes, packs,
// quantity and old quantity, price) into `lines`; a realised transfer is
// refused with "sudah realisasi, ndak boleh dikoreksi" unless `printing` or
// the start-up operator holds "ACC". A number without header is blanked.
bool LCGETDATA(std::string& number, bool printing, Header& header, Lines& lines);

// "?" in a number field: picks a number from the transfer headers, starting
// at "MTSAG" + the text before the "?".
void pickNumber(std::string& number);

// Calls `row` with every ledger row of form + number in index order (k = 0, 1, ...).
void eachLedgerRow(std::string_view form, std::string_view number,
                   const std::function<void(dbf::Area& row, int k)>& row);

// True when a realisation row ("MTSGD") of the number exists.
bool isRealised(std::string_view number);

// The grid columns, pictures and window of the transfer screens.
entry::EntryGrid gridSpec();

// "Yakin Data Akan DISIMPAN (Y/T)": Enter or Y goes on.
bool confirmSave();

// Refuses a transfer into its own warehouse: "gudang tidak boleh sama".
bool warehousesDiffer(const std::string& sender, const std::string& receiver);

// Adds the entry line after the loaded lines and runs the grid over them.
void editLines(Lines& lines, const entry::EntryGrid& grid);

// The header box of the sending and receiving screens: the title, the
// number and date rows, the warehouse row as given and a dashed rule.
void drawTransferBox(std::string_view title, std::string_view warehouseRow);

// One side of a two-step transfer as a movement document: every line of
// `lines` a ledger row of `form` at `warehouse`, its quantity out (KELUAR)
// or in (MASUK), the row fields of both sides, and AUDIT on new rows.
struct SideOf {
  std::string_view form, op;
  std::string number, kdcb, operatorNik, warehouse;
  Date date;
  bool outgoing = true;
};
store::MovementDocument transferSide(const SideOf& side, const Lines& lines);

}  // namespace bjadi::movements::mts
