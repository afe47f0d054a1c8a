// The tables of a demo installation read and seeded by a test beside the
// program: a session of its own on the period directory, the data root
// on its search path.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dbf/dbf.h"

// Points `s` at the period directory of the installation in `dir`.
void usePeriodDirectory(bjadi::dbf::Session& s, const std::filesystem::path& dir);
// Calls `row` with every record of `table`.
void eachPeriodRow(const std::filesystem::path& dir, const char* table,
                   const std::function<void(bjadi::dbf::Area&)>& row);
// The JUMLAH of the balance rows of the item in the warehouse, summed.
double periodBalance(const std::filesystem::path& dir, const std::string& code, const std::string& warehouse);
