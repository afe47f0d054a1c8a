/*
 * Holds the steps that report screens share: choosing the branch, drawing the form frame,
 * collecting form fields, the checks that tell the operator why a value is refused, and handing a
 * built report to the viewer or to a workbook. runReportForm repeats reading the form and building
 * the report until Esc. FormFields gathers get fields at one column and colour; its read runs them
 * and then copies the per-page values back into their int targets. toViewer has `build` write
 * pages into a SeriesSink and passes the finished series to CETLAPOR.
 */
#include "reports/report_screen.h"

#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "output/cetlapor.h"
#include "output/workbook_output.h"
#include "store/access.h"
#include "reports/request_checks.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {

// "G" asks the operator through KODECABANG, and an empty pick cancels. A blank branch gives ' ',
// and otherwise only the first letter counts, so "PX" gives 'P'.
std::optional<char> reportBranch(std::string_view branch) {
  std::string b = base::trim(branch);
  if (b == "G") {
    b = lookups::KODECABANG();
    if (b.empty()) return std::nullopt;
  }
  return b.empty() ? ' ' : b[0];
}

void TOM(std::string_view title, const std::vector<std::string>& lines) {
  auto& con = console::screen();
  const int n = static_cast<int>(lines.size());
  size_t width = title.size();
  for (const auto& l : lines) width = std::max(width, l.size());
  // The box is 3 columns wider than half the widest text on each side of column 40. For example, a
  // width of 32 gives columns 21 to 59.
  const int left = 40 - static_cast<int>(width) / 2 - 3, right = 40 + static_cast<int>(width) / 2 + 3;
  ui::SHADOW(4, left, 10 + n, right, "gr+/b");
  ui::ISHADOW(5, left + 1, 7, right - 1, "gr+/b", true, true);
  ui::CENTER_(left, right, 6, title);
  ui::ISHADOW(8, left + 1, 9 + n, right - 1, "gr+/b", true, true);
  const uint8_t attr = console::colorAttr("gr+/b");
  for (int i = 0; i < n; ++i) {
    const auto& l = lines[static_cast<size_t>(i)];
    // Centred with the odd half to the left, so the dots of each line lie
    // exactly under the field that is read at their place.
    con.write(9 + i, 40 - (static_cast<int>(l.size()) + 1) / 2, l, attr);
  }
}

// The returned reference points into fields_. It can be invalidated by the next add when the
// vector grows, so callers set `valid` on it at once.
ui::GetField& FormFields::add(int row, ui::GetTarget target, std::string picture) {
  ui::GetField f;
  f.row = row;
  f.col = col_;
  f.target = target;
  f.picture = std::move(picture);
  f.colour = colour_;
  fields_.push_back(std::move(f));
  return fields_.back();
}

ui::GetField& FormFields::addPerPage(int row, int& target, std::string picture) {
  // The int target is edited through a heap double because the numeric get field needs a double.
  // The unique_ptr keeps that double's address fixed while perPages_ grows, which the `valid`
  // check and read rely on.
  perPages_.emplace_back(std::make_unique<double>(target), &target);
  double* value = perPages_.back().first.get();
  ui::GetField& f = add(row, value, std::move(picture));
  f.valid = [value] { return perPageAccepted(*value); };
  return f;
}

bool FormFields::read() {
  const bool ok = ui::READ(fields_) != key::ESC;
  // Copies back even after Esc. A value below 1 becomes 1, and fractions are cut, so 2.7 becomes
  // 2.
  for (const auto& [value, target] : perPages_) *target = std::max(1, static_cast<int>(*value));
  return ok;
}

void runReportForm(const std::function<bool()>& readForm, const std::function<void()>& build) {
  auto& con = console::screen();
  // The screen saved before the first form is put back after each build, so every form is read
  // over the same background.
  const console::Region screen = con.saveScreen();
  while (readForm()) {
    build();
    con.restore(screen);
  }
  con.restore(screen);
  // Every table is closed when the form is left, so nothing opened for the report can be used
  // after this returns.
  store::db().closeAll();
}

bool accepted(const std::optional<std::string>& refusal, std::string_view colour) {
  if (!refusal) return true;
  ui::PESAN(*refusal, colour);
  return false;
}

bool periodAccepted(const Date& from, const Date& to) { return accepted(periodRefusal(from, to)); }

bool perPageAccepted(double perPage) {
  if (perPage >= 1) return true;
  ui::PESAN("Baris per halaman minimal 1", "gr+/r");
  return false;
}

bool reportWarehouseAccepted(std::string_view field) { return accepted(warehouseRefusal(field)); }

bool readRangeFields(int firstRow, std::string& fromCode, std::string& toCode, std::string& gudang, Date& from,
                     Date& to, int& perPage) {
  fromCode = fit(fromCode, 10);
  toCode = fit(toCode, 10);
  gudang = fit(gudang, 4);
  double lines = perPage;
  std::string copy;
  FormFields f(42, "W+/B,W+/R");
  // A from-code the item master lookup accepts is also copied into the to-code.
  f.add(firstRow, &fromCode, "@!").valid = [&] {
    return base::trim(fromCode).empty() || lookups::CARIMASTERBARANG(fromCode, toCode);
  };
  f.add(firstRow + 1, &toCode, "@!").valid = [&] {
    // The lookup's copy is written to a throwaway string, so the to-code is left alone.
    return base::trim(toCode).empty() || lookups::CARIMASTERBARANG(toCode, copy);
  };
  f.add(firstRow + 2, &gudang, "@!K").valid = [&] { return reportWarehouseAccepted(gudang); };
  f.add(firstRow + 3, &from);
  f.add(firstRow + 4, &to);
  f.add(firstRow + 5, &lines, "999");
  const bool ok = f.read();
  // This form uses a plain numeric field, so the lower bound of 1 is applied here rather than in
  // addPerPage.
  perPage = std::max(1, static_cast<int>(lines));
  return ok;
}

void toViewer(const ViewerLayout& layout, const std::function<void(PageSink&)>& build) {
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
  SeriesSink sink;
  // An empty series base means no report file could be made, so the screen is put back and nothing
  // is built.
  if (sink.base().empty()) {
    con.restore(saved);
    return;
  }
  build(sink);
  // Closes the last page before the series is handed to CETLAPOR.
  sink.endPage();
  con.restore(saved);
  output::CETLAPOR(sink.base(), layout.width, sink.pages(), layout.title, layout.margin, layout.frozen,
                   layout.headerRows, layout.signature);
}

void toOperatorWorkbook(const sheet::Workbook& book, const std::string& stem) {
  output::leaveWorkbookOpen(book, stem);
}

}  // namespace bjadi::reports
