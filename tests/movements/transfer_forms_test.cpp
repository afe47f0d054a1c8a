// The printed transfer forms and lists, line by line, and the lists read
// from real tables.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <regex>

#include "movements/transfer_forms.h"
#include "movements/transfer_lists.h"
#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "transfer_fixture.h"
#include "entry/entry_tables.h"

namespace bjadi::movements::test {
namespace {

// Builds a form with `lines` identical items (2 boxes, 1 pak, quantity 30) and then one blank
// trailing line that the printers skip, so sampleForm(3) holds four lines of which three are
// printed.
TransferForm sampleForm(int lines) {
  TransferForm f;
  f.number = "MTS-P-0000042";
  f.date = {2026, 5, 12};
  f.sender = "G1";
  f.receiver = "G2";
  for (int i = 1; i <= lines; ++i) f.lines.push_back({i, "A001", "SABUN MANDI", 2, 1, 30, {}, {}});
  f.lines.push_back({lines + 1, "", "", 0, 0, 0, {}, {}});  // the entry line: not printed
  return f;
}

TEST(TransferForms, OutgoingFormLayout) {
  // The second argument caps item lines per page: 50 keeps one item on one page, while 2 in the
  // next test splits three items into pages of two and one.
  auto pages = outgoingTransferPages(sampleForm(1), 50);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(p[0], "PT. RAGA PERSA" + std::string(56, ' ') + "F-GD-004");
  EXPECT_EQ(p[0].size(), 78u);
  EXPECT_EQ(p[1], std::string(69, ' ') + "Revisi 00");
  // The number is padded to 20 characters (13 plus 7 spaces). "DARI GUDANG : " then starts at
  // column 55 and "KE GUDANG : " at column 57 on the next line, so both colons fall at column 67.
  EXPECT_EQ(p[4], "NOMOR      : MTS-P-0000042       " + std::string(22, ' ') + "DARI GUDANG : G1");
  EXPECT_EQ(p[5], "TANGGAL    : 12-05-2026" + std::string(34, ' ') + "KE GUDANG : G2");
  EXPECT_EQ(p[8], "NO. KODE                              BOX   PAK  QUANTITY KETERANGAN");
  // The figures stand under their headings.
  EXPECT_EQ(p[10], "  1 A001       SABUN MANDI              2     1        30");
  // The sub total sums only the box and pak columns; the quantity column is left empty.
  EXPECT_EQ(p[12], "                   ** Sub Total **      2     1");
  // The blank entry line from sampleForm adds no row, so the distribution note is the page's last
  // line.
  EXPECT_EQ(p.back(), "Distribusi : Lbr 1 Gudang Asal, Lbr 2 Gudang Tujuan, Lbr 3 Cost Accounting");
}

TEST(TransferForms, SubTotalPerPageTotalRunsOn) {
  // With two items per page, page one sums items 1–2 (4 boxes, 2 pak) and page two sums item 3 (2,
  // 1). Only the last page also carries the running TOTAL of 6 and 3.
  auto pages = outgoingTransferPages(sampleForm(3), 2);
  ASSERT_EQ(pages.size(), 2u);
  // Returns the first line that starts with head (rfind at position 0 tests for a prefix), or an
  // empty string, so a missing line fails the comparison instead of throwing.
  auto find = [](const Page& p, const std::string& head) {
    for (const auto& l : p)
      if (l.rfind(head, 0) == 0) return l;
    return std::string();
  };
  EXPECT_EQ(find(pages[0], "                   ** Sub Total"), "                   ** Sub Total **      4     2");
  EXPECT_EQ(find(pages[1], "                   ** Sub Total"), "                   ** Sub Total **      2     1");
  EXPECT_EQ(find(pages[1], "                   ** T O T A L"), "                   ** T O T A L **      6     3");
}

TEST(TransferForms, InternalFormNamesTheSourceOfARecodedLine) {
  TransferForm f = sampleForm(1);
  f.lines[0].sourceCode = "A009";
  f.lines[0].sourceName = "LAMA";
  f.note1 = "CATATAN ";
  f.note2 = "DUA";
  auto pages = internalTransferPages(f, 50);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].title, "MUTASI ANTAR GUDANG");
  EXPECT_EQ(pages[0].body[3], "Keterangan : CATATAN DUA");
  // A line given a source keeps its own code and name and shows the source name (LAMA) in the
  // KETERANGAN column.
  EXPECT_EQ(pages[0].body[8], "  1 A001       SABUN MANDI              2     1        30 LAMA");
}

TEST(TransferForms, ListsCountEveryDocumentAndKeepTheirWidths) {
  std::vector<OpenTransfer> open = {{"N1", "G1", "G2", {}},  // no item passes the filter: still counted
                                    {"N2", "G1", "G3", {{"A001", "SABUN", 24, 12}, {"A001", "SABUN", 6, 12}}}};
  auto pages = openTransferPages(open, "A", {2026, 5, 1}, {2026, 5, 31}, 50);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].size(), 7u);
  EXPECT_EQ(pages[0][3].size(), 85u);
  EXPECT_EQ(pages[0][5].substr(0, 5), "   2 ");
  EXPECT_EQ(pages[0][5].size(), 85u);
  // The second item of a document leaves the document columns blank: NO. (5) + NOMOR (21) + DARI
  // (5) + KE (5) = 36 spaces.
  EXPECT_EQ(pages[0][6].substr(0, 36), std::string(36, ' '));

  TransferWithRealisation t{"N3", "G1", {2026, 5, 2}, {}};
  TransferRow r{"A001", "SABUN", 24, 12, 1000, true, "G2", {2026, 5, 3}, 24};
  t.rows = {r, r};
  auto rows = transferRealisationPages({t}, {2026, 5, 1}, {2026, 5, 31}, 50);
  const Page& p = rows[0];
  EXPECT_EQ(p[2].size(), size_t(kTransferRealisationWidth));
  EXPECT_EQ(p[3].size(), size_t(kTransferRealisationWidth));
  // A realised row also fills the realisation columns, which makes it 142 wide.
  EXPECT_EQ(p[5].size(), 142u);
  // The repeated row leaves NO. (5), NOMOR (21), TANGGAL (11) and DARI (5) blank, which is 42
  // spaces.
  EXPECT_EQ(p[6].substr(0, 42), std::string(42, ' '));
  // Each row is worth 24 × 1000 = 24,000, so the two rows total 48,000, right-aligned after 101
  // spaces.
  EXPECT_EQ(p.back(), std::string(90, ' ') + std::string(11, ' ') + "48,000");  // "9,999,999,999,999"
}

// Drives the console program over real tables. SetUp points reports at dir/rep, where the workbook
// test looks for the .xlsx. TearDown removes both variables before the base teardown so that later
// tests do not inherit them.
class TransferListsOnTables : public TransferData {
 protected:
  // MTS-P-0000042 (A001, one box of 12) and MTS-P-0000043 (A002, one box
  // of 10), both from G1 to G2; the first realised at G2.
  void sendTwoRealiseFirst() {
    // Saves two transfers with one box each, so their numbers run 42 and 43 in the order A001,
    // A002.
    for (const char* code : {"A001", "A002"}) {
      header("");
      line(code, 1);
      save();
    }
    leave();
    MTSAG1();
    type("MTS-P-0000042");
    press({key::ENTER, key::ENTER, key::F10, 'Y', key::ESC});
    MTSAG3();
  }
  // The report offered next is copied to out/<name>.txt; its bytes.
  std::string copiedText(const std::string& name) {
    // Read in binary so that the \r\n line ends the expectations spell out are kept as written. A
    // missing file gives an empty string.
    std::ifstream in(dir / "out" / (name + ".txt"), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // Writes the report offered at that moment to dir/out/<name>.txt, which is the path copiedText
  // reads.
  void copyTo(const std::string& name) {
    press({'S'});
    type(name);
    press({key::ENTER});
    type((dir / "out").string());
    press({key::ENTER, 'Y'});
  }
  void SetUp() override {
    TransferData::SetUp();
    setenv("BJADI_REPORT_DIR", (dir / "rep").c_str(), 1);
    setenv("BJADI_OPENER", "true", 1);
  }
  void TearDown() override {
    unsetenv("BJADI_OPENER");
    unsetenv("BJADI_REPORT_DIR");
    TransferData::TearDown();
  }
};

TEST_F(TransferListsOnTables, OpenTransfersDropOnceRealised) {
  sendTwoRealiseFirst();
  ASSERT_TRUE(entry::openDocumentTables(' '));
  // Only the unrealised transfer remains, with its one box of 10. Both transfers are dated 12-05,
  // so the range from the 13th to the 31st finds nothing.
  auto open = openTransfers("", {2026, 5, 12}, {2026, 5, 12});
  ASSERT_EQ(open.size(), 1u);
  // The stored number is padded, hence the trim.
  EXPECT_EQ(base::trim(open[0].number), "MTS-P-0000043");
  ASSERT_EQ(open[0].items.size(), 1u);
  EXPECT_EQ(open[0].items[0].qty, 10);
  EXPECT_TRUE(openTransfers("", {2026, 5, 13}, {2026, 5, 31}).empty());

  auto both = transfersWithRealisation({2026, 5, 1}, {2026, 5, 31}, "", "G1");
  ASSERT_EQ(both.size(), 2u);
  // Results come in number order: 42, realised with 12 in and value 12 × 1000, then 43, still
  // unrealised.
  EXPECT_TRUE(both[0].rows[0].realised);
  EXPECT_EQ(both[0].rows[0].in, 12);
  EXPECT_EQ(both[0].rows[0].value(), 12000);
  EXPECT_FALSE(both[1].rows[0].realised);
  // A number filter narrows the list to that one transfer.
  EXPECT_TRUE(transfersWithRealisation({2026, 5, 1}, {2026, 5, 31}, "MTS-P-0000043", "").size() == 1);
  entry::closeTables();
}

// "Mutasi belum real" as a text file: only the transfer still in transit.
TEST_F(TransferListsOnTables, InTransitListAsTextFile) {
  sendTwoRealiseFirst();
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER});
  copyTo("BELUM");
  press({key::ESC});
  MTSAG4();
  // The same 85-character width that the unit test checks on the in-transit list.
  const std::string rule = "\r\n" + std::string(85, '=');
  EXPECT_EQ(copiedText("BELUM"),
            "\r\nDAFTAR MUTASI ANTAR GUDANG BELUM REAL, Kode :"
            "\r\nPERIODE : 12-05-2026 s/d 12-05-2026" +
                rule +
                "\r\nNO.  NOMOR                DARI KE   KODE       NAMA                       QTY     BOX" + rule +
                "\r\n   1 MTS-P-0000043        G1   G2   A002       SABUN CUCI                  10       1");
}

// "Mutasi & Realisasi" as a text file: each transfer beside its realisation
// and the total value.
TEST_F(TransferListsOnTables, TransfersWithRealisationAsTextFile) {
  sendTwoRealiseFirst();
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER, 'T'});
  copyTo("MTSREAL");
  press({key::ESC});
  MTSAG5();
  const std::string rule = "\r\n" + std::string(kTransferRealisationWidth, '=');
  // The total is 12,000 + 20,000 = 32,000. The unrealised row ends after its value, with no
  // realisation columns.
  EXPECT_EQ(copiedText("MTSREAL"),
            "\r\nDAFTAR MUTASI ANTAR GUDANG & REALISASINYA"
            "\r\nPERIODE : 12-05-2026 s/d 12-05-2026" +
                rule +
                "\r\nNO.  NOMOR                TANGGAL    DARI KODE       NAMA                    KELUAR     BOX"
                "           NIALI KE   TG. REAL       MASUK     BOX" +
                rule +
                "\r\n   1 MTS-P-0000042        12-05-2026 G1   A001       SABUN MANDI                 12       1"
                "          12,000 G2   12-05-2026        12       1"
                "\r\n   2 MTS-P-0000043        12-05-2026 G1   A002       SABUN CUCI                  10       1"
                "          20,000" +
                rule + "\r\n" + std::string(90, ' ') + "           32,000");
}

// Text of an XML element with its entities resolved.
std::string xmlText(const std::string& xml) {
  // Scans left to right and consumes each entity it matches, so output is never scanned again:
  // "&amp;lt;" gives "&lt;", not "<". Numeric references are copied unchanged.
  static const std::pair<const char*, char> entities[] = {
      {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
  std::string out;
  for (size_t i = 0; i < xml.size();) {
    bool matched = false;
    for (const auto& [name, c] : entities)
      if (xml.compare(i, std::strlen(name), name) == 0) {
        out += c;
        i += std::strlen(name);
        matched = true;
        break;
      }
    if (!matched) out += xml[i++];
  }
  return out;
}

// The cells of the first sheet of a workbook: reference -> value, strings
// resolved through the shared string table.
std::map<std::string, std::string> sheetCells(const std::filesystem::path& book) {
  // Streams one part of the archive through unzip -p. A failed popen or a missing part gives an
  // empty string.
  auto unzip = [&](const std::string& part) {
    std::string xml;
    FILE* p = ::popen(("unzip -p '" + book.string() + "' " + part).c_str(), "r");
    char buf[4096];
    for (size_t n; p && (n = fread(buf, 1, sizeof buf, p)) > 0;) xml.append(buf, n);
    if (p) ::pclose(p);
    return xml;
  };
  std::vector<std::string> strings;
  const std::string sst = unzip("xl/sharedStrings.xml");
  // The n-th matching <si> becomes string index n. The regex only matches entries made of one
  // plain <t> element.
  const std::regex si("<si><t[^>]*>([^<]*)</t></si>");
  for (auto it = std::sregex_iterator(sst.begin(), sst.end(), si); it != std::sregex_iterator(); ++it)
    strings.push_back(xmlText((*it)[1]));
  std::map<std::string, std::string> cells;
  const std::string sheet = unzip("xl/worksheets/sheet1.xml");
  // Keeps only cells that have a <v> value. With t="s" the value is an index into the shared
  // strings: <c r="A1" t="s"><v>0</v></c> maps A1 to strings[0], and strings.at throws on an index
  // past the end.
  const std::regex c("<c r=\"([A-Z]+[0-9]+)\"([^>]*)><v>([^<]*)</v></c>");
  for (auto it = std::sregex_iterator(sheet.begin(), sheet.end(), c); it != std::sregex_iterator(); ++it) {
    const std::string v = (*it)[3];
    const bool shared = std::string((*it)[2]).find("t=\"s\"") != std::string::npos;
    cells[(*it)[1]] = shared ? strings.at(std::stoul(v)) : v;
  }
  return cells;
}

TEST_F(TransferListsOnTables, TransfersWithRealisationAsWorkbook) {
  sendTwoRealiseFirst();
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER, 'E', key::ENTER, key::ESC});
  MTSAG5();
  std::vector<std::filesystem::path> books;
  for (const auto& e : std::filesystem::directory_iterator(dir / "rep"))
    if (e.path().extension() == ".xlsx") books.push_back(e.path());
  // Exactly one workbook is expected in the report directory.
  ASSERT_EQ(books.size(), 1u);
  const auto cells = sheetCells(books[0]);
  const std::string may12 = "46154";  // 12-05-2026 as a spreadsheet date
  const std::map<std::string, std::string> expected = {
      {"A1", "DAFTAR MUTASI ANTAR GUDANG & REALISASINYA"}, {"A2", "PERIODE : 12-05-2026 s/d 12-05-2026"},
      {"A4", "NO."}, {"I4", "NILAI"}, {"J4", " KE"}, {"M4", "BOX"},
      {"A5", "1"}, {"B5", "MTS-P-0000042"}, {"C5", may12}, {"D5", "G1"}, {"E5", "A001"}, {"F5", "SABUN MANDI"},
      {"G5", "12"}, {"H5", "1"}, {"I5", "12000"}, {"J5", "G2"}, {"K5", may12}, {"L5", "12"}, {"M5", "1"},
      {"A6", "2"}, {"B6", "MTS-P-0000043"}, {"E6", "A002"}, {"G6", "10"}, {"H6", "1"}, {"I6", "20000"},
      {"G7", "TOTAL"}, {"I7", "32000"}};
  for (const auto& [ref, value] : expected) {
    auto it = cells.find(ref);
    ASSERT_NE(it, cells.end()) << ref;
    EXPECT_EQ(it->second, value) << ref;
  }
  // The unrealised transfer has no realisation cells, so its row has no J cell.
  EXPECT_EQ(cells.count("J6"), 0u);  // the second transfer is still in transit
}

}  // namespace
}  // namespace bjadi::movements::test
