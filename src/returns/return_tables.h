// Access checks and table opening shared by the returns screens: the signed-
// in operator's working set, catalogued tables opened with all their index
// files, and the sales administration's approval tables in the directory
// the operator names.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "entry/entry_tables.h"

namespace bjadi::returns {

// Signs an operator in with the program code and level (always through
// KUNCI) and settles the branch: "G" lets the operator pick one (unless
// `chooseBranch` is false: the screen works on a fixed set). Nothing when
// the screen must return.
std::optional<entry::WorkingSet> signInWorkingSet(std::string_view code, std::string_view level,
                                                      bool chooseBranch = true);

// The start-up operator's table set for the lists without a sign-in:
// PERWAKILAN, or the branch picked when it is "G" (refused when the pick is
// not one of `allowed`).
std::optional<char> listBranch(std::string_view allowed);

struct TableOpen {
  std::string table;        // catalogue name (a family member's file name)
  std::string alias;        // empty: the catalogue's alias
  std::string controlling;  // key of the index that becomes the active order
};

// Opens the tables in turn. A table the operator gave up, or a missing or
// damaged file (named in a message), closes every table and gives false.
bool openTables(const std::vector<TableOpen>& tables);

// Calls `visit` for every visible record of `area` whose key in the active
// order begins with `key`, in key order.
void eachWithKey(dbf::Area& area, const std::string& key, const std::function<void(dbf::Area&)>& visit);

// The approval marker the sales administration writes into SETUJU.
inline constexpr std::string_view kApprovalMarker = "SETUJU-ADM";

// The table file directory\name as the data names it (backslashes allowed,
// with or without a closing separator).
std::string inDirectory(std::string_view directory, std::string_view name);

// Opens directory + "App_rt1" and directory + "App_rt2" with their index
// files of the same names. A missing or damaged table or index, or one
// without the fields the realisation reads, gives a message naming it,
// closes every table and returns false.
bool openApprovalTables(const std::string& directory);

// The tables of each operation, opened as its screen opens them (false:
// everything closed again).
bool openCancelTables(char branch);
bool openSalesReturnTables(char branch, const std::string& approvalDirectory);
bool openBranchReturnTables();
bool openImaginaryReturnTables(char branch);
bool openRegisterTables();

}  // namespace bjadi::returns
