// What every transfer screen shares: the access step with its tables, the
// field colours, the item pick list over a warehouse's balances, the
// lines' figures for the quantity rules, the save hooks and the small box
// that asks which transfer to print.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/stock/movement_save.h"
#include "entry/entry_tables.h"
#include "entry/line_values.h"
#include "entry/stock_rules.h"
#include "ui/get.h"

namespace bjadi::movements {

// The access check (program letter, sign-in level 3, rights level 4) and the
// document tables of the working branch; nothing when the screen must return.
std::optional<entry::WorkingSet> openTransferScreen(std::string_view letter = "G");

// The colour pair of the input fields.
std::string fieldColour();

// A typed item code with "?" opens the pick list over the warehouse's
// balances, starting at the text before the "?", in a window from row `top`
// to row `bottom`; the chosen code, or "" when none was chosen. Other text
// comes back unchanged.
std::string pickFromBalances(const std::string& typed, const std::string& warehouse, int top, int bottom);

// A document's warehouse: not blank ("Gudang harus diisi") and within the
// operator's warehouse prefix.
bool warehouseAccepted(const std::string& warehouse, const std::string& operatorPrefix);

// False, with "Tidak ada barang yang disimpan", when no line has an item:
// an empty document is never saved.
bool hasItems(const entry::Lines& lines, int codeCol);

// A typed box, pack, piece or quantity below zero is refused with
// "Jumlah tidak boleh minus".
bool notNegative(const base::Value& value);

// True when the warehouse has a balance record for the code; otherwise
// "Kode ... digudang ... tidak terdaftar".
bool registeredIn(const std::string& warehouse, const std::string& code);

// The code, quantity and old quantity of every line for the quantity rules.
// A sign of -1 counts incoming quantities as outgoing ones.
std::vector<entry::LineStock> lineStock(const entry::Lines& lines, int codeCol, int qtyCol, int oldQtyCol,
                                            double sign = 1);

// Save hooks that show a refused document's message in yellow on red.
store::MovementSaveHooks refusalHooks();

// "MENCETAK BUKTI MUTASI": reads the number (checked by `check`) and the
// lines per page. False on Esc or an empty number.
bool readPrintRequest(std::string& number, double& perPage, const std::function<bool()>& check);

// The form of the transfer lists: a box from (top, left) to (bottom, right)
// with the title on its second row and one labelled field a row from its
// fourth row on, the fields 14 columns right of the labels. False on Esc.
struct ListField {
  const char* label;
  ui::GetTarget target;
  const char* picture;
  int width;
};
bool readListForm(int top, int left, int bottom, int right, std::string_view title, int labelCol,
                  const std::vector<ListField>& fields);

}  // namespace bjadi::movements
