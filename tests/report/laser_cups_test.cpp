// "Printer Laser" against a private CUPS server with a PDF queue: one job
// per report page, landscape for wide reports, the approval block on the
// report's last page only.
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/console/keys.h"
#include "platform/print/cups_printers.h"
#include "report/cetlapor.h"
#include "report_fixture.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

std::string scriptPath() {
  const char* src = std::getenv("BJADI_SOURCE_DIR");
  fs::path root = src ? fs::path(src) : fs::path(__FILE__).parent_path().parent_path().parent_path();
  return (root / "tests" / "print" / "cups_server.sh").string();
}

class LaserCupsTest : public bjadi::testing::ReportTest {
 protected:
  static void SetUpTestSuite() {
    server_ = fs::temp_directory_path() / ("bjadi-cups-" + std::to_string(::getpid()));
    std::string out = run("bash " + scriptPath() + " start " + server_.string() + " 2>&1");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    if (out.find("cups.sock") == std::string::npos || !fs::exists(out)) {
      why_ = out;
      return;
    }
    ::setenv("CUPS_SERVER", out.c_str(), 1);
  }
  static void TearDownTestSuite() {
    run("bash " + scriptPath() + " stop " + server_.string());
    std::error_code ec;
    fs::remove_all(server_, ec);
  }
  void SetUp() override {
    if (!why_.empty()) GTEST_SKIP() << "no private CUPS server could be started: " << why_;
    ReportTest::SetUp();
    for (const auto& e : fs::directory_iterator(server_ / "out")) fs::remove(e.path());
  }

  // Waits for the queue to write `count` PDFs (bounded by a generous limit).
  static std::vector<fs::path> printed(size_t count) {
    std::vector<fs::path> files;
    for (int i = 0; i < 600 && files.size() < count; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      files.clear();
      for (const auto& e : fs::directory_iterator(server_ / "out"))
        if (e.path().extension() == ".pdf") files.push_back(e.path());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // let the last file be finished
    return files;
  }

  static inline fs::path server_;
  static inline std::string why_;
};

}  // namespace

TEST_F(LaserCupsTest, EachPageIsOneJobOnLegalPaper) {
  print::PrinterList printers = print::installedPrinters();
  ASSERT_EQ(printers.names, std::vector<std::string>{"bjadi-pdf"});
  ASSERT_EQ(printers.defaultIndex, 0);

  std::string ruler(140, '=');
  std::string base = writeSeries({{{ruler, "C"}, {"LAPORAN HALAMAN SATU", "C"}},
                                  {{ruler, "C"}, {"LAPORAN HALAMAN DUA", "C"}},
                                  {{ruler, "C"}, {"LAPORAN HALAMAN TIGA \xDA\xC4\xBF", "C"}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER});  // "Printer Laser"
  keys_->type({key::ENTER, key::ENTER, key::ENTER, key::ENTER});  // printer, range, copies, "Tekan ENTER"
  EXPECT_TRUE(report::CETLAPOR(base, 140, 3, "KARTU"));

  // The PDF queue re-renders each job through PostScript and Ghostscript
  // (glyphs become Type 3 fonts without text, the sheet is Legal portrait
  // whatever the content), so what is checked here is the job per page on
  // Legal paper; the sheets' text, orientation and approval block are read
  // back from our own rendering in the laser layout test.
  auto files = printed(3);
  ASSERT_EQ(files.size(), 3u);
  for (const auto& f : files) {
    std::string info = run("pdfinfo " + f.string());
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    EXPECT_NE(info.find("612 x 1008"), std::string::npos) << info;
  }
  EXPECT_EQ(seriesFiles(), 0);
}

TEST_F(LaserCupsTest, PageRangeGivesOneJobPerPageOfTheRange) {
  std::string base = writeSeries({{{"SATU", ""}}, {{"DUA", ""}}, {{"TIGA", ""}}, {{"EMPAT", ""}}, {{"LIMA", ""}}});
  keys_->type({key::RIGHT, key::RIGHT, key::ENTER, key::ENTER});
  keys_->typeText("1-2");
  keys_->type({key::ENTER, key::ENTER, key::ENTER});
  EXPECT_TRUE(report::CETLAPOR(base, 80, 5, "KARTU"));
  auto files = printed(2);
  ASSERT_EQ(files.size(), 2u);
  for (const auto& f : files) EXPECT_NE(run("pdfinfo " + f.string()).find("612 x 1008"), std::string::npos);
}
