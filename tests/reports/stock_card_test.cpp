// The stock cards run through their forms with scripted keys over real
// tables, their report files read back from the text copy, the workbook
// read back from its XML.
#include "card_fixture.h"
#include "reports/card_output.h"
#include "reports/card_tables.h"
#include "reports/card_walks.h"
#include "reports/input_history.h"
#include "reports/stock_card.h"

namespace bjadi::reports::test {
namespace {

// The columns of a card row line.
struct Cols {
  std::string date, invoice, desc, form, pcs;
  long debit, credit, saldo;
};
Cols cols(const std::string& l) {
  auto num = [&](size_t at) { return std::stol(l.substr(at, 10)); };
  return {l.substr(2, 10),
          base::trim(l.substr(13, 20)),
          base::trim(l.substr(34, 20)),
          l.size() > 106 ? base::trim(l.substr(106, 5)) : "",
          l.size() > 111 ? base::trim(l.substr(111)) : "",
          num(54),
          num(64),
          num(74)};
}

std::vector<std::string> bodyOf(const std::vector<ReportPage>& pages) {
  std::vector<std::string> out;
  for (const auto& p : pages)
    for (size_t i = 5; i < p.size(); ++i) out.push_back(p[i].lap);
  return out;
}

class StockCard : public CardData {
 protected:
  CardRequest request(const char* from, const char* to, bool cartons = false) {
    CardRequest r;
    r.fromCode = from;
    r.toCode = to;
    r.allWarehouses = true;
    r.start = {2026, 5, 1};
    r.cartons = cartons;
    r.branchName = "PUSAT";
    return r;
  }
  std::vector<ReportPage> perWarehouse(const CardRequest& r) {
    EXPECT_TRUE(openCardTables(CardTables::PerWarehouse, ' '));
    MemorySink sink;
    auto out = cardReport(CardKind::PerWarehouse, r, sink);
    perWarehouseCard(r, *out);
    store::db().closeAll();
    return sink.pages;
  }
};

TEST_F(StockCard, PerWarehouseCardFromTheFormToTheTextFile) {
  keys->typeText("A001");
  keys->type(key::ENTER);
  keys->typeText("A002");
  keys->type({key::ENTER, key::ENTER});  // to-code, blank warehouse
  keys->typeText("01052026");
  keys->type({key::ENTER, key::ENTER, key::ENTER});  // cartons, form, lines per page
  keys->type({'y', key::ENTER});                     // all warehouses, "monitor"
  saveAsText();
  KS();
  EXPECT_TRUE(store::db().aliases().empty());

  const auto lines = savedLines();
  ASSERT_GT(lines.size(), 6u);
  EXPECT_EQ(lines[1], "KARTU STOCK PERWAKILAN");
  EXPECT_EQ(lines[2], "Mulai Tanggal : 01-05-2026 OUTPUT : Pcs");
  EXPECT_EQ(lines[6], "# KODE : A001 NAMA : SABUN MANDI GUDANG : G1");
  // Opening: 100 in, the cancelled and the excluded rows before the period do not count.
  EXPECT_EQ(lines[8], std::string(35, ' ') + "Saldo Awal" + std::string(9, ' ') + "       100" + std::string(10, ' ') +
                          "       100");
  EXPECT_EQ(lines[9],
            "  02-05-2026 M0002                MUTASI GUDANG                0        30        70    1000.00           "
            "MTSAG");

  struct Expect {
    const char* invoice;
    const char* desc;
    long debit, credit, saldo;
    const char* pcs;
  };
  const Expect g1[] = {{"M0002", "MUTASI GUDANG", 0, 30, 70, ""},
                       {"SJ001", "TOKO MAJU JAYA SENTO", 0, 12, 58, ""},
                       {"M0003", "MUTASI GUDANG", 0, 5, 58, ""},   // cancelled: as recorded
                       {"M0003", "MUTASI GUDANG", 0, -5, 58, ""},  // and negated
                       {"RT001", "TOKO MAJU JAYA SENTO", 6, 0, 64, "6"}};
  for (size_t i = 0; i < std::size(g1); ++i) {
    Cols c = cols(lines[9 + i]);
    EXPECT_EQ(c.invoice, g1[i].invoice) << i;
    EXPECT_EQ(c.desc, g1[i].desc) << i;
    EXPECT_EQ(c.debit, g1[i].debit) << i;
    EXPECT_EQ(c.credit, g1[i].credit) << i;
    EXPECT_EQ(c.saldo, g1[i].saldo) << i;
    EXPECT_EQ(c.pcs, g1[i].pcs) << i;
  }
  // The excluded kind is not listed at all.
  EXPECT_EQ(lineStarting(lines, "  04-05-2026"), "");
  // The unprinted draft, not the printed one; then the comparison with the stored balance.
  EXPECT_EQ(lines[14], "-= daftar sj belum cetak =-" + std::string(92, '-'));
  Cols draft = cols(lines[15]);
  EXPECT_EQ(draft.invoice, "SJ900");
  EXPECT_EQ(draft.credit, 4);
  EXPECT_EQ(draft.saldo, 60);
  EXPECT_EQ(lines[15].substr(96), "R01        JUAL+");
  EXPECT_EQ(lines[16], std::string(120, '-'));
  EXPECT_EQ(lines[17], std::string(34, ' ') + "Master -> " + "        64         6        46        60");
  EXPECT_EQ(lines[18], "");

  // The receiving warehouse: the transfer in, then the open imaginary note.
  EXPECT_EQ(lines[19], "# KODE : A001 NAMA : SABUN MANDI GUDANG : G2");
  Cols in = cols(lines[22]);
  EXPECT_EQ(in.invoice, "M0002");
  EXPECT_EQ(in.debit, 30);
  EXPECT_EQ(in.saldo, 30);
  EXPECT_EQ(lines[23], "-= daftar sj belum cetak =-" + std::string(92, '-'));
  EXPECT_EQ(lines[24].substr(0, 54), "  09-05-2026 IM01                 CONTOH IMAJINER     ");
  EXPECT_EQ(cols(lines[24]).saldo, 27);
  EXPECT_EQ(lines[24].substr(84), "       0.00 G2          KRCBS");
  EXPECT_EQ(lines[26].substr(44), "        30        30         3        27");

  // A stored balance without rows: the block with its opening and the comparison.
  EXPECT_EQ(lines[28], "# KODE : A002 NAMA : SABUN CUCI GUDANG : G1");
  EXPECT_EQ(lines[31], std::string(120, '-'));
  EXPECT_EQ(lines[32].substr(44), "        24         0         0         0");
  EXPECT_EQ(lines.size(), 33u);  // the closing empty line has no line break after it
}

TEST_F(StockCard, CartonsFormFilterAndPageBreaks) {
  // 30 pieces in cartons of 12 show as 3 (2.5 rounded); the price is per carton.
  CardRequest r = request("A001", "A001", true);
  r.gudang = "G1";
  r.allWarehouses = false;
  auto body = bodyOf(perWarehouse(r));
  Cols c = cols(body[3]);
  EXPECT_EQ(c.invoice, "M0002");
  EXPECT_EQ(c.credit, 3);
  EXPECT_EQ(body[3].substr(84, 11), "   12000.00");

  // "JUAL" keeps JUAL+ and JUAL- alike.
  r = request("A001", "A001");
  r.gudang = "G1";
  r.allWarehouses = false;
  r.form = "JUAL";
  std::vector<std::string> invoices;
  for (const auto& l : bodyOf(perWarehouse(r)))
    if (l.rfind("  0", 0) == 0) invoices.push_back(cols(l).invoice);
  EXPECT_EQ(invoices, (std::vector<std::string>{"SJ001", "RT001", "SJ900"}));

  // With 3 lines a page, the block heading that starts on the last allowed
  // line keeps its three lines together; rows break before they pass it.
  r = request("A001", "A002");
  r.perPage = 3;
  const auto pages = perWarehouse(r);
  ASSERT_GE(pages.size(), 4u);
  for (const auto& p : pages) EXPECT_EQ(p[0].lap, "KARTU STOCK PUSAT");
  EXPECT_EQ(pages[0][5].lap.substr(0, 8), "# KODE :");
  EXPECT_EQ(pages[0].size(), 5u + 3);      // heading, the block: the counter is now past 3
  EXPECT_EQ(pages[1].size(), 5u + 2 + 2);  // two rows, then the cancelled pair written together
}

TEST_F(StockCard, GlobalCardRunsOverEveryWarehouse) {
  CardRequest r = request("A001", "A003");
  ASSERT_TRUE(openCardTables(CardTables::Global, ' '));
  MemorySink sink;
  globalCard(r, *cardReport(CardKind::Global, r, sink));
  store::db().closeAll();
  const auto body = bodyOf(sink.pages);
  EXPECT_EQ(body[0], "# KODE : A001 NAMA : SABUN MANDI GUDANG : ");
  EXPECT_EQ(body[2].substr(74), "       100");
  // Transfer out and in on the same day: the item's balance is back where it was.
  EXPECT_EQ(cols(body[3]).saldo, 70);
  EXPECT_EQ(cols(body[4]).saldo, 100);
  EXPECT_EQ(body[3].substr(111), "       0  KE G2" + std::string(35, ' ') + " SUPIR A" + std::string(33, ' '));
  EXPECT_EQ(cols(body[5]).saldo, 88);
  EXPECT_EQ(cols(body[6]).credit, 5);
  EXPECT_EQ(cols(body[7]).credit, -5);
  EXPECT_EQ(cols(body[8]).saldo, 94);
  EXPECT_EQ(body[9], "-= daftar sj belum cetak =-");
  EXPECT_EQ(cols(body[10]).saldo, 90);
  EXPECT_EQ(body[12], std::string(54, ' ') + "        36        46        90");
  EXPECT_EQ(body[15].substr(44), "        94        36        46        90");
  // A002 has no ledger rows and is skipped; A003 follows.
  EXPECT_EQ(body[16], "# KODE : A003 NAMA : SAMPO GUDANG : ");
}

TEST_F(StockCard, WorkbookHoldsTheCardValues) {
  keys->typeText("A001");
  keys->type({key::ENTER, key::ENTER});
  keys->typeText("G1");
  keys->type(key::ENTER);
  keys->typeText("01052026");
  keys->type({key::ENTER, key::ENTER, key::ENTER});
  keys->type({key::RIGHT, key::ENTER});  // "excell"
  keys->type(key::ENTER);                // the file name notice
  KS();
  std::filesystem::path book;
  for (const auto& e : std::filesystem::directory_iterator(dir / "tmplap"))
    if (e.path().extension() == ".xlsx") book = e.path();
  ASSERT_FALSE(book.empty());
  std::string xml;
  FILE* p = ::popen(("unzip -p '" + book.string() + "' xl/worksheets/sheet1.xml xl/sharedStrings.xml").c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) xml.append(buf, n);
  ::pclose(p);
  auto has = [&](const std::string& s) { return xml.find(s) != std::string::npos; };
  EXPECT_TRUE(has("# KODE : A001 NAMA : SABUN MANDI"));
  EXPECT_TRUE(has("Saldo Awal"));
  EXPECT_TRUE(has("TOKO MAJU JAYA SENTO"));
  EXPECT_TRUE(has("Blm. Real"));
  // Row 6: the opening balance in D and F; row 7 the transfer out leaves 70.
  EXPECT_TRUE(has("<c r=\"D6\"") && has("<v>100</v>"));
  EXPECT_TRUE(has("<c r=\"F7\"")) << xml.substr(0, 2000);
  EXPECT_TRUE(has("<v>70</v>"));
  // The cancelled row is left out: rows 7 and 8 are M0002 and SJ001, then RT001 (64), the draft (60).
  EXPECT_TRUE(has("<v>64</v>"));
  EXPECT_TRUE(has("<v>60</v>"));
  EXPECT_FALSE(has("<v>-5</v>"));
}

TEST_F(StockCard, InputHistoryShowsWhoEnteredWhatAndWhen) {
  CardRequest r = request("A003", "A003");
  ASSERT_TRUE(openCardTables(CardTables::History, ' '));
  MemorySink sink;
  EXPECT_EQ(inputHistory(r, sink), 1);
  store::db().closeAll();
  const auto& page = sink.pages.at(0);
  EXPECT_EQ(page[0].lap, "History : dari Tgl. 01-05-2026");
  EXPECT_EQ(page[3].lap.size(), 180u);
  ASSERT_EQ(page.size(), 8u);
  EXPECT_EQ(page[5].lap, "# KODE : A003 NAMA : SAMPO GUDANG : G1  ");
  EXPECT_EQ(page[6].lap,
            "G1   03-05-2026 04-05-2026 06-05-2026   3 OP9        PROD+ LHP001" + std::string(19, ' ') +
                "      10       0     1     0     4    1000.00   0.00   0.00     FP-1" + std::string(16, ' ') +
                " ID-9" + std::string(16, ' '));
  EXPECT_EQ(page[7].lap, "");
}

TEST_F(StockCard, CombinedCardOverChosenWarehouses) {
  const Row batal = {{"BATAL", true}};
  ledger("STOCKKP", "A001", "G1", {2026, 4, 30}, "SALDO", "AWAL", 100, 0);
  ledger("STOCKKP", "A001", "G1", {2026, 5, 2}, "MTSAG", "M0002", 0, 30);
  ledger("STOCKKP", "A001", "G2", {2026, 5, 2}, "MTSGD", "M0002", 30, 0);
  ledger("STOCKKP", "A001", "G3", {2026, 5, 3}, "MTSAG", "M0009", 0, 1);  // not chosen
  ledger("STOCKKP", "A001", "G1", {2026, 5, 4}, "MTSAG", "M0003", 0, 5, batal);
  ledger("STOCKKP", "A001", "G1", {2026, 5, 4}, "PROD-", "X2", 7, 0);     // excluded
  ledger("STOCKKP", "A001", "G2", {2026, 6, 1}, "MTSAG", "M0010", 0, 2);  // after the period
  add("STOCKIP", {{"FORM", S("MTSAG")}, {"INVOICE", S("M0002")}, {"KTR1", S("KE G2 ")}, {"NOMOR_ID", S("N1")}});

  keys->typeText("A001");
  keys->type(key::ENTER);
  keys->typeText("31052026");  // the period reversed: refused, the form keeps what was typed
  keys->typeText("01052026");
  keys->typeText("G1");
  keys->type(key::ENTER);
  keys->typeText("G2");
  keys->type(key::ENTER);
  keys->typeText("G1");  // the same warehouse twice counts once
  for (int i = 0; i < 9; ++i) keys->type(key::ENTER);
  keys->type(key::ENTER);  // "Tanggal salah"
  keys->type(key::ENTER);
  keys->typeText("01052026");
  keys->typeText("31052026");
  for (int i = 0; i < 11; ++i) keys->type(key::ENTER);
  saveAsText();
  KGB();
  EXPECT_TRUE(store::db().aliases().empty());
  int scratch = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir / "tmplap")) scratch += e.path().stem().string()[0] == 'Z';
  EXPECT_EQ(scratch, 0);

  const auto lines = savedLines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[1], "KARTU STOCK Gudang : G1  , G2  , G1  ,");
  EXPECT_EQ(lines[2], "Dari Tanggal : 01-05-2026 s/d 31-05-2026");
  EXPECT_EQ(lines[6], "  Kode Barang : A001 (SABUN MANDI)");
  EXPECT_EQ(lines[7], "  Saldo Awal" + std::string(17, ' ') + "        100" + std::string(13, ' ') + "        100");
  EXPECT_EQ(lines[8], "  02-05-2026 M0002                     0          30          70 G1   MTSAG KE G2N1");
  EXPECT_EQ(lines[9], "  02-05-2026 M0002                    30           0         100 G2   MTSGD");
  EXPECT_EQ(lines[10], std::string(116, '-'));
}

TEST_F(StockCard, OperatorWithoutTheProgramCodeIsTurnedAway) {
  base::state().PROGKODE = base::state().MKODEP = "G";
  keys->type(key::ENTER);  // the refusal waits for a key
  KS();
  EXPECT_EQ(keys->pending(), 0u);
  EXPECT_EQ(keys->exhaustedCount(), 0);  // no form was read after it
  EXPECT_TRUE(store::db().aliases().empty());
}

TEST_F(StockCard, MissingTableEndsTheReport) {
  std::filesystem::remove(dir / "DFT_SJ2.dbf");
  keys->type(key::ENTER);
  EXPECT_FALSE(openCardTables(CardTables::PerWarehouse, ' '));
  EXPECT_TRUE(store::db().aliases().empty());
}

}  // namespace
}  // namespace bjadi::reports::test
