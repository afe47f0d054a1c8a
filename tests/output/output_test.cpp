// A series leaving as a text file, dot-matrix bytes and a PDF file.
#include <filesystem>

#include "platform/print/raw_port.h"
#include "output/cetlapor.h"
#include "output/dot_matrix.h"
#include "output/laser_layout.h"
#include "output/page_range.h"
#include "output/pdf_export.h"
#include "output/text_copy.h"
#include "platform/print/laser_pdf.h"
#include "output_fixture.h"

using namespace bjadi;
using bjadi::testing::ReportTest;
namespace fs = std::filesystem;

TEST_F(ReportTest, TextCopyHasCrLfBeforeEachLineAndNoBreakAtTheEnd) {
  std::string base = writeSeries({{{"HEAD  ", "C"}, {"one", ""}}, {{"HEAD", "C"}, {"", ""}, {"two  ", "Ny"}}});
  std::string reason;
  // Folder and name arrive padded with blanks, which are trimmed away. The backslash in the folder
  // becomes a path separator, and a bare name gains ".txt", giving dir/X/Y/Z/LAP.txt.
  auto target = output::textCopyTarget("  " + (dir_ / "X" / "Y").string() + "\\Z ", " LAP    ", reason);
  ASSERT_TRUE(target);
  EXPECT_EQ(*target, dir_ / "X" / "Y" / "Z" / "LAP.txt");
  ASSERT_TRUE(output::copySeriesToText(base, 2, *target, reason)) << reason;
  // Each line is preceded by CR LF and loses its trailing blanks. The empty line of page 2 stays
  // as a bare CR LF, and nothing follows the last line "two".
  EXPECT_EQ(slurp(*target), "\r\nHEAD\r\none\r\nHEAD\r\n\r\ntwo");

  // Every one of these names is refused and leaves a reason: dot names, a step to the parent, an
  // absolute path, a backslash and a colon.
  for (const char* bad : {"..", ".", "../x", "/etc/passwd", "a\\b", "c:x"}) {
    EXPECT_FALSE(output::textCopyTarget(dir_.string(), bad, reason)) << bad;
    EXPECT_FALSE(reason.empty());
  }
  // A name that brings its own extension keeps it instead of gaining ".txt".
  EXPECT_EQ(output::textCopyTarget(dir_.string(), "rep.prn", reason)->filename(), "rep.prn");
}

TEST_F(ReportTest, TextCopyDialogWritesTheFileAfterConfirmation) {
  std::string base = writeSeries({{{"only line", ""}}});
  // The keys are queued before the call, and copyToTextFile consumes them in order: the name,
  // Enter, the folder, Enter, then 'y' to confirm.
  keys_->typeText("LAP");
  keys_->type(key::ENTER);
  keys_->typeText((dir_ / "out").string());
  keys_->type({key::ENTER, 'y'});
  output::copyToTextFile(base, 1);
  EXPECT_EQ(slurp(dir_ / "out" / "LAP.txt"), "\r\nonly line");
  // A name stepping up out of the report directory is refused, so no LAP2.txt appears in its
  // parent.
  keys_->typeText("../LAP2");
  keys_->type({key::ENTER, key::ENTER, 'Y', key::ENTER});
  output::copyToTextFile(base, 1);
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "LAP2.txt"));
}

TEST_F(ReportTest, DotMatrixPagesCarryTheCodesFooterAndCopies) {
  std::vector<bjadi::testing::Page> pages;
  // Five pages, each with a heading line carrying the DETEK letters "NSLBMGH" and a body line
  // carrying "C".
  for (int p = 1; p <= 5; ++p) pages.push_back({{"PAGE " + std::to_string(p), "NSLBMGH"}, {"body  ", "C"}});
  std::string base = writeSeries(pages);

  // The second argument of dotMatrixPage, 2, shows as two blanks after each CR LF. The codes for
  // the DETEK letters surround the line text, and the footer names page 2 of 5 with the fixed
  // stamp.
  const std::string page2 =
      "\r\n  \x12\x1B\x4D\x0E\x1B\x45\x1B\x34\x1B\x2D\x31\x1B\x77\x31PAGE 2\x1B\x50\x14\x1B\x46\x1B\x35\x1B\x2D\x30\x1B\x77\x30"
      "\r\n  \x0F" "body\x12"
      "\r\n  \x0FHalaman : 2/5  dicetak Tgl. 13-12-2026, 10:11:12\x12\x0C\r";
  EXPECT_EQ(output::dotMatrixPage(output::readPage(base, 2), 2, 2, 5), page2);

  // Range "2-" with 2 copies: 2 3 4 5 2 3 4 5.
  print::RawPort port((dir_ / "run.prn").string());
  ASSERT_TRUE(output::printDotMatrixRun(port, base, output::parsePageRange("2-", 5).list(5), 2, 2, 5));
  std::string out = slurp(dir_ / "run.prn");
  std::string expected;
  for (int copy = 0; copy < 2; ++copy)
    for (int p = 2; p <= 5; ++p) expected += output::dotMatrixPage(output::readPage(base, p), 2, p, 5);
  EXPECT_EQ(out, expected);

  // "Stop" with Esc after the first page ends everything.
  print::RawPort stopped((dir_ / "stop.prn").string());
  int pauses = 0;
  // The callback is asked after each page, and a false answer stops the run. Here ++pauses < 1 is
  // false on the first call (1 < 1), so only page 1 is written and the callback runs exactly once,
  // yet the run still returns true.
  ASSERT_TRUE(output::printDotMatrixRun(stopped, base, {1, 2, 3}, 2, 0, 5, [&] { return ++pauses < 1; }));
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(slurp(dir_ / "stop.prn"), output::dotMatrixPage(output::readPage(base, 1), 0, 1, 5));
}

TEST_F(ReportTest, PrinterChoiceThroughTheDialogPrintsAndReturnsTrue) {
  std::string base = writeSeries({{{"A", ""}}, {{"B", ""}}, {{"C", ""}}});
  // Right then Enter choose "Printer" in the output choice, and "2-3" replaces the range field.
  // The bytes go to the file named by BJADI_RAW_PRINTER, and the series files are gone afterwards.
  keys_->type({key::RIGHT, key::ENTER});  // "Printer"
  keys_->typeText("2-3");
  keys_->type({key::ENTER, key::ENTER, key::ENTER, key::ENTER});  // range, copies, stop, [Enter] Cetak
  EXPECT_TRUE(output::CETLAPOR(base, 40, 3, "KARTU", 0));
  // Built in memory as {lap, detek, dtfont}, with 0 as the second argument, so no blanks lead the
  // lines.
  std::string expected = output::dotMatrixPage({{"B", "", 0}}, 0, 2, 3) + output::dotMatrixPage({{"C", "", 0}}, 0, 3, 3);
  EXPECT_EQ(slurp(dir_ / "lpt1.prn"), expected);
  EXPECT_EQ(seriesFiles(), 0);
}

TEST_F(ReportTest, PdfHasOnePagePerReportPageWithLinesTenPointsApart) {
  std::vector<bjadi::testing::Page> pages(3);
  for (int p = 0; p < 3; ++p)
    for (int l = 0; l < 4; ++l) pages[p].push_back({"P" + std::to_string(p + 1) + "L" + std::to_string(l + 1), "C"});
  std::string base = writeSeries(pages);
  // Trailing blanks of the base are dropped before "_pdf.pdf" is added.
  const std::string file = output::pdfFileName(base + "  ");
  EXPECT_EQ(file, base + "_pdf.pdf");
  ASSERT_EQ(output::writeSeriesPdf(base, 3, 8, file), output::PdfResult::Written);
  // pdfinfo and pdftotext are the poppler command-line tools, run through the shell, so this test
  // needs them installed.
  std::string info = run("pdfinfo " + file);
  EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
  EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
  // Word boxes: page 3 line 2 starts at x 15, its baseline 50 points below the top.
  std::string bbox = run("pdftotext -f 3 -l 3 -bbox " + file + " -");
  auto word = bbox.find(">P3L2<");
  ASSERT_NE(word, std::string::npos) << bbox;
  // The tag is cut from the last "<word" before the match up to the word itself, so it holds only
  // that word's box attributes.
  std::string tag = bbox.substr(bbox.rfind("<word", word), word - bbox.rfind("<word", word));
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  ASSERT_EQ(std::sscanf(tag.c_str(), "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\"", &xMin, &yMin, &xMax, &yMax), 4) << tag;
  EXPECT_NEAR(xMin, 15, 0.5);
  // At size 8, 0.2 of the size (1.6 points) is allowed below the baseline, with 2.5 points of
  // slack.
  EXPECT_NEAR(yMax, 50 + 8 * 0.2, 2.5);  // baseline at 50, descender below it
  std::string text = run("pdftotext -layout " + file + " -");
  // The -layout text keeps page 1's four lines in order on consecutive lines.
  EXPECT_NE(text.find("P1L1\nP1L2\nP1L3\nP1L4"), std::string::npos) << text;

  // Through the action: the size field, then the message naming the file.
  keys_->typeText("8");
  keys_->type({key::ENTER, key::ENTER});
  output::SAVETOPDF(base, 3);
  EXPECT_TRUE(fs::exists(file));
  EXPECT_TRUE(keys_->saw("PDF File <" + file + "> is Created!")) << keys_->all();
}

TEST_F(ReportTest, PdfWhereNoFileCanBeWrittenIsNotBegun) {
  std::string base = writeSeries({{{"SATU", ""}}});
  std::ofstream(dir_ / "plain-file") << "x";
  struct Case {
    const char* why;
    fs::path base;
  } cases[] = {{"missing directory", dir_ / "gone" / "X01"}, {"a file in the way", dir_ / "plain-file" / "X01"}};
  for (const Case& c : cases) {
    // Both cases fail before any file exists, so writeSeriesPdf gives NoDocument and SAVETOPDF
    // shows only the failure message.
    const std::string file = output::pdfFileName(c.base.string());
    EXPECT_EQ(output::writeSeriesPdf(base, 1, 10, file), output::PdfResult::NoDocument) << c.why;
    keys_->type({key::ENTER, key::ENTER});
    output::SAVETOPDF(c.base.string(), 1);
    EXPECT_TRUE(keys_->saw(" Pdf could not been created!")) << c.why << keys_->all();
    EXPECT_FALSE(keys_->saw("is Created!")) << c.why;
    EXPECT_FALSE(fs::exists(file)) << c.why;
  }
  // A writable place keeps an earlier file untouched until it is written.
  const std::string file = output::pdfFileName(base);
  std::ofstream(file) << "earlier";
  ASSERT_EQ(output::writeSeriesPdf(base, 1, 10, file), output::PdfResult::Written);
  // After a successful write the file no longer holds the earlier content.
  EXPECT_NE(slurp(file), "earlier");
}

TEST(LaserLayout, OrientationMarginsAndPitch) {
  using output::laserLayout;
  EXPECT_EQ(laserLayout(132, true, 0, 0).cpi, 12);   // 132 columns fit at 12 cpi on Legal landscape
  EXPECT_EQ(laserLayout(120, false, 0, 0).cpi, 16);  // 120 / 7.5 in portrait
  EXPECT_EQ(laserLayout(60, false, 0, 0).cpi, 12);
  EXPECT_EQ(laserLayout(200, true, 0, 0).cpi, 16);   // 200 / 12
  // In portrait the fourth argument (3) is the margin, and the third (9) counts only in landscape.
  // leftPt adds the unprintable strip to the margin times 100 dots, turned into inches by
  // kPrinterDpi and into points by 72.
  auto l = laserLayout(70, false, 9, 3);
  EXPECT_DOUBLE_EQ(l.marginValue, 3);
  EXPECT_DOUBLE_EQ(l.leftPt, output::kUnprintablePt + 3 * 100 / output::kPrinterDpi * 72);
  EXPECT_DOUBLE_EQ(laserLayout(70, true, 9, 3).marginValue, 9);
  EXPECT_EQ(laserLayout(77, false, 0, 1).cpi, 10);  // E = 80 > 79 columns: 80 / 7.5

  output::setFixedStamp(output::Stamp{"01-01-2027", "08:00:00"});
  // Last page of five with the block flag set: the line, a seven-line block and the footer, so 9
  // lines. The line's dtfont 9 becomes its point size, and the footer is set at 7 points.
  auto last = output::laserPage({{"x", "", 9}}, l, 5, 5, true);
  ASSERT_EQ(last.lines.size(), 1u + 7u + 1u);
  EXPECT_EQ(last.lines[0].pointSize, 9);
  EXPECT_EQ(last.lines[1].text.size(), 114u);  // the block as the forms have it
  EXPECT_EQ(last.lines.back().text, "Halaman : 5/5  dicetak Tgl. 01-01-2027, 08:00:00");
  EXPECT_EQ(last.lines.back().pointSize, 7);
  EXPECT_EQ(output::laserPage({{"x", "", 0}}, l, 2, 5, true).lines.size(), 2u);  // no block on page 2 of 5
  EXPECT_EQ(output::laserPage({{"x", "", 0}}, l, 5, 5, false).lines.size(), 2u);

  // Rendered: a wide report's last sheet is Legal landscape with the block and the footer.
  auto wide = laserLayout(140, true, 0, 0);
  fs::path file = fs::temp_directory_path() / ("sheet-" + std::to_string(::getpid()) + ".pdf");
  std::string error;
  // The sheets are rendered in the order given, so the last page comes first. The high bytes of
  // its heading are expected back as the box-drawing characters the first-page check looks for.
  ASSERT_TRUE(print::renderLaserPdf({output::laserPage({{"LAPORAN \xDA\xC4\xBF", "", 0}}, wide, 3, 3, true),
                                      output::laserPage({{"HALAMAN DUA", "", 0}}, wide, 2, 3, true)},
                                     file, error)) << error;
  std::string info = bjadi::testing::ReportTest::run("pdfinfo " + file.string());
  // 1008 x 612 points is 14 x 8.5 inches, a Legal sheet turned on its side.
  EXPECT_NE(info.find("1008 x 612"), std::string::npos) << info;
  std::string first = bjadi::testing::ReportTest::run("pdftotext -l 1 -layout " + file.string() + " -");
  std::string second = bjadi::testing::ReportTest::run("pdftotext -f 2 -layout " + file.string() + " -");
  EXPECT_NE(first.find("LAPORAN \u250C\u2500\u2510"), std::string::npos) << first;
  EXPECT_NE(first.find("|     DIBUAT    |TGL. |"), std::string::npos) << first;
  EXPECT_NE(first.find("dicetak Tgl. 01-01-2027, 08:00:00"), std::string::npos) << first;
  EXPECT_EQ(second.find("DIBUAT"), std::string::npos) << second;
  // This plain TEST has no fixture TearDown, so it removes its file and clears the fixed stamp
  // itself.
  fs::remove(file);
  output::setFixedStamp(std::nullopt);
}
