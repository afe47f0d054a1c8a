/*
 * Builds the ESC/P bytes of report pages for the printer and for the viewer's page dump, and
 * drives a raw port through the copies. Both page builders pass each line through print::escpLine
 * and end with print::escpFooter on pageFooter. printDotMatrixRun reads each chosen page from the
 * series with readPage and writes it to the port.
 */
#include "output/dot_matrix.h"

#include <cstdlib>

#include "platform/print/escp.h"
#include "output/report_dir.h"
#include "output/stamp.h"

namespace bjadi::output {

std::string rawPrinterTarget() {
  // An empty variable counts as unset, and output then goes to a new file.
  if (const char* env = std::getenv("BJADI_RAW_PRINTER"); env && *env) return env;
  return freshReportFile("lpt", ".prn").string();
}

std::string dotMatrixPage(const std::vector<PageLine>& lines, int margin, int page, int pages) {
  std::string out;
  for (const PageLine& line : lines) out += print::escpLine(line.lap, line.detek, margin);
  // The footer is condensed only when the last line's codes contain 'C'; an empty page gives a
  // normal footer.
  bool condensed = !lines.empty() && lines.back().detek.find('C') != std::string::npos;
  out += print::escpFooter(pageFooter(page, pages), margin, condensed);
  return out;
}

std::string shownLine(const std::string& lap, int frozen, int offset, int width) {
  std::string out = lap.substr(0, std::min<size_t>(lap.size(), static_cast<size_t>(frozen)));
  // With frozen 5 and offset 1, `from` is 5, so the text follows the frozen part without a gap;
  // offset 11 skips the next 10 characters.
  size_t from = static_cast<size_t>(offset + frozen - 1);
  if (from < lap.size()) out += lap.substr(from);
  if (out.size() > static_cast<size_t>(width)) out.resize(static_cast<size_t>(width));
  return out;
}

std::string shownPage(const std::vector<PageLine>& lines, int frozen, int offset, int page, int pages) {
  std::string out;
  for (const PageLine& line : lines) {
    // Only the 'S' code is kept from each line's codes.
    std::string codes = line.detek.find('S') != std::string::npos ? "S" : "";
    out += print::escpLine(shownLine(line.lap, frozen, offset, 80), codes, 0);
  }
  out += print::escpFooter(pageFooter(page, pages), 0, false);
  return out;
}

bool printDotMatrixRun(print::RawPort& port, const std::string& base, const std::vector<int>& pageList,
                       int copies, int margin, int pages, const std::function<bool()>& afterPage) {
  // The port is opened and closed once per copy.
  for (int copy = 1; copy <= copies; ++copy) {
    if (!port.open()) return false;
    for (int page : pageList) {
      // A failed write closes the port and reports false, whatever the close returns.
      if (!port.write(dotMatrixPage(readPage(base, page), margin, page, pages))) {
        port.close();
        return false;
      }
      // A stop requested after a page returns the close's result, so a clean stop counts as true.
      if (afterPage && !afterPage()) return port.close();
    }
    if (!port.close()) return false;
  }
  return true;
}

}  // namespace bjadi::output
