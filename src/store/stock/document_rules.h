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

}  // namespace bjadi::store
