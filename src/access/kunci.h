// Sign-in: the operator box asked at start-up and at the entry of guarded
// screens, and the password reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "access/operator_record.h"

namespace bjadi::access {

// KUNCI: asks for a NIK and password of an operator holding `code` at
// `minimumLevel` or above. Empty when the sign-in failed or was abandoned.
// On success the TRANSAK record stays the current record of the open
// "TRANSAK" area; the caller closes the tables.
std::optional<Operator> KUNCI(std::string_view code, std::string_view minimumLevel);

// Reads a password of at most 10 characters without echoing it; ends by
// itself at the tenth character. Esc gives "".
std::string GETPASS(int row, int col, std::string_view colour);

// Reads the operator fields from the current TRANSAK record.
Operator currentOperator();

}  // namespace bjadi::access
