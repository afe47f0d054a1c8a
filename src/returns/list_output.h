// The lists and forms of the returns screens: a small boxed form of labelled
// fields, the lines-per-page rule, and a report built into a series and
// handed to the output choice.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/paged_report.h"
#include "ui/get.h"

namespace bjadi::returns {

struct FormField {
  std::string label;
  ui::GetTarget target;
  std::string picture;
  int width = 0;
};

// A shadowed box from (top, left) to (bottom, right) in `boxColour` with the
// title centred on row `titleRow`, the labels from row `firstRow` at column
// `labelCol` and the fields at column `fieldCol`. False on Esc.
struct BoxForm {
  int top, left, bottom, right;
  std::string title;
  int titleRow, firstRow, labelCol, fieldCol;
  std::string boxColour = "W+/bg", monoColour = "W/w";
};
bool readBoxForm(const BoxForm& box, const std::vector<FormField>& fields);

// Every listing needs at least one line per page: below 1 is refused with a
// message (false).
bool perPageAccepted(double perPage);

// Builds a report into a new series and hands it to CETLAPOR with the width,
// title and margin. Nothing is shown when no series name is free.
void outputReport(int width, const std::string& title, int margin,
                  const std::function<void(reports::PageSink&)>& build);

// Text cut or blank-padded to the width (reports::fit).
using reports::fit;

}  // namespace bjadi::returns
