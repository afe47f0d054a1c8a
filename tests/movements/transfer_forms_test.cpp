// The printed transfer forms and lists, line by line, and the lists read
// from real tables.
#include <cstdlib>
#include <fstream>

#include "movements/transfer_forms.h"
#include "movements/transfer_lists.h"
#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "transfer_fixture.h"
#include "ui/entry/entry_tables.h"

namespace bjadi::movements::test {
namespace {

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
  auto pages = outgoingTransferPages(sampleForm(1), 50);
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(p[0], "PT. RAGA PERSA" + std::string(56, ' ') + "F-GD-004");
  EXPECT_EQ(p[0].size(), 78u);
  EXPECT_EQ(p[1], std::string(69, ' ') + "Revisi 00");
  EXPECT_EQ(p[4], "NOMOR      : MTS-P-0000042       " + std::string(22, ' ') + "DARI GUDANG : G1");
  EXPECT_EQ(p[5], "TANGGAL    : 12-05-2026" + std::string(34, ' ') + "KE GUDANG : G2");
  EXPECT_EQ(p[8], "NO. KODE                              BOX   PAK  QUANTITY KETERANGAN");
  // The figures stand under their headings.
  EXPECT_EQ(p[10], "  1 A001       SABUN MANDI              2     1        30");
  EXPECT_EQ(p[12], "                   ** Sub Total **      2     1");
  EXPECT_EQ(p.back(), "Distribusi : Lbr 1 Gudang Asal, Lbr 2 Gudang Tujuan, Lbr 3 Cost Accounting");
}

TEST(TransferForms, SubTotalPerPageTotalRunsOn) {
  auto pages = outgoingTransferPages(sampleForm(3), 2);
  ASSERT_EQ(pages.size(), 2u);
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
  EXPECT_EQ(pages[0][6].substr(0, 36), std::string(36, ' '));

  TransferWithRealisation t{"N3", "G1", {2026, 5, 2}, {}};
  TransferRow r{"A001", "SABUN", 24, 12, 1000, true, "G2", {2026, 5, 3}, 24};
  t.rows = {r, r};
  auto rows = transferRealisationPages({t}, {2026, 5, 1}, {2026, 5, 31}, 50);
  const Page& p = rows[0];
  EXPECT_EQ(p[2].size(), size_t(kTransferRealisationWidth));
  EXPECT_EQ(p[3].size(), size_t(kTransferRealisationWidth));
  EXPECT_EQ(p[5].size(), 142u);
  EXPECT_EQ(p[6].substr(0, 42), std::string(42, ' '));
  EXPECT_EQ(p.back(), std::string(90, ' ') + std::string(11, ' ') + "48,000");  // "9,999,999,999,999"
}

class TransferListsOnTables : public TransferData {};

TEST_F(TransferListsOnTables, OpenTransfersDropOnceRealised) {
  for (const char* code : {"A001", "A002"}) {
    press({key::ENTER, key::ENTER});
    type("G1");
    press({key::ENTER});
    type("G2");
    press({key::ENTER});
    type(code);
    press({key::ENTER, key::ENTER});
    type("1");
    press({key::ENTER});
    type("0");
    press({key::ENTER, key::ENTER, key::ENTER, key::F10, 'Y', key::ENTER});
  }
  press({key::ESC});
  MTSAG1();
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER, key::F10, 'Y', key::ESC});
  MTSAG3();

  ASSERT_TRUE(ui::entry::openDocumentTables(' '));
  auto open = openTransfers("", {2026, 5, 12}, {2026, 5, 12});
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(ui::trim(open[0].number), "MTS-P-0000043");
  ASSERT_EQ(open[0].items.size(), 1u);
  EXPECT_EQ(open[0].items[0].qty, 10);
  EXPECT_TRUE(openTransfers("", {2026, 5, 13}, {2026, 5, 31}).empty());

  auto both = transfersWithRealisation({2026, 5, 1}, {2026, 5, 31}, "", "G1");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_TRUE(both[0].rows[0].realised);
  EXPECT_EQ(both[0].rows[0].in, 12);
  EXPECT_EQ(both[0].rows[0].value(), 12000);
  EXPECT_FALSE(both[1].rows[0].realised);
  EXPECT_TRUE(transfersWithRealisation({2026, 5, 1}, {2026, 5, 31}, "MTS-P-0000043", "").size() == 1);
  ui::entry::closeTables();
}

TEST_F(TransferListsOnTables, ListScreensWriteTheirReportAndWorkbook) {
  press({key::ENTER, key::ENTER});
  type("G1");
  press({key::ENTER});
  type("G2");
  press({key::ENTER});
  type("A001");
  press({key::ENTER, key::ENTER});
  type("1");
  press({key::ENTER});
  type("0");
  press({key::ENTER, key::ENTER, key::ENTER, key::F10, 'Y', key::ENTER, key::ESC});
  MTSAG1();
  setenv("BJADI_REPORT_DIR", (dir / "rep").c_str(), 1);
  setenv("BJADI_OPENER", "true", 1);
  // The list of transfers in transit, copied to a text file.
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER, 'S'});
  type("BELUM");
  press({key::ENTER});
  type((dir / "out").string());
  press({key::ENTER, 'Y', key::ESC});
  MTSAG4();
  std::ifstream in(dir / "out" / "BELUM.txt", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("DAFTAR MUTASI ANTAR GUDANG BELUM REAL"), std::string::npos);
  EXPECT_NE(text.find("   1 MTS-P-0000042        G1   G2   A001       SABUN MANDI"), std::string::npos) << text;
  // Transfers and their realisation as a workbook.
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER, 'E', key::ENTER, key::ESC});
  MTSAG5();
  int workbooks = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "rep"))
    if (e.path().extension() == ".xlsx" && std::filesystem::file_size(e.path()) > 0) ++workbooks;
  EXPECT_EQ(workbooks, 1);
  unsetenv("BJADI_OPENER");
  unsetenv("BJADI_REPORT_DIR");
}

}  // namespace
}  // namespace bjadi::movements::test
