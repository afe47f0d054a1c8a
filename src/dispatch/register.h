// The older register of delivery notes handed to the warehouse (MEMOSJ),
// numbered from the SETUP counter "MEMORANDUM".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "dispatch/memo_chain.h"
#include "platform/dbf/date.h"

namespace bjadi::dispatch {

struct RegisterLine {
  std::string noSj;  // blank on the entry line
  Date tgSj;
  std::string relasiName, relasi, noPo;
};

struct Register {
  std::string number;  // blank: a new memorandum
  Date date;
  std::vector<RegisterLine> lines;
  bool found = false;
};

// Opens SETUP, RELASI, MEMOSJ and REMEMO and the document tables of the
// start-up operator's branch (the unsuffixed set, or branch P's).
bool openRegisterTables();

// Loads the memorandum; false when the number is not on file.
bool loadRegister(Register& reg);

// May line `index` stand on the memorandum? Accepted, it takes the note's
// date, relation and order number.
Verdict checkRegisterLine(const Register& reg, size_t index, RegisterLine& line);

// Saves the memorandum under the save lock; a new one takes the next free
// number after the counter. Returns the number, or why not.
SaveOutcome saveRegister(const Register& reg, const Date& today);

}  // namespace bjadi::dispatch
