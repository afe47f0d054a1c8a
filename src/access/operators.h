// Operator maintenance: creating, correcting, deleting operators and
// changing passwords (the menu entry "Password").
#pragma once

#include <string_view>

namespace bjadi::access {

// NIK of the pseudo-administrator that sets up the first operators of an
// installation whose TRANSAK table is empty.
inline constexpr const char* kFirstInstallNik = "ooooo";

// PASS: administrator mode when `codes` hold "\M" and `level` is "9",
// otherwise the operator `nik` changes his own password.
void PASS(std::string_view nik, std::string_view level, std::string_view codes);

}  // namespace bjadi::access
