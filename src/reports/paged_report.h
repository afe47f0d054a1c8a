// A report written page by page: the heading lines at the top of every page,
// a body-line counter, and the page break taken when the counter has passed
// the lines-per-page limit. Where the pages go is the sink's business: the
// report series of the workstation, or memory (tests, benchmarks).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::reports {

struct ReportLine {
  std::string lap, detek;
};
using ReportPage = std::vector<ReportLine>;

class PageSink {
 public:
  virtual ~PageSink() = default;
  // Starts page `page` (1, 2, ...); false when the page cannot be written
  // (its lines are then dropped).
  virtual bool beginPage(int page) = 0;
  virtual void write(const ReportLine& line) = 0;
  virtual void endPage() = 0;
};

// Keeps the pages in memory.
class MemorySink : public PageSink {
 public:
  bool beginPage(int) override {
    pages.emplace_back();
    return true;
  }
  void write(const ReportLine& line) override { pages.back().push_back(line); }
  void endPage() override {}
  std::vector<ReportPage> pages;
};

// Writes the pages as a report series (BUATLAPORAN pages under the alias
// "lapor"). base() is empty when no series name was free.
class SeriesSink : public PageSink {
 public:
  SeriesSink();
  ~SeriesSink() override;
  const std::string& base() const { return base_; }
  bool beginPage(int page) override;
  void write(const ReportLine& line) override;
  void endPage() override;
  int pages() const { return pages_; }

 private:
  std::string base_;
  int pages_ = 0;
  bool open_ = false;
};

class PagedReport {
 public:
  PagedReport(PageSink& sink, std::vector<ReportLine> heading, int perPage);

  // Page 1 with its heading; the counter starts at 1.
  void start();
  // The page break: when the counter has passed the limit, a new page with
  // the heading lines and the counter back at 1.
  void breakIfFull();
  // One body line; `counted` false leaves the counter alone.
  void line(std::string_view text, std::string_view detek = "C", bool counted = true);
  // A new page with the heading, whatever the counter.
  void pageBreak() { newPage(); }
  // Ends the last page.
  void finish();
  int pages() const { return page_; }
  int counter() const { return counter_; }

 private:
  void newPage();

  PageSink& sink_;
  std::vector<ReportLine> heading_;
  int perPage_;
  int page_ = 0;
  int counter_ = 1;
  bool writable_ = false;
};

// Text cut or blank-padded to exactly `width` characters.
std::string fit(std::string_view text, size_t width);
// The same, the blanks put on the left (a right-aligned column heading).
std::string fitRight(std::string_view text, size_t width);

}  // namespace bjadi::reports
