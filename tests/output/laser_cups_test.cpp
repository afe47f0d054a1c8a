// "Printer Laser" against a private CUPS server started here: raw queues
// pass our sheets through unchanged and the server keeps every job's file,
// so the printed pages are read back as they reached the printer.
#include <cups/cups.h>

#include <algorithm>
#include <filesystem>

#include "platform/console/keys.h"
#include "platform/print/cups_printers.h"
#include "output/cetlapor.h"
#include "output_fixture.h"
#include "../print/private_cups.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

// A test on its own private server: with the two queues, or with none.
template <bool kEmpty>
class CupsTest : public bjadi::testing::ReportTest {
 protected:
  static void SetUpTestSuite() { cups_.start(kEmpty ? "empty" : "queues", kEmpty); }
  static void TearDownTestSuite() { cups_.stop(); }
  void SetUp() override {
    if (!cups_.why.empty()) GTEST_SKIP() << "no private CUPS server could be started: " << cups_.why;
    ReportTest::SetUp();
  }
  static inline bjadi::testing::PrivateCups cups_;
};

class LaserCupsTest : public CupsTest<false> {
 protected:
  void SetUp() override {
    CupsTest::SetUp();
    if (!IsSkipped()) before_ = cups_.jobFiles().size();
  }

  // The jobs this test printed: what each sheet says and its page size.
  struct Sheet {
    std::string text, info;
  };
  std::vector<Sheet> printed() const {
    std::vector<Sheet> sheets;
    auto files = cups_.jobFiles();
    for (size_t i = before_; i < files.size(); ++i)
      sheets.push_back({run("pdftotext -layout " + files[i].string() + " -"), run("pdfinfo " + files[i].string())});
    return sheets;
  }

  size_t before_ = 0;
};

using NoPrinterTest = CupsTest<true>;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(LaserCupsTest, EachPageIsOneJobDrawnLandscapeWithTheBlockOnTheLastPage) {
  print::PrinterList printers = print::installedPrinters();
  ASSERT_EQ(printers.names, (std::vector<std::string>{"bjadi-closed", "bjadi-raw"}));
  ASSERT_EQ(printers.defaultIndex, 1);

  std::string ruler(140, '=');
  std::string base = writeSeries({{{ruler, "C"}, {"LAPORAN HALAMAN SATU", "C"}},
                                  {{ruler, "C"}, {"LAPORAN HALAMAN DUA", "C"}},
                                  {{ruler, "C"}, {"LAPORAN HALAMAN TIGA \xDA\xC4\xBF", "C"}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER});  // "Printer Laser"
  keys_->type({key::ENTER, key::ENTER, key::ENTER, key::ENTER});  // default printer, range, copies, "Tekan ENTER"
  EXPECT_TRUE(output::CETLAPOR(base, 140, 3, "KARTU"));

  auto sheets = printed();
  ASSERT_EQ(sheets.size(), 3u);
  const char* names[] = {"SATU", "DUA", "TIGA \u250C\u2500\u2510"};
  for (int p = 0; p < 3; ++p) {
    const Sheet& s = sheets[static_cast<size_t>(p)];
    EXPECT_TRUE(has(s.info, "Pages:           1")) << s.info;
    EXPECT_TRUE(has(s.info, "1008 x 612")) << s.info;  // Legal, landscape for a 140-wide report
    EXPECT_TRUE(has(s.text, std::string("LAPORAN HALAMAN ") + names[p])) << s.text;
    // The 7-point footer: pdftotext guesses the blanks between its words.
    EXPECT_TRUE(has(s.text, "Halaman : " + std::to_string(p + 1) + "/3 ")) << s.text;
    EXPECT_TRUE(has(s.text, " dicetak Tgl. 13-12-2026, 10:11:12")) << s.text;
    EXPECT_EQ(has(s.text, "|     DIBUAT    |TGL. |"), p == 2) << s.text;
  }
  cups_job_t* jobs = nullptr;
  int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "bjadi-raw", 0, CUPS_WHICHJOBS_ALL);
  ASSERT_GE(n, 3);
  for (int i = 0; i < n; ++i) EXPECT_STREQ(jobs[i].title, "Win_Prn(Doc name in Printer Properties)");
  cupsFreeJobs(n, jobs);
  EXPECT_EQ(seriesFiles(), 0);
}

TEST_F(LaserCupsTest, ARangeBeforeTheLastPageIsPortraitWithoutTheBlock) {
  std::string base = writeSeries({{{"SATU", ""}}, {{"DUA", ""}}, {{"TIGA", ""}}, {{"EMPAT", ""}}, {{"LIMA", ""}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER, key::ENTER});
  keys_->typeText("1-2");
  keys_->type({key::ENTER, key::ENTER, key::ENTER});
  EXPECT_TRUE(output::CETLAPOR(base, 80, 5, "KARTU"));
  auto sheets = printed();
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_TRUE(has(sheets[0].text, "SATU")) << sheets[0].text;
  EXPECT_TRUE(has(sheets[1].text, "DUA")) << sheets[1].text;
  for (const auto& s : sheets) {
    EXPECT_TRUE(has(s.info, "612 x 1008")) << s.info;
    EXPECT_FALSE(has(s.text, "DIBUAT")) << s.text;
  }
}

TEST_F(LaserCupsTest, AQueueRefusingJobsCannotBeCreated) {
  std::string base = writeSeries({{{"SATU", ""}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER});
  keys_->type({key::UP, key::ENTER});  // "bjadi-closed"
  EXPECT_FALSE(output::CETLAPOR(base, 80, 1, "KARTU"));  // nothing went out
  EXPECT_TRUE(keys_->saw("Cannot Create Printer")) << keys_->all();
  EXPECT_TRUE(printed().empty());
}

TEST_F(LaserCupsTest, AJobThatCannotStartIsToldAndTheOtherPagesStillGo) {
  std::string base = writeSeries({{{"SATU", ""}}, {{"DUA", ""}}});
  // Without its font the sheet cannot be drawn, so no job can start.
  ::setenv("BJADI_PRINT_FONT", "/nonexistent/font.ttf", 1);
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER});
  keys_->type({key::ENTER, key::ENTER, key::ENTER, key::ENTER});
  keys_->type({key::ENTER, key::ENTER});  // the two messages
  EXPECT_FALSE(output::CETLAPOR(base, 80, 2, "KARTU"));  // nothing went out
  ::unsetenv("BJADI_PRINT_FONT");
  EXPECT_TRUE(keys_->saw("StartDoc() failed")) << keys_->all();
  EXPECT_EQ(keys_->pending(), 0u);  // one message per page
  EXPECT_TRUE(printed().empty());
}

TEST_F(NoPrinterTest, AServerWithoutQueuesStopsTheLaserPrint) {
  EXPECT_TRUE(print::installedPrinters().names.empty());
  std::string base = writeSeries({{{"SATU", ""}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER, key::ENTER});
  EXPECT_FALSE(output::CETLAPOR(base, 80, 1, "KARTU"));  // nothing went out
  EXPECT_TRUE(keys_->saw("No printers installed - Cannot continue")) << keys_->all();
  EXPECT_EQ(keys_->pending(), 0u);
}
