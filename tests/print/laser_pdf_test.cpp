// Laser pages rendered to PDF and read back with the poppler tools.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/print/laser_pdf.h"
#include "../store/run_command.h"

namespace fs = std::filesystem;
using namespace bjadi::print;

// Only the command's captured output is used and its exit code is ignored, so a missing tool shows
// up as failed searches.
static std::string run(const std::string& command) { return bjadi::testing::runCommand(command).output; }

TEST(LaserPdf, PagesKeepTheirSizeTextAndBoxCharacters) {
  fs::path file = fs::temp_directory_path() / ("laser-" + std::to_string(::getpid()) + ".pdf");
  LaserPage portrait;
  // The high bytes of the second line must read back as the characters searched for in the text
  // check below.
  portrait.lines = {{"KARTU STOCK", 12, 12}, {"\xDA\xC4\xC4\xBF \xB0\xDB", 12, 16}, {"", 12, 0}, {"footer", 7, 0}};
  LaserPage landscape;
  landscape.widthPt = 1008;
  landscape.heightPt = 612;
  landscape.lines = {{"SECOND PAGE", 10, 12}};
  std::string error;
  ASSERT_TRUE(renderLaserPdf({portrait, landscape}, file, error)) << error;

  // pdfinfo prints each page's size in points. The first page keeps the default size, and the
  // second has the 1008 x 612 set above.
  std::string info = run("pdfinfo -f 1 -l 2 " + file.string());
  EXPECT_NE(info.find("Page    1 size:  612 x 1008"), std::string::npos) << info;
  EXPECT_NE(info.find("Page    2 size:  1008 x 612"), std::string::npos) << info;
  std::string text = run("pdftotext -layout " + file.string() + " -");
  EXPECT_NE(text.find("KARTU STOCK"), std::string::npos) << text;
  EXPECT_NE(text.find("\u250C\u2500\u2500\u2510 \u2591\u2588"), std::string::npos) << text;
  EXPECT_NE(text.find("SECOND PAGE"), std::string::npos) << text;
  fs::remove(file);
}

TEST(LaserPdf, MissingFontIsReported) {
  ::setenv("BJADI_PRINT_FONT", "/nonexistent/font.ttf", 1);
  std::string error;
  EXPECT_FALSE(renderLaserPdf({LaserPage{}}, fs::temp_directory_path() / "never.pdf", error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
  ::unsetenv("BJADI_PRINT_FONT");
}
