// The purchase recapitulation and detail over receipts and returns of branch
// "P" with hand-checked values (line and document discounts), a cancelled
// receipt, a return whose form is not "RETBL", a line of quantity 0 and an
// item of a group GOLONG lacks; the claim delivery notes of the unsuffixed
// set; then the command line.
#include "reports/purchase_output.h"
#include "reports/purchase_tables.h"
#include "report_text.h"
#include "store/run_command.h"
#include "stock_reports_fixture.h"

namespace bjadi::reports::test {
namespace {

using bjadi::testing::quoted;
namespace fs = std::filesystem;

// A fixture over the report data that adds a supplier table and group G1, three items and six
// receipts and returns. Of these, BPB04 falls after May and BPB03 is cancelled, so each test can
// reach them only through those two edges.
class Purchases : public ReportData {
 protected:
  void SetUp() override {
    ReportData::SetUp();
    // The SUPLIER table has to be created before a supplier row can be added; CD01 and EF01 are
    // never added, so only AB01 has a name.
    store::createCatalogueTable(dir, *store::findTable("SUPLIER"));
    add("GOLONG", {{"KODE", S("G1")}, {"NAMA", S("SABUN")}, {"URUTAN", S("  2")}});
    add("SUPLIER", {{"KODE", S("AB01")}, {"NAMA", S("PT SUPLIER AB")}});
    add("MASTBRJ", {{"KODE", S("E001")}, {"NAMA", S("SABUN BATANG")}, {"DOS", 10.0}, {"HRG_RATA", 900.0},
                    {"GOLONGAN", S("G1")}, {"SATUAN", S("PCS")}});
    // Group XX is not in GOLONG; the recap must still list it, last and named by its code.
    add("MASTBRJ", {{"KODE", S("E002")}, {"NAMA", S("LILIN")}, {"DOS", 6.0}, {"GOLONGAN", S("XX")}});
    add("MASTBRJ", {{"KODE", S("E003")}, {"NAMA", S("SABUN KERTAS")}, {"DOS", 5.0}, {"GOLONGAN", S("G1")}});
    document("BPB", "BPB01", {2026, 5, 3}, "AB01", 10, false);
    line("BPB", "BPB01", "E001", 100, 0, 1000, 5, "AB01");
    line("BPB", "BPB01", "E002", 12, 0, 500, 0, "AB01");
    document("BPB", "BPB02", {2026, 5, 4}, "CD01", 0, false);
    line("BPB", "BPB02", "E001", 50, 0, 1000, 0, "CD01");
    // Quantity 0 with a price: the recap must leave E003 out, while the detail still lists the
    // line.
    line("BPB", "BPB02", "E003", 0, 0, 100, 0, "CD01");
    document("BPB", "BPB03", {2026, 5, 5}, "AB01", 0, true);
    line("BPB", "BPB03", "E001", 999, 0, 1000, 0, "AB01");
    // The line below carries a 5% line discount, so 100 x 1000 returns 95,000.
    document("RETBL", "RB01", {2026, 5, 6}, "AB01", 0, false);
    line("RETBL", "RB01", "E001", 0, 100, 1000, 5, "AB01");
    // Form RETBX: in the expected recap figures E002's 12 come back, yet the detail leaves RB02
    // out.
    document("RETBX", "RB02", {2026, 5, 7}, "AB01", 0, false);
    line("RETBX", "RB02", "E002", 0, 12, 500, 0, "AB01");
    document("BPB", "BPB04", {2026, 6, 1}, "AB01", 0, false);
    line("BPB", "BPB04", "E001", 70, 0, 1000, 0, "AB01");
    add("MASTBRJ", {{"KODE", S("E004")}, {"NAMA", S("SABUN CAIR")}, {"DOS", 10.0}, {"GOLONGAN", S("G1")}});
    // E004 at 10 a piece adds 200 to every value total and 20 pieces to the quantities.
    document("BPB", "BPB05", {2026, 5, 10}, "EF01", 0, false);
    line("BPB", "BPB05", "E004", 20, 0, 10, 0, "EF01");
  }
  void document(const char* form, const char* number, Date tanggal, const char* supplier, double discount,
                bool cancelled) {
    // The supplier is stored in PAJAK and the document discount in DISCOUNT, percent off what the
    // lines already net.
    add("STOCKIP", {{"FORM", S(form)}, {"INVOICE", S(number)}, {"TANGGAL", tanggal}, {"PAJAK", S(supplier)},
                    {"DISCOUNT", discount}, {"BATAL", cancelled}});
  }
  void line(const char* form, const char* number, const char* kode, double masuk, double keluar, double harga,
            double discount, const char* supplier) {
    // Every line is booked in warehouse W1 under the same NOTA, so neither can tell documents
    // apart.
    add("STOCKKP", {{"FORM", S(form)}, {"INVOICE", S(number)}, {"KODE", S(kode)}, {"GUDANG", S("W1")},
                    {"MASUK", masuk}, {"KELUAR", keluar}, {"HARGA", harga}, {"DISCOUNT", discount},
                    {"PAJAK", S(supplier)}, {"NOTA", S("PO-1")}});
  }
};

TEST_F(Purchases, RecapitulationPerItemGroupAndSupplier) {
  ASSERT_TRUE(openPurchaseTables());
  PurchaseRequest r;
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  using S9 = std::array<double, kPurchaseSums>;
  struct Case {
    const char* supplier;
    size_t items;  // met in the lines, listed or not
    S9 e001, e002;
    std::vector<std::string> total;
  };
  // The supplier filter "AB" keeps only BPB01 and the returns; CD01's 50 and EF01's E004 drop out,
  // leaving two items.
  const Case cases[] = {
      // E001: 100 x 1000 less 5% and the document's 10%, 50 x 1000; back 100 x 1000 less 5%.
      {"", 4, {150, 100, 50, 15, 10, 5, 135500, 95000, 40500}, {12, 12, 0, 2, 2, 0, 5400, 6000, -600},
       {"0.00", "182", "112", "70", "19", "12", "7", "141,100.00", "101,000.00", "40,100.00"}},
      {"AB", 2, {100, 100, 0, 10, 10, 0, 85500, 95000, -9500}, {12, 12, 0, 2, 2, 0, 5400, 6000, -600},
       {"0.00", "112", "112", "0", "12", "12", "0", "90,900.00", "101,000.00", "-10,100.00"}},
  };
  for (const Case& c : cases) {
    r.supplier = c.supplier;
    // items[0] and items[1] are read as E001 and E002, so the order must follow the item codes.
    const PurchaseResult result = purchaseRecap(r);
    ASSERT_EQ(result.items.size(), c.items) << c.supplier;
    for (size_t i = 0; i < kPurchaseSums; ++i) {
      EXPECT_NEAR(result.items[0].sums[i], c.e001[i], 1e-6) << c.supplier << i;
      EXPECT_NEAR(result.items[1].sums[i], c.e002[i], 1e-6) << c.supplier << i;
    }
    EXPECT_EQ(result.groups.back().kode, "XX");  // a group GOLONG lacks, named by its code
    MemorySink sink;
    purchaseReport(r, result, sink);
    const auto all = pageLines(sink);
    // The grand total line: 182 = 150 + 12 + 20 pieces, 19 = 15 + 2 + 2 cartons, 141,100 = 135,500
    // + 5,400 + 200.
    EXPECT_EQ(wordsFrom(all.back(), 36), c.total) << c.supplier;
    EXPECT_TRUE(lineStarting(all, "   1 E003").empty());  // quantities 0: not listed
    EXPECT_FALSE(lineStarting(all, "   1 E002").empty());  // net 0 but bought and returned: listed
    EXPECT_EQ(all.back().size(), size_t(kPurchaseWidth));
  }
}

// With one item line a page, the bottom line of the first page must already hold the running
// total, not a blank.
TEST_F(Purchases, RecapitulationFullPageCarriesTheRunningTotal) {
  ASSERT_TRUE(openPurchaseTables());
  PurchaseRequest r;
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  r.perPage = 1;  // a page is full after the first item line
  MemorySink sink;
  purchaseReport(r, purchaseRecap(r), sink);
  ASSERT_GE(sink.pages.size(), 2u);
  ASSERT_FALSE(wordsFrom(sink.pages[0].back().lap, 36).empty());
  // 170 = E001's 150 + E004's 20, both already counted when the first page closes.
  EXPECT_EQ(wordsFrom(sink.pages[0].back().lap, 36)[1], "170");  // E001 and E004 so far
}

TEST_F(Purchases, DetailListsEveryLineWithItsDocument) {
  ASSERT_TRUE(openPurchaseTables());
  PurchaseDetailRequest r;
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  r.valueLayout = true;
  // The detail is built once here and reused below for both layouts.
  const auto all = purchaseDetail(r);
  std::vector<std::string> seen;
  for (const auto& l : all) seen.push_back(base::trim(l.invoice) + "/" + base::trim(l.kode) + (l.firstOfDocument ? "*" : ""));
  // Cancelled receipts too; returns only of the forms beginning "RETBL".
  EXPECT_EQ(seen, (std::vector<std::string>{"BPB01/E001*", "BPB01/E002", "BPB02/E001*", "BPB02/E003", "BPB03/E001*",
                                            "BPB05/E004*", "RB01/E001*"}));
  // RB01, the last line, is a return, so its value is negative: 100 x 1000 less 5%.
  EXPECT_NEAR(all.back().value, -95000, 1e-6);
  struct Case {
    bool values;
    size_t width;
    bool jumlah;
  };
  // The value layout is 156 wide and ends in a JUMLAH line; the plain layout is 124 wide and has
  // none.
  for (const Case c : {Case{true, 156, true}, Case{false, 124, false}}) {
    r.valueLayout = c.values;
    MemorySink sink;
    purchaseDetailReport(r, all, sink);
    const auto text = pageLines(sink);
    const std::string first = lineStarting(text, "03-05-2026 BPB01");
    EXPECT_EQ(first.size(), c.width);
    EXPECT_NE(first.find("AB01       PT SUPLIER AB"), std::string::npos) << first;
    EXPECT_EQ(lineStarting(text, std::string(129, ' ') + "JUMLAH : ").empty(), !c.jumlah);
    if (c.jumlah) {
      // 1,045,100 = 85,500 + 5,400 + 50,000 + 0 + 999,000 (the cancelled BPB03) + 200 - 95,000:
      // the document discount applies, and cancelled receipts count.
      EXPECT_EQ(wordsFrom(text.back(), 138)[0], "1,045,100.00");
    }
  }
  // A document's first line in the range carries its heading even when an
  // earlier line of it lies outside.
  r.fromCode = "E002";
  r.toCode = "E003";
  // E002 of BPB01 and E003 of BPB02 are each the only line of their document within the code
  // range.
  for (const auto& l : purchaseDetail(r)) EXPECT_TRUE(l.firstOfDocument) << l.invoice;
}

TEST_F(Purchases, ClaimNotesOnePageEach) {
  add("MASTBRJ", {{"KODE", S("D001")}, {"NAMA", S("DETERJEN")}, {"HARGA", 2500.0}});
  add("STOCK", {{"KODE", S("D001")}, {"GUDANG", S("G1")}});
  add("INVOICE", {{"FORM", S("JUAL+")}, {"INVOICE", S("SJ010")}, {"TANGGAL", Date{2026, 5, 8}},
                  {"RELASI", S("R99")}, {"NOMOR", S("PO-77")}});
  ledger("KSTOCK", "D001", "G1", {2026, 5, 8}, "JUAL+", "SJ010", 0, 4, {{"I_BOX", 1.0}});
  // An invoice without ledger lines must give no note.
  add("INVOICE", {{"FORM", S("JUAL+")}, {"INVOICE", S("SJ011")}, {"TANGGAL", Date{2026, 5, 9}}});  // no lines
  // The blank suffix selects the unsuffixed set of claim tables; they are opened only after the
  // rows above exist.
  ASSERT_TRUE(openClaimTables(' '));
  ClaimRequest r;
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  // SJ001 and the cancelled SJ002 come from the shared ReportData fixture.
  const auto notes = claimNotes(r);
  ASSERT_EQ(notes.size(), 2u);  // SJ001 and SJ010; the cancelled SJ002 and the empty SJ011 give none
  MemorySink sink;
  claimReport(notes, sink);
  ASSERT_EQ(sink.pages.size(), 2u);
  const auto page = sink.pages[1];
  std::vector<std::string> text;
  for (const auto& l : page) text.push_back(l.lap);
  // Each note is a page with a fixed layout, so the header rows are checked by index.
  EXPECT_EQ(text[8], "NO. DEBITUR  : R99              NOMOR SURAT JALAN      : SJ010");
  EXPECT_EQ(text[10].substr(0, 32), std::string(32, ' '));  // an unknown relation: blank name
  // 4 pieces x 2500 = 10,000.00; the note's total line repeats it.
  EXPECT_EQ(lineStarting(text, " 1. D001"),
            " 1. D001       DETERJEN                1    0       4    2500.00      10,000.00");
  EXPECT_EQ(text[text.size() - 2], std::string(51, ' ') + "** JUMLAH **       10,000.00");
  for (const auto& l : text) EXPECT_LE(l.size(), size_t(kClaimWidth));
}

// Runs bjadi-admin on 31 May 2026 and reads back each written file; each refusal must exit with 2
// and leave its file unwritten.
TEST_F(Purchases, CommandLineReadsBackAndRefuses) {
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string d = quoted(dir), period = " --from 2026-05-01 --to 2026-05-31";
  expectWritten({
      {"lpbl " + d + period, "lpbl.txt", "40,100.00"},
      {"dpbl " + d + period + " --values", "dpbl.txt", "1,045,100.00"},
      {"klaim3 " + d + period, "klaim3.txt", "NOMOR SURAT JALAN      : SJ001"},
  }, "2026-05-31", out);
  // --from-code with no --to-code reads as ZZ to the last code; the July period holds no delivery
  // note, so klaim3 refuses it.
  expectRefused({
      {"lpbl " + d + " --from-code ZZ", "Kode ZZ s/d akhir tidak terdaftar"},
      {"dpbl " + d + " --from 2026-05-31 --to 2026-05-01", "Tanggal salah"},
      {"klaim3 " + d + " --branch Q", "cabang tidak dikenal"},
      {"klaim3 " + d + " --from 2026-07-01 --to 2026-07-31", "tidak ada surat jalan"},
  }, "2026-05-31", out / "refused.txt");
}

}  // namespace
}  // namespace bjadi::reports::test
