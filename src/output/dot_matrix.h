// Dot-matrix printing of a series: the bytes of a page and the printing
// run over a page range and copies.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/print/raw_port.h"
#include "output/series.h"

namespace bjadi::output {

// The printer: $BJADI_RAW_PRINTER (a device path, "cups:QUEUE" or a file),
// else a new file in the report directory ("lpt-<date>-<time>-<n>.prn").
std::string rawPrinterTarget();

// One page as the printer receives it: every line with its codes, the
// footer (condensed when the last line is), form feed.
std::string dotMatrixPage(const std::vector<PageLine>& lines, int margin, int page, int pages);

// What the viewer shows of a line: the first `frozen` characters, then
// those from position offset + frozen (1-based) on, `width` in all.
std::string shownLine(const std::string& lap, int frozen, int offset, int width);

// The viewer's page as shown (F9): margin 0, only the elite code applied.
std::string shownPage(const std::vector<PageLine>& lines, int frozen, int offset, int page, int pages);

// Prints the pages in order, `copies` times, one port run per copy. After
// each page `afterPage` (when given) may stop everything by returning false.
// False when the port fails (its error says why).
bool printDotMatrixRun(print::RawPort& port, const std::string& base, const std::vector<int>& pageList,
                       int copies, int margin, int pages, const std::function<bool()>& afterPage = {});

}  // namespace bjadi::output
