// Report pages that each end with a closing block, the rule and the running
// totals so far: the page is closed before the break a full page takes.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "reports/paged_report.h"

namespace bjadi::dispatch {

class ClosedPages {
 public:
  ClosedPages(reports::PageSink& sink, std::vector<reports::ReportLine> heading, int perPage,
              std::function<void(reports::PagedReport&)> closing)
      : pages_(sink, std::move(heading), perPage), perPage_(perPage), closing_(std::move(closing)) {
    pages_.start();
  }
  void line(std::string_view text, std::string_view detek = "C") {
    if (lines_++ > 0 && pages_.counter() > perPage_) {
      closing_(pages_);
      pages_.breakIfFull();
    }
    pages_.line(text, detek);
  }
  void finish() {
    closing_(pages_);
    pages_.finish();
  }

 private:
  reports::PagedReport pages_;
  int perPage_;
  std::function<void(reports::PagedReport&)> closing_;
  int lines_ = 0;
};

}  // namespace bjadi::dispatch
