// The rights an operator record carries: program codes and levels, and the
// warehouse prefix.
#pragma once

#include <string_view>

namespace bjadi::access {

// A screen's code is granted when it occurs anywhere in the operator's
// codes (so "\EDP" also grants "EDP"). Case-sensitive.
bool hasProgramCode(std::string_view codes, std::string_view code);
// Levels compare as one character of text: "5" meets "4"; a blank level
// meets no minimum.
bool levelMeets(std::string_view level, std::string_view minimum);
// True when the warehouse code begins with the operator's warehouse code.
bool CEKGUDANG(std::string_view warehouse, std::string_view operatorWarehouse);
// Administrator: codes hold "\M" and the level is "9".
bool isAdministrator(std::string_view codes, std::string_view level);

}  // namespace bjadi::access
