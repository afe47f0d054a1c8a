// The realisation list of a production note or an archive form (F9 on the
// realisation screens): what was produced and what is received, per line.
#pragma once

#include <string>
#include <vector>

#include "movements/transfer_forms.h"
#include "platform/dbf/date.h"
#include "production/receipt_rules.h"

namespace bjadi::production {

inline constexpr int kRealisationListWidth = 129;

// The pages: kind + " : " + number, the realisation date, the headed
// table of the lines (the received item's name from the open MASTBRJ).
std::vector<movements::Page> realisationListPages(const std::string& kind, const std::string& number,
                                                  const Date& date, const std::vector<NoteLine>& lines,
                                                  int linesPerPage = 50);

// CETAKHP: the list through the report output under `title`.
void CETAKHP(const std::string& kind, const std::string& number, const Date& date, const std::vector<NoteLine>& lines,
             const std::string& title);

}  // namespace bjadi::production
