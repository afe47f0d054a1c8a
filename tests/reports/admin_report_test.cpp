// bjadi-admin report: the real binary over the fixture's data directory, its
// files read back against what the screens' outputs build from the same
// request: text byte for byte, PDF through pdftotext, the workbook unzipped.
#include "lookups/lookups.h"
#include "output/text_copy.h"
#include "reports/per_date_output.h"
#include "store/run_command.h"
#include "stock_reports_fixture.h"

namespace bjadi::reports::test {
namespace {

using bjadi::testing::quoted;
namespace fs = std::filesystem;

// Runs the built bjadi-admin over ReportData's directory and compares its files with what the
// screens produce from the same request.
class AdminReport : public ReportData {
 protected:
  void SetUp() override {
    ReportData::SetUp();
    // Registers warehouses G1 and G2, so "--gudang G1,G2" passes and ZZ99 is refused.
    for (const char* g : {"G1", "G2"}) add("SETUP", {{"SETUP", "GUDANG" + S(g)}, {"KET", "GUDANG " + S(g)}});
  }
  bjadi::testing::CommandResult report(const std::string& args) {
    // The command's today is fixed at 2026-05-12, which is why the matching request's transitFrom
    // carries that date.
    return bjadi::testing::runCommand("BJADI_TODAY=2026-05-12 " + bjadi::testing::buildProgram("bjadi-admin") +
                                      " report " + args);
  }
  // Reads in binary so line endings are compared exactly.
  std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // What the viewer's text copy of the stock per date holds.
  std::string screenText(const PerDateRequest& r) {
    // Builds the report in this process through the same per-date path the screen uses. It closes
    // every table again afterwards.
    EXPECT_TRUE(openStockReportTables(StockReportTables::PerDate, r.branch));
    MemorySink sink;
    perDateReport(r, stockPerDate(r), sink);
    store::db().closeAll();
    std::vector<std::vector<output::PageLine>> pages;
    for (const auto& p : sink.pages) {
      pages.emplace_back();
      for (const auto& l : p) pages.back().push_back({l.lap, l.detek, 0});
    }
    return output::textCopyBytes(pages);
  }
  std::vector<fs::path> leftovers(const fs::path& d) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(d)) out.push_back(e.path());
    return out;
  }
};

TEST_F(AdminReport, StockPerDateAsTextPdfAndWorkbook) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string args = "stp " + quoted(dir) + " --date 2026-05-03 --layout gudang --out ";
  auto r = report(args + quoted(out / "stp.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Stays silent without --progress; the PDF run below asks for progress and expects rows.
  EXPECT_EQ(r.output, "");  // no progress unless asked
  PerDateRequest request;
  request.date = {2026, 5, 3};
  request.transitFrom = {2026, 5, 12};
  request.valueLayout = false;
  // The branch name the command gives the report, so the headings match byte for byte.
  request.branchName = "PERWAKILAN";
  EXPECT_EQ(read(out / "stp.txt"), screenText(request));

  r = report("stp " + quoted(dir) + " --date 2026-05-03 --layout gudang --progress --out " + quoted(out / "stp.pdf"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("A001       G1"), std::string::npos) << r.output;  // the first balance row walked
  auto pdf = bjadi::testing::runCommand("pdftotext -layout " + quoted(out / "stp.pdf") + " -");
  EXPECT_NE(pdf.output.find("STOCK per TANGGAL"), std::string::npos) << pdf.output;
  EXPECT_NE(pdf.output.find("A001       G1"), std::string::npos) << pdf.output;

  r = report(args + quoted(out / "stp.xlsx"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto xml = bjadi::testing::runCommand("unzip -p " + quoted(out / "stp.xlsx") + " xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.output.find("<v>62</v>"), std::string::npos) << xml.output;  // A001 G1 at 03-05-2026
  // Exactly the three requested files remain, with nothing else beside them.
  EXPECT_EQ(leftovers(out).size(), 3u);
}

TEST_F(AdminReport, EveryReportWritesItsFile) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  // Every report is run with options that fit the fixture, and each must write more than 100
  // bytes.
  const std::pair<const char*, const char*> runs[] = {
      {"ks", "--from-code A001 --to-code A001 --start 2026-05-01"}, {"kg", "--start 01-05-2026"},
      {"sta", "--sort 11"}, {"stpg", "--layout gudang"}, {"stpgb", "--gudang G1,G2"},
      {"mt", "--from 2026-05-01 --to 2026-05-31"}, {"jp", "--kind J --from 2026-05-01 --to 2026-05-31"}};
  for (const auto& [name, options] : runs) {
    const fs::path file = out / (std::string(name) + ".txt");
    auto r = report(std::string(name) + " " + quoted(dir) + " " + options + " --out " + quoted(file));
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
    EXPECT_GT(fs::file_size(file), 100u) << name;
  }
  // The jp text file must carry its value, 4,800.00.
  EXPECT_NE(read(out / "jp.txt").find("4,800.00"), std::string::npos);

  // The workbooks of the screens that offer one, unzipped.
  const std::tuple<const char*, const char*, const char*> books[] = {
      {"sta", "", "<v>94</v>"},                                              // A001 over G1 and G2
      {"stpg", "--layout gudang", "<v>64</v>"},                              // A001 in G1
      {"jp", "--kind J --from 2026-05-01 --to 2026-05-31", "<v>10800</v>"},  // SJ001 less 10%
  };
  // Only these three screens offer a workbook; mt is refused one below.
  for (const auto& [name, options, value] : books) {
    const fs::path file = out / (std::string(name) + ".xlsx");
    auto r = report(std::string(name) + " " + quoted(dir) + " " + options + " --out " + quoted(file));
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.output;
    auto xml = bjadi::testing::runCommand("unzip -p " + quoted(file) + " xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.output.find(value), std::string::npos) << name << ": " << xml.output;
  }
}

TEST_F(AdminReport, RefusesWhatItCannotDoAndLeavesNoFile) {
  const fs::path out = dir / "out";
  // A directory sits where taken.txt should go, so writing that file fails.
  fs::create_directories(out / "taken.txt");  // a directory where the file should go
  const std::string d = quoted(dir);
  // The report's words, the file it is to write (in out/ unless a path of
  // its own), and what it says.
  struct Case {
    std::string words;
    fs::path file;
    const char* message;
  };
  const Case cases[] = {
      {"stok " + d, "a.txt", "laporan tidak dikenal"},
      {"stp " + d + " --warna merah", "a.txt", "pilihan tidak dikenal"},
      {"stp " + d + " --date 31-02-2026", "a.txt", "tanggal salah"},
      {"mt " + d + " --from 2026-05-31 --to 2026-05-01", "a.txt", "Tanggal salah"},
      // What the report's form refuses: a warehouse, item or range nothing has.
      {"ks " + d + " --gudang ZZ99", "a.txt", "Gudang ZZ99 tidak terdaftar"},
      {"stp " + d + " --gudang zz", "a.txt", "Gudang ZZ tidak terdaftar"},
      {"stpgb " + d + " --gudang G1,ZZ99", "a.txt", "Gudang ZZ99 tidak terdaftar"},
      {"mt " + d + " --gudang ZZ99", "a.txt", "Gudang ZZ99 tidak terdaftar"},
      {"sta " + d + " --kode ZZ", "a.txt", "Kode ZZ tidak terdaftar"},
      {"stpg " + d + " --kode A009", "a.txt", "Kode A009 tidak terdaftar"},
      {"stpgb " + d + " --kode ZZ --gudang G1", "a.txt", "Kode ZZ tidak terdaftar"},
      {"jp " + d + " --kode ZZ", "a.txt", "Kode ZZ tidak terdaftar"},
      {"kg " + d + " --from-code ZZ", "a.txt", "Kode ZZ s/d akhir tidak terdaftar"},
      {"stp " + d + " --from-code A0011 --to-code A0019", "a.txt",
       "Kode A0011 s/d A0019 tidak terdaftar"},
      {"stp " + d + " --from-code B --to-code A", "a.txt", "rentang kode salah"},
      {"mt " + d, "a.xlsx", "tidak punya workbook"},
      {"stp " + d, "a.doc", ".txt, .pdf atau .xlsx"},
      {"stp " + d, dir / "nowhere" / "a.txt", "tidak bisa dibuat"},
      {"stp " + d, "taken.txt", "tidak bisa ditulis"},
  };
  for (const auto& [words, file, message] : cases) {
    // Bare names go into out/; an absolute path, such as the one under a directory that does not
    // exist, is used as given.
    const std::string args = words + " --out " + quoted(file.is_absolute() ? file : out / file);
    auto r = report(args);
    // Exit code 2 marks every refusal here, as it does the server-down case.
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
  }
  // No refusal may leave a file behind; only the directory made above remains.
  EXPECT_EQ(leftovers(out), std::vector<fs::path>{out / "taken.txt"});

  auto help = report("--help");
  EXPECT_EQ(help.exitCode, 0);
  // The help text names every report and the --transit-from option.
  for (const char* name : {"ks", "kg", "sta", "stpg", "stp", "stpgb", "mt", "jp", "--transit-from"})
    EXPECT_NE(help.output.find(name), std::string::npos) << name;
}

}  // namespace
}  // namespace bjadi::reports::test
