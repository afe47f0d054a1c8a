// Tables without indexes: field round trips, header bytes, memos, the
// deleted filter, pack and zap, numbers, names and aliases.
#include "dbf_fixture.h"
#include "platform/dbf/number_text.h"

namespace bjadi::dbf::test {
namespace {

// Builds a little-endian 32-bit value from the four bytes starting at `at`, so `at + 3` must lie
// inside `b`. The top byte is widened to uint32_t before its shift by 24 so it never shifts into
// the sign bit of an int.
uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}

using TableTest = DataDir;

TEST_F(TableTest, EveryFieldTypeRoundTripsAndTheHeaderStaysRight) {
  createTable(dir / "lap.dbf", {{"LAP", 'C', 500, 0}, {"NILAI", 'N', 10, 2}, {"TGL", 'D', 8, 0},
                                {"OK", 'L', 1, 0}, {"CATATAN", 'M', 10, 0}, {"KODE", 'C', 5, 0}});
  std::string longText(480, 'x');
  longText += "END";
  {
    Area& a = open("LAP");
    ASSERT_TRUE(a.append());
    // Field names are matched without case, so "lap" and "Nilai" reach LAP and NILAI.
    a.replace("lap", std::string_view(longText));
    a.replace("Nilai", 1234.5);
    a.replace("TGL", Date{2026, 12, 31});
    a.replace("OK", true);
    a.replace("CATATAN", "memo satu");
    a.replace("KODE", "ABCDEFGH");  // cut to the width
    ASSERT_TRUE(a.append());
    a.unlock();
    session.closeAll();
  }
  // The table is reopened after closeAll so every value below is read back from the files.
  Area& a = open("lap");
  EXPECT_EQ(a.recCount(), 2u);
  a.go(1);
  // The 483-character text is padded with 17 spaces to the field width of 500.
  EXPECT_EQ(a.str("LAP"), longText + std::string(17, ' '));
  // 1234.5 in N 10.2 becomes "1234.50", seven characters, right-aligned behind three spaces.
  EXPECT_EQ(a.str("NILAI"), "   1234.50");
  EXPECT_DOUBLE_EQ(a.num("NILAI"), 1234.5);
  EXPECT_EQ(a.date("TGL"), (Date{2026, 12, 31}));
  EXPECT_TRUE(a.logical("OK"));
  EXPECT_EQ(a.str("CATATAN"), "memo satu");
  EXPECT_EQ(a.str("KODE"), "ABCDE");
  a.go(2);  // the blank record
  EXPECT_EQ(a.num("NILAI"), 0);
  EXPECT_TRUE(a.date("TGL").empty());
  EXPECT_FALSE(a.logical("OK"));
  EXPECT_EQ(a.str("CATATAN"), "");

  // Rewriting a memo longer and shorter never disturbs the other record's memo.
  a.replace("CATATAN", "record two");
  a.go(1);
  std::string longMemo(1500, 'm');
  a.replace("CATATAN", std::string_view(longMemo));
  a.replace("CATATAN", "short");
  a.go(2);
  EXPECT_EQ(a.str("CATATAN"), "record two");
  a.go(1);
  EXPECT_EQ(a.str("CATATAN"), "short");
  session.closeAll();

  auto b = bytesOf(dir / "lap.dbf");
  EXPECT_EQ(b[0], 0x83);  // with memo
  // The header's three date bytes are compared with today's local date, and the year is stored as
  // an offset from 1900.
  Date t = [] {
    time_t now = time(nullptr);
    struct tm tm {};
    localtime_r(&now, &tm);
    return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
  }();
  EXPECT_EQ(b[1] + 1900, t.year);
  EXPECT_EQ(b[2], t.month);
  EXPECT_EQ(b[3], t.day);
  EXPECT_EQ(le32(b, 4), 2u);
  // Both lengths are little-endian 16-bit values: 32 + 6 * 32 + 1 = 225 for the header and 535 for
  // each record.
  uint16_t headerLength = b[8] | (b[9] << 8), recordLength = b[10] | (b[11] << 8);
  EXPECT_EQ(headerLength, 32 + 6 * 32 + 1);
  EXPECT_EQ(recordLength, 1 + 500 + 10 + 8 + 1 + 10 + 5);
  EXPECT_EQ(b[32 + 16], 0xF4);  // C 500: low byte of the width...
  EXPECT_EQ(b[32 + 17], 0x01);  // ...and the high byte in the decimals byte
  EXPECT_EQ(b[headerLength - 1], 0x0D);
  // 225 + 2 * 535 + 1 = 1296 bytes: the header, two records and one trailing byte.
  ASSERT_EQ(b.size(), headerLength + 2u * recordLength + 1);
  EXPECT_EQ(b.back(), 0x1A);

  auto m = bytesOf(dir / "lap.dbt");
  ASSERT_EQ(m.size() % 512, 0u);
  // The memo file is kept in whole 512-byte blocks and its first four bytes equal the block count,
  // for example 1536 bytes and 3.
  EXPECT_EQ(le32(m, 0), m.size() / 512);  // next free block
}

TEST_F(TableTest, TableWithoutMemoHasVersion3) {
  createTable(dir / "plain.dbf", ledgerFields());
  auto b = bytesOf(dir / "plain.dbf");
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(le32(b, 4), 0u);
  EXPECT_EQ(b.back(), 0x1A);
  // A table with no M field gets no memo file.
  EXPECT_FALSE(std::filesystem::exists(dir / "plain.dbt"));
}

TEST_F(TableTest, DeletedFilterHidesMarkedRecordsUntilSwitchedOff) {
  createTable(dir / "t.dbf", ledgerFields());
  Area& a = open("t");
  // Records 1 to 4 hold A to D, and the test then marks records 2 and 4.
  for (const char* k : {"A", "B", "C", "D"}) add(a, {{"KODE", k}});
  a.go(2);
  a.markDeleted();
  a.go(4);
  a.markDeleted();
  auto visit = [&] {
    std::string seen;
    for (a.goTop(); !a.eof(); a.skip()) seen += a.str("KODE")[0];
    return seen;
  };
  EXPECT_EQ(visit(), "AC");
  // Record 4 is hidden, so the bottom is C, record 3.
  a.goBottom();
  EXPECT_EQ(a.str("KODE")[0], 'C');
  a.skip(-1);
  EXPECT_EQ(a.str("KODE")[0], 'A');
  // Skipping back from A, the first visible record, sets bof and leaves the record number at 1.
  a.skip(-1);
  EXPECT_TRUE(a.bof());
  EXPECT_EQ(a.recno(), 1u);

  session.setDeletedFilter(false);
  EXPECT_EQ(visit(), "ABCD");
  a.go(2);
  EXPECT_TRUE(a.deleted());
  // B is recalled, so once the filter is back on only D stays hidden and the walk gives "ABC".
  a.recall();
  session.setDeletedFilter(true);
  EXPECT_EQ(visit(), "ABC");
}

TEST_F(TableTest, PackAndZapNeedExclusiveAndRewriteTheFile) {
  createTable(dir / "t.dbf", ledgerFields());
  {
    Area& a = open("t");
    for (const char* k : {"A", "B", "C"}) add(a, {{"KODE", k}});
    a.go(2);
    a.markDeleted();
    // The table was opened without the exclusive argument, so pack throws.
    EXPECT_THROW(a.pack(), Error);
    session.closeAll();
  }
  Area& a = open("t", true);
  a.pack();
  EXPECT_EQ(a.recCount(), 2u);
  session.setDeletedFilter(false);
  a.go(2);
  // Record 2 is now C and unmarked, which shows that B was removed and the file was renumbered.
  EXPECT_EQ(a.str("KODE")[0], 'C');
  EXPECT_FALSE(a.deleted());
  auto b = bytesOf(dir / "t.dbf");
  EXPECT_EQ(le32(b, 4), 2u);
  EXPECT_EQ(b.size(), size_t((b[8] | (b[9] << 8)) + 2 * (b[10] | (b[11] << 8)) + 1));
  // After zap the empty table is at both eof and bof.
  a.zap();
  EXPECT_EQ(a.recCount(), 0u);
  EXPECT_TRUE(a.eof());
  EXPECT_TRUE(a.bof());
}

TEST_F(TableTest, NumbersRoundHalfAwayFromZeroAndOverflowToAsterisks) {
  struct Case {
    double value;
    int width, decimals;
    const char* text;
  } cases[] = {
      {2.675, 6, 2, "  2.68"},   {-2.675, 6, 2, " -2.68"}, {2.5, 3, 0, "  3"},     {-2.5, 3, 0, " -3"},
      {1.005, 5, 2, " 1.01"},    {0.125, 5, 2, " 0.13"},   {-0.001, 5, 2, " 0.00"}, {999.995, 6, 2, "******"},
      {12345, 4, 0, "****"},     {7, 5, 1, "  7.0"},       {1e15, 16, 0, "1000000000000000"},
  };
  // 2.675 has no exact binary value, yet it must give 2.68. 999.995 rounds to 1000.00, seven
  // characters for a width of 6, so the field is filled with asterisks, and -0.001 rounds to 0.00
  // with no minus sign.
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.value, c.width, c.decimals), c.text) << c.value;
  EXPECT_EQ(parseNumber("   "), 0);
  EXPECT_EQ(parseNumber(" 12.50"), 12.5);
  EXPECT_EQ(parseNumber("  -3"), -3);
  // Text that is not a whole number, such as "1x2", parses as 0, not as a leading part.
  EXPECT_EQ(parseNumber(" 1x2"), 0);
  EXPECT_EQ(parseNumber("******"), 0);
}

TEST_F(TableTest, NamesMatchWithoutCaseAlongTheSearchPath) {
  std::filesystem::create_directories(dir / "Data" / "Periode");
  createTable(dir / "Data" / "Periode" / "StockKp.DBF", ledgerFields());
  createTable(dir / "Data" / "setup.dbf", {{"SETUP", 'C', 10, 0}, {"KET", 'C', 40, 0}});
  // The search path spells the directories in a different case from the disk.
  session.setSearchPath({dir / "data", dir / "DATA" / "periode"});

  auto found = session.find("stockkp", ".dbf");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, dir / "Data" / "Periode" / "StockKp.DBF");
  EXPECT_EQ(session.find("SETUP", ".dbf"), dir / "Data" / "setup.dbf");
  // A backslash path whose parts differ in case still resolves to the stored file.
  EXPECT_EQ(session.find("data\\PERIODE\\stockKP.dbf", ".dbf"), dir / "Data" / "Periode" / "StockKp.DBF");
  EXPECT_FALSE(session.find("nothere", ".dbf"));
  // Backslashes become forward slashes; the drive and the trailing separator are kept.
  EXPECT_EQ(hostPath("F:\\DATA\\2026-12\\"), std::filesystem::path("F:/DATA/2026-12/"));

  Area& a = open("STOCKKP");
  EXPECT_EQ(a.alias(), "STOCKKP");
  open("Stockkp", false, "Kartu");
  EXPECT_EQ(&session.select("kartu"), session.find("KARTU"));
  // Reusing an alias that is already open throws, whatever its case.
  EXPECT_THROW(open("stockkp", false, "kartu"), Error);
  EXPECT_THROW(session.select("nope"), std::out_of_range);
  // Aliases are listed in upper case, in the order they were opened.
  EXPECT_EQ(session.aliases(), (std::vector<std::string>{"STOCKKP", "KARTU"}));
  session.close("stockkp");
  EXPECT_EQ(session.aliases(), (std::vector<std::string>{"KARTU"}));

  try {
    session.use("missing", false);
    FAIL() << "opened a missing table";
  } catch (const Error& e) {
    // The error names the file with ".dbf" added to the requested name.
    EXPECT_NE(std::string(e.what()).find("missing.dbf"), std::string::npos);
  }
}

TEST_F(TableTest, WritesNeedACurrentRecordAndTheRightType) {
  createTable(dir / "t.dbf", ledgerFields());
  Area& a = open("t");
  EXPECT_TRUE(a.eof());
  // A new empty table opens at eof, so there is no record to replace into.
  EXPECT_THROW(a.replace("KODE", "X"), Error);
  // Every value is given as text: "12.345" rounds to 12.35 in a width of 12, and "20260131" reads
  // as year, month, day.
  add(a, {{"KODE", "A"}, {"JUMLAH", "12.345"}, {"TANGGAL", "20260131"}, {"BATAL", "Y"}});
  EXPECT_EQ(a.str("JUMLAH"), "       12.35");
  EXPECT_EQ(a.date("TANGGAL"), (Date{2026, 1, 31}));
  EXPECT_TRUE(a.logical("BATAL"));
  EXPECT_THROW(a.replace("KODE", 1.0), Error);
  EXPECT_THROW(a.replace("NOFIELD", "x"), Error);
  EXPECT_EQ(a.fieldIndex("gudang"), 1);
  // An unknown name gives -1 rather than throwing.
  EXPECT_EQ(a.fieldIndex("GUDANGX"), -1);
}

}  // namespace
}  // namespace bjadi::dbf::test
