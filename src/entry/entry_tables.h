// Access check, branch choice and the table set of a document entry screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bjadi::entry {

// Who works on which branch's tables.
struct WorkingSet {
  char branch = ' ';     // ' ' = the unsuffixed tables
  std::string operatorNik;  // written to OPERATOR
  std::string warehouse;    // the operator's warehouse prefix (trimmed)
};

// The working branch as the SETUP counter rows name it: "" for the
// unsuffixed tables, else the letter.
std::string branchCode(const WorkingSet& ws);

// The access check of the screens that honour the start-up operator's
// branch: an operator without a branch letter needs the program letter in
// PROGKODE and STLEVEL of at least `rightsLevel`; a branch operator signs in
// again with the letter and `signInLevel`, and that operator's branch is
// worked on. A branch of "G" lets the operator pick one. Nothing when the
// screen must return.
std::optional<WorkingSet> branchAccess(std::string_view letter, std::string_view signInLevel,
                                       std::string_view rightsLevel);

// Opens MASTBRJ, SETUP and the balance, ledger and header tables of the
// branch under "Stock", "Kartu" and "Invoice" with all their index files,
// balances and ledger related to MASTBRJ by KODE. False (all tables closed)
// when the operator gave up an open.
bool openDocumentTables(char branch);

// Opens one catalogued table under `alias` with all its index files, the one
// whose key is `controlling` first. False when the operator gave up the open.
bool openCatalogued(std::string_view table, std::string_view alias, std::string_view controlling);

// Closes every table of the process's session.
void closeTables();

}  // namespace bjadi::entry
