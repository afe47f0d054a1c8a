/*
 * Implements the page writers: fit and fitRight cut or pad text to a column, SeriesSink writes
 * each page as a report file opened by BUATLAPORAN under the alias "lapor", and PagedReport drives
 * any sink with the heading at the top of each page and a body-line counter. Page begins and ends
 * come in pairs: beginPage and newPage each end the previous page first.
 */
#include "reports/paged_report.h"

#include "output/series.h"
#include "store/access.h"

namespace bjadi::reports {

std::string fit(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

std::string fitRight(std::string_view text, size_t width) {
  // fitRight("AB", 5) gives "   AB"; text longer than width gets no blanks and is cut like fit.
  return fit(std::string(width > text.size() ? width - text.size() : 0, ' ') + std::string(text), width);
}

SeriesSink::SeriesSink() : base_(output::LCIPTAFILE()) {}

SeriesSink::~SeriesSink() { endPage(); }

bool SeriesSink::beginPage(int page) {
  endPage();
  if (base_.empty()) return false;
  pages_ = page;
  open_ = output::BUATLAPORAN(output::pageName(base_, page), page, true, "lapor");
  return open_;
}

void SeriesSink::write(const ReportLine& line) {
  // With no page open the line is dropped, so a page that failed to begin loses its lines.
  if (!open_) return;
  dbf::Area& lapor = store::db().select("lapor");
  store::APP_REC();
  lapor.replace("LAP", line.lap);
  lapor.replace("DETEK", line.detek);
  lapor.unlock();
}

void SeriesSink::endPage() {
  if (open_) store::db().close("lapor");
  open_ = false;
}

PagedReport::PagedReport(PageSink& sink, std::vector<ReportLine> heading, int perPage)
    : sink_(sink), heading_(std::move(heading)), perPage_(perPage) {}

void PagedReport::start() { newPage(); }

void PagedReport::newPage() {
  // page_ is 0 before the first page, so nothing is ended on the first call.
  if (page_ > 0) sink_.endPage();
  ++page_;
  writable_ = sink_.beginPage(page_);
  if (writable_)
    for (const auto& h : heading_) sink_.write(h);
  counter_ = 1;
}

void PagedReport::breakIfFull() {
  if (counter_ > perPage_) newPage();
}

void PagedReport::line(std::string_view text, std::string_view detek, bool counted) {
  if (writable_) sink_.write({std::string(text), std::string(detek)});
  if (counted) ++counter_;
}

void PagedReport::finish() {
  if (page_ > 0) sink_.endPage();
}

}  // namespace bjadi::reports
