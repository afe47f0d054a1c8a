// What the report screens share: the branch step, the form frame of the
// recapitulation and the journal (TOM), a form field list, and handing a
// finished report to the viewer or the operator's workbook.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/sheet/workbook.h"
#include "reports/paged_report.h"
#include "ui/get.h"

namespace bjadi::reports {

// ' ' for the unsuffixed set; "G" lets the operator pick a branch
// (nullopt when the pick is empty).
std::optional<char> reportBranch(std::string_view branch);

// The form frame: a shadowed box from row 4 to 10 + n, the title boxed on
// row 6, the form lines centred from row 9.
void TOM(std::string_view title, const std::vector<std::string>& lines);

// The fields of a form, added row by row.
class FormFields {
 public:
  explicit FormFields(int col, std::string colour) : col_(col), colour_(std::move(colour)) {}
  ui::GetField& add(int row, ui::GetTarget target, std::string picture = {});
  // The lines per page: refused below 1; `target` is set when the read ends.
  ui::GetField& addPerPage(int row, int& target, std::string picture);
  // Runs the read; false on Esc.
  bool read();

 private:
  int col_;
  std::string colour_;
  std::vector<ui::GetField> fields_;
  std::vector<std::pair<std::unique_ptr<double>, int*>> perPages_;
};

// Shows the form until Esc and builds the report after each filled form,
// the screen put back between runs; closes every table at the end.
void runReportForm(const std::function<bool()>& readForm, const std::function<void()>& build);

// True when there is no refusal; otherwise the operator is told it.
bool accepted(const std::optional<std::string>& refusal, std::string_view colour = "Gr+/r");

// A period both of whose dates are given and in order; otherwise the
// operator is told and false comes back.
bool periodAccepted(const Date& from, const Date& to);

// Lines per page of a report form: at least 1; otherwise the operator is
// told and false comes back.
bool perPageAccepted(double perPage);

// A warehouse field of a report form: blank (every warehouse) or the start
// of a warehouse the installation lists; otherwise the operator is told and
// false comes back.
bool reportWarehouseAccepted(std::string_view field);

// The fields of the recapitulation forms on six rows from `firstRow` at
// column 42: the item code range (each code checked against the item master,
// the from-code copied into the to-code), the warehouse prefix, the period
// and the lines per page (at least 1). False on Esc.
bool readRangeFields(int firstRow, std::string& fromCode, std::string& toCode, std::string& gudang, Date& from,
                     Date& to, int& perPage);

struct ViewerLayout {
  int width;
  std::string title;
  int margin = 2, frozen = 0, headerRows = 1;
  bool signature = false;  // the signature block under the printed pages
};

// Shows "Tunggu Sedang buat file Laporan" while `build` writes the series,
// then hands it to CETLAPOR.
void toViewer(const ViewerLayout& layout, const std::function<void(PageSink&)>& build);

// Saves the workbook in the report directory and opens it for the operator.
void toOperatorWorkbook(const sheet::Workbook& book, const std::string& stem);

}  // namespace bjadi::reports
