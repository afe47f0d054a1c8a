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

// The signed delivery notes handed back to the sales department (REMEMO),
// numbered from the SETUP counter "REMORANDUM"; each note on a handover is
// marked returned on the register (KEMBALI, TG_BALI).
struct HandoverLine {
  std::string noSj;  // blank on the entry line
  Date tgSj;
  std::string ket;
  std::string approval = "N";  // "Y", "N" or "B"
  std::string memo, relasiName;
};

struct Handover {
  std::string number;
  Date date;
  std::vector<HandoverLine> lines;
  bool found = false;
};

// The number proposed for a new handover: the counter + 1, ten digits.
std::string proposedHandoverNumber();
// Loads the handover; false (a new one) when it is not on file.
bool loadHandover(Handover& h);
// The note must stand on the register, once on this handover.
Verdict checkHandoverLine(const Handover& h, size_t index, HandoverLine& line);
// Only "Y", "N" and "B".
bool approvalFlagAccepted(const std::string& flag);
// Saves the handover under the save lock, the notes' returned marks with it.
SaveOutcome saveHandover(const Handover& h, const Date& today);

}  // namespace bjadi::dispatch
