/*
 * Draws pages of code-page-437 text into one PDF with libharu. The TrueType font is loaded once.
 * Each line is placed a fixed step below the page's top and horizontally scaled so that a
 * character's advance matches the requested pitch. libharu reports errors through onError into an
 * ErrorSink, which is checked after loading the font and after saving.
 */
#include "platform/print/laser_pdf.h"

#include <hpdf.h>

#include <cstdlib>
#include <memory>

#include "platform/console/cp437.h"

namespace bjadi::print {
namespace {

struct ErrorSink {
  std::string text;
};

// Only the first error is kept, so later errors cannot hide the original cause.
void onError(HPDF_STATUS code, HPDF_STATUS detail, void* data) {
  auto* sink = static_cast<ErrorSink*>(data);
  if (sink->text.empty())
    sink->text = "libharu error " + std::to_string(code) + "/" + std::to_string(detail);
}

struct DocFree {
  void operator()(HPDF_Doc d) const { HPDF_Free(d); }
};
using Doc = std::unique_ptr<std::remove_pointer_t<HPDF_Doc>, DocFree>;

}  // namespace

std::filesystem::path laserFontPath() {
  // A variable that is set but empty falls back to the default path.
  if (const char* env = std::getenv("BJADI_PRINT_FONT"); env && *env) return env;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
}

bool renderLaserPdf(const std::vector<LaserPage>& pages, const std::filesystem::path& out,
                    std::string& error) {
  ErrorSink sink;
  Doc doc(HPDF_New(onError, &sink));
  if (!doc) {
    error = "cannot create a PDF document";
    return false;
  }
  HPDF_SetCompressionMode(doc.get(), HPDF_COMP_ALL);
  HPDF_UseUTFEncodings(doc.get());
  // HPDF_TRUE embeds the font in the PDF; a null name means the file could not be loaded.
  const char* fontName = HPDF_LoadTTFontFromFile(doc.get(), laserFontPath().c_str(), HPDF_TRUE);
  HPDF_Font font = fontName ? HPDF_GetFont(doc.get(), fontName, "UTF-8") : nullptr;
  if (!font) {
    error = "cannot load the font " + laserFontPath().string() + " (" + sink.text + ")";
    return false;
  }
  // The width of "M" in thousandths of an em, divided by 1000, gives the advance per point of
  // size; in a monospaced font one glyph stands for all.
  const double emAdvance = HPDF_Font_TextWidth(font, reinterpret_cast<const HPDF_BYTE*>("M"), 1).width / 1000.0;
  const double ascent = HPDF_Font_GetAscent(font) / 1000.0;

  for (const LaserPage& lp : pages) {
    HPDF_Page page = HPDF_AddPage(doc.get());
    HPDF_Page_SetWidth(page, static_cast<HPDF_REAL>(lp.widthPt));
    HPDF_Page_SetHeight(page, static_cast<HPDF_REAL>(lp.heightPt));
    // Rows count on from leadingBlankLines, and empty lines still advance the row, so blank text
    // keeps its slot.
    int row = lp.leadingBlankLines;
    for (const LaserLine& line : lp.lines) {
      double top = lp.topPt + row * lp.lineStepPt;
      ++row;
      if (line.text.empty()) continue;
      double size = line.pointSize > 0 ? line.pointSize : 12;
      double scale = 100;
      // Example: 10 cpi wants 7.2 pt per character. With an advance of 0.6 em at 12 pt, the
      // natural width is 7.2 pt and the scale is 100. At 12 cpi the target is 6 pt, giving a scale
      // of about 83.3.
      if (line.cpi > 0 && emAdvance > 0) scale = 100 * (72.0 / line.cpi) / (emAdvance * size);
      std::string utf8 = console::cp437ToUtf8(line.text);
      HPDF_Page_BeginText(page);
      HPDF_Page_SetFontAndSize(page, font, static_cast<HPDF_REAL>(size));
      HPDF_Page_SetHorizontalScalling(page, static_cast<HPDF_REAL>(scale));
      // PDF y grows upward from the bottom, so the baseline is the page height minus the line's
      // top minus the ascent at this size.
      HPDF_Page_TextOut(page, static_cast<HPDF_REAL>(lp.leftPt),
                        static_cast<HPDF_REAL>(lp.heightPt - top - ascent * size), utf8.c_str());
      HPDF_Page_EndText(page);
    }
  }
  // A save that returns OK but has reached the error handler still counts as a failure.
  if (HPDF_SaveToFile(doc.get(), out.c_str()) != HPDF_OK || !sink.text.empty()) {
    error = "cannot write " + out.string() + " (" + sink.text + ")";
    return false;
  }
  return true;
}

}  // namespace bjadi::print
