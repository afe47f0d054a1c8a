// The forms the dispatch desk prints from the tables: the goods-handover
// proof of a document printed again, and a combined group as a
// recapitulation per item and warehouse or as a list by delivery note.
// Nothing here writes a table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "dispatch/combined_notes.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

struct FormPage {
  std::vector<reports::ReportLine> lines;
  int width = 0;
};

// The handover proof of the document current in "Invoice" (names from
// RELASI and MASTBRJ).
FormPage handoverProof();

// The documents of `form` from number `from` to `to` (text order), each
// printed one's proof handed to `each`; the run ends at the first document
// never printed. Returns how many were handed.
int reprintRun(const std::string& form, const std::string& from, const std::string& to,
               const std::function<void(const FormPage&)>& each);

inline constexpr int kRecapWidth = 72;
inline constexpr int kBySjWidth = 93;

// The group's goods summed per item and warehouse, 50 to a page; a group
// without goods gives no page. `tick` turns the progress mark.
void groupRecap(const CombinedGroup& group, reports::PageSink& sink, const std::function<void()>& tick = {});

// Every delivery note of the group with its goods and subtotal, `perPage`
// body lines to a page, and the grand total.
void groupBySj(const CombinedGroup& group, int perPage, reports::PageSink& sink,
               const std::function<void()>& tick = {});

}  // namespace bjadi::dispatch
