#include <fcntl.h>
#include <hpdf.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "output/pdf_export.h"
#include "output/series.h"

namespace bjadi::output {
namespace {

void ignoreError(HPDF_STATUS, HPDF_STATUS, void*) {}

struct DocFree {
  void operator()(HPDF_Doc d) const { HPDF_Free(d); }
};

// Whether the file can be written, leaving everything as it was: an
// existing file is not touched, a new one is removed again.
bool canWrite(const std::string& file) {
  const bool existed = ::access(file.c_str(), F_OK) == 0;
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  ::close(fd);
  if (!existed) ::unlink(file.c_str());
  return true;
}

// Courier is 600/1000 of its size wide. The size chosen, made smaller when
// the widest line would not fit between the margins of the A4 page.
double fittingFontSize(const std::string& base, int pages, double chosen) {
  constexpr double kPageWidth = 595, kMargin = 15, kCourierWidth = 0.6;
  size_t widest = 0;
  for (int p = 1; p <= pages; ++p)
    for (const PageLine& line : readPage(base, p)) {
      size_t n = line.lap.find_last_not_of(' ');
      widest = std::max(widest, n == std::string::npos ? 0 : n + 1);
    }
  if (widest == 0) return chosen;
  const double fits = (kPageWidth - 2 * kMargin) / (kCourierWidth * double(widest));
  return std::min(chosen, fits);
}

}  // namespace

std::string pdfFileName(const std::string& base) {
  std::string b = base;
  while (!b.empty() && b.back() == ' ') b.pop_back();
  return b + "_pdf.pdf";
}

PdfResult writeSeriesPdf(const std::string& base, int pages, double fontSize, const std::string& file) {
  // No document is begun for a file that cannot be written.
  if (!canWrite(file)) return PdfResult::NoDocument;
  std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree> doc(HPDF_New(ignoreError, nullptr));
  if (!doc) return PdfResult::NoDocument;
  HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
  fontSize = fittingFontSize(base, pages, fontSize);
  for (int p = 1; p <= pages; ++p) {
    HPDF_Page page = HPDF_AddPage(doc.get());
    const HPDF_REAL height = HPDF_Page_GetHeight(page);
    HPDF_Font font = HPDF_GetFont(doc.get(), "Courier", nullptr);
    int n = 0;
    for (const PageLine& line : readPage(base, p)) {
      const auto y = static_cast<HPDF_REAL>(height - (40 + 10 * n++));
      HPDF_Page_BeginText(page);
      HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(fontSize));
      HPDF_Page_TextOut(page, 15, y, line.lap.c_str());
      HPDF_Page_EndText(page);
    }
  }
  return HPDF_SaveToFile(doc.get(), file.c_str()) == HPDF_OK ? PdfResult::Written : PdfResult::NotSaved;
}

}  // namespace bjadi::output
