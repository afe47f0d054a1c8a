// Our tables against another DBF implementation (python3-dbf): each reads
// what the other wrote, every field type included.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dbf/dbf.h"
#include "store/run_command.h"
#include "store/scratch_dir.h"

using namespace bjadi;
using bjadi::testing::quoted;
namespace fs = std::filesystem;

namespace {

// Runs the helper script as `/usr/bin/python3 <script> <mode> <table>`, with the script found
// under BJADI_SOURCE_DIR or, if that is unset, under the current directory. A nonzero exit is
// recorded as a failure with the script's output attached. The output is returned anyway, so the
// caller's comparison still runs and shows what came back.
std::string python(const std::string& mode, const fs::path& table) {
  const char* src = std::getenv("BJADI_SOURCE_DIR");
  fs::path script = fs::path(src ? src : ".") / "tests" / "interop" / "dbf_interop.py";
  auto r = bjadi::testing::runCommand("/usr/bin/python3 " + quoted(script) + " " + mode + " " + quoted(table));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  return r.output;
}

// Builds 300 letters that cycle through A to Z, so i = 26 gives 'A' again. The text is wider than
// 255 characters, which tests that a long character field survives the round trip.
std::string wideText() {
  std::string s;
  for (int i = 0; i < 300; ++i) s += char('A' + i % 26);
  return s;
}

// Writes three records and checks what the script prints. The second record leaves TGL and CATATAN
// unset. The third sets only KODE and CATATAN and is marked deleted.
TEST(Interop, PythonDbfReadsWhatWeWrite) {
  bjadi::testing::ScratchDir dir;
  fs::path p = dir / "OURS.dbf";
  dbf::createTable(p, {{"KODE", 'C', 10, 0},
                       {"NAMA", 'C', 300, 0},
                       {"QTY", 'N', 9, 2},
                       {"TGL", 'D', 8, 0},
                       {"OK", 'L', 1, 0},
                       {"CATATAN", 'M', 10, 0}});
  {
    // The session lives only inside this brace, so the table is closed before the script reads it.
    dbf::Session s;
    ASSERT_EQ(s.use(p.string(), true, "O"), dbf::Session::OpenStatus::Opened);
    auto& a = s.current();
    ASSERT_TRUE(a.append());
    a.replace("KODE", "A001");
    a.replace("NAMA", wideText());
    a.replace("QTY", 1234.5);
    a.replace("TGL", Date{2026, 3, 4});
    a.replace("OK", true);
    a.replace("CATATAN", "catatan pertama\nbaris dua");
    ASSERT_TRUE(a.append());
    a.replace("KODE", "B002");
    a.replace("NAMA", "pendek");
    a.replace("QTY", -0.75);
    a.replace("OK", false);
    ASSERT_TRUE(a.append());
    a.replace("KODE", "C003");
    a.replace("CATATAN", "x");
    a.markDeleted();
  }
  // Each printed line starts with a deletion column ('*' or empty), followed by tab-separated
  // fields. The memo's newline prints as an escaped \n. An unset date prints as nothing and an
  // unset logical prints as '?'.
  EXPECT_EQ(python("read", p),
            "\tA001\t" + wideText() + "\t1234.50\t20260304\tT\tcatatan pertama\\nbaris dua\n"
            "\tB002\tpendek\t-0.75\t\tF\t\n"
            "*\tC003\t\t\t\t?\tx\n");  // a blank number reads as no value
}

// The deleted filter is off, so record 3, which the script wrote as deleted, can still be read and
// checked.
TEST(Interop, WeReadWhatPythonDbfWrites) {
  bjadi::testing::ScratchDir dir;
  fs::path p = dir / "theirs.dbf";
  python("write", p);
  dbf::Session s;
  s.setDeletedFilter(false);
  ASSERT_EQ(s.use(p.string(), false, "T"), dbf::Session::OpenStatus::Opened);
  auto& a = s.current();
  ASSERT_EQ(a.recCount(), 3u);
  ASSERT_EQ(a.fields().size(), 6u);
  EXPECT_EQ(a.fields()[1].width, 300);

  a.go(1);
  EXPECT_FALSE(a.deleted());
  // str returns the value padded with spaces to the field width of 10.
  EXPECT_EQ(a.str("KODE"), "P001      ");
  EXPECT_EQ(a.str("NAMA"), wideText());
  EXPECT_DOUBLE_EQ(a.num("QTY"), 1234.5);
  EXPECT_EQ(a.date("TGL"), (Date{2025, 12, 31}));
  EXPECT_TRUE(a.logical("OK"));
  EXPECT_EQ(a.str("CATATAN"), "dari python\nbaris dua");

  a.go(2);
  // The 7 characters include one trailing pad space, which proves the field is padded rather than
  // trimmed.
  EXPECT_EQ(a.str("NAMA").substr(0, 7), "pendek ");
  EXPECT_DOUBLE_EQ(a.num("QTY"), -0.75);
  EXPECT_TRUE(a.date("TGL").empty());
  EXPECT_FALSE(a.logical("OK"));
  EXPECT_EQ(a.str("CATATAN"), "");

  a.go(3);
  EXPECT_TRUE(a.deleted());
  EXPECT_EQ(a.date("TGL"), (Date{2000, 2, 29}));
  EXPECT_FALSE(a.logical("OK"));  // '?' is unset, not true
  EXPECT_EQ(a.str("CATATAN"), "x");
}

}  // namespace
