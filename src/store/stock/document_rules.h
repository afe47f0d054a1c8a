// What no stock document may carry, whichever screen entered it: no line
// with an item and pieces (an empty document), pieces below zero, or a
// line in a blank or unknown warehouse.
#pragma once

#include <string>

#include "store/stock/movement_save.h"

namespace bjadi::store {

inline constexpr const char* EMPTY_DOCUMENT = "Dokumen masih kosong, tidak ada yang disimpan";
inline constexpr const char* NEGATIVE_QUANTITY = "Jumlah tidak boleh minus";

// The refusal text for the document, or "" when it may be saved.
std::string documentRefusal(const MovementDocument& doc);

inline constexpr const char* BEFORE_ADJUSTMENT = "Tg transaksi harus lebih besar dari Tg adjusment";

// The last stock-count adjustment date as the SETUP row "ADJUSTMENT" holds
// it now (empty when there is none). Read again under the save lock, so a
// count closed while a screen was open still closes its dates.
Date adjustmentDate(dbf::Area& setup);

// BEFORE_ADJUSTMENT when the document is dated on or before that date and
// the operator does not hold "\EDP"; else "".
std::string adjustmentRefusal(const MovementDocument& doc, dbf::Area& setup);

}  // namespace bjadi::store
