// The realisation screen of production's notes (NEWLHP, NEWNPB) and of the
// archive's request forms (RTPMBJ): a number calls up the lines, the
// warehouse confirms per line the item received, the warehouse and the
// quantity, F9 lists them, F10 saves. What differs is described here.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "entry/document_number.h"
#include "production/receipt_rules.h"
#include "store/stock/movement_save.h"

namespace bjadi::production {

struct ReceiptScreen {
  std::string title;       // centred on row 2
  std::string kindShown;   // row 4, column 19; also the list's title row
  std::string listTitle;   // the realisation list's output title
  std::string unlockCode;  // a program code holding it may change realised lines
  bool showStockLeft = false;  // "Sisa Stock  : " of the received item on row 22
  std::vector<std::string> pickFields, pickHeadings;  // the received code's pick list over MASTBRJ
  std::function<Date()> defaultDate;
  // Tables besides branch P's document tables; false ends the screen.
  std::function<bool()> openTables;
  // Calls up the number typed (it may hold "?"; it is set to the number
  // chosen): the lines, the date their first realisation was booked on (or
  // the default), false with the message shown when refused. `docNumber`
  // keeps what is on file.
  std::function<bool(std::string& number, std::vector<NoteLine>& lines, Date& date, entry::DocumentNumber& docNumber)>
      load;
  std::function<std::optional<std::string>(const std::string& number, const Date& date,
                                           const std::vector<NoteLine>& lines, const std::string& operatorNik,
                                           entry::DocumentNumber& docNumber, store::MovementSaveHooks hooks)>
      save;
};

// Signs in (program letter "G", level "3"; an operator without a branch is
// refused), opens the tables and runs the screen until Esc in the number.
void runReceiptScreen(const ReceiptScreen& spec);

}  // namespace bjadi::production
