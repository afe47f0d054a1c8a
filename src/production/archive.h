// The production archive of a closed month: the copies of its tables kept
// in a directory of their own, opened beside the current ones under other
// aliases while a screen needs them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::production {

// Opens table i of `tables` from `directory` under alias i, with the index
// files of `indexes`[i] from the same directory, the directory shown on row
// 22 meanwhile. False (whatever it opened closed again) when a table or an
// index cannot be opened or the operator gave up waiting.
bool BUKASEJARAH(const std::filesystem::path& directory, const std::vector<std::string>& tables,
                 const std::vector<std::vector<std::string>>& indexes, const std::vector<std::string>& aliases,
                 bool exclusive = false);
// Closes the work areas of `aliases` that are open.
void TUTUPSEJARAH(const std::vector<std::string>& tables, const std::vector<std::vector<std::string>>& indexes,
                  const std::vector<std::string>& aliases);

// The archive directory of the month of `date`: the server's
// WORK\JOS\CLOSED\yyyymm ("199901" for dates before 2000), relative to the
// start directory when the server names no root.
std::filesystem::path closedArchiveDirectory(const Date& date);

}  // namespace bjadi::production
