// The master-data lookups on the headless console over real tables.
#include <gtest/gtest.h>

#include <deque>

#include "../stock/stock_fixture.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "store/access.h"

namespace bjadi::test {
namespace {

// Plays scripted keys and keeps the screen as it stood when each key was read.
class CapturingBackend : public console::Backend {
 public:
  // These are the scripted keys. Once the queue runs dry, readKey answers ESC, so a lookup that
  // keeps reading always ends.
  std::deque<int> keys;
  std::vector<std::vector<console::Cell>> shown;  // one full screen per wait
  // Copies every cell row by row. This row-major order is why at() indexes a shot as row * COLS +
  // col.
  void present(const console::Console& c) override {
    std::vector<console::Cell> cells;
    for (int r = 0; r < console::ROWS; ++r)
      for (int col = 0; col < console::COLS; ++col) cells.push_back(c.cell(r, col));
    shown.push_back(std::move(cells));
  }
  // The timeout is ignored because a scripted key is always ready.
  int readKey(double) override {
    if (keys.empty()) return key::ESC;
    const int k = keys.front();
    keys.pop_front();
    return k;
  }
  int pollKey() override { return key::NONE; }
  void tone(double, double) override {}
  // Uses shown.at, so asking for a shot that was never captured throws instead of reading past the
  // list.
  const console::Cell& at(std::size_t shot, int row, int col) const { return shown.at(shot)[row * console::COLS + col]; }
  std::string text(std::size_t shot, int row, int col, int len) const {
    std::string out;
    for (int i = 0; i < len; ++i) out += static_cast<char>(at(shot, row, col + i).ch);
    return out;
  }
};

class LookupsTest : public ::testing::Test {
 protected:
  // Routes the headless console through the capturing backend. It then fills the item, setup,
  // company and employee tables, and opens GENERAL and KARYAWAN with their indexes. Kartu is
  // selected last so the tests can check that a lookup restores it.
  void SetUp() override {
    console::useHeadless();
    console::screen().setBackend(&backend);
    data.createRootTable("GENERAL");
    data.createRootTable("KARYAWAN");
    for (auto [kode, nama] : {std::pair{"AA1", "ZETA"}, {"AB1", "KAPAS"}, {"AB2", "BENANG"}, {"BC1", "KAIN"}})
      data.addItem(kode, 0, nama);
    data.addSetupRow("GDG01", "GUDANG SATU");
    // The stored name has leading and trailing spaces. OfficeCodesMatchTheWholeKey expects GETCB
    // to return "KANTOR GUDANG SATU  ", with the leading spaces gone and the trailing ones kept.
    data.addSetupRow("CBNGGDG01", "          KANTOR GUDANG SATU  ");
    // Each company row's SETUP is this prefix followed by a five-character id. ACME1 and ACME2
    // share the id ACME, and CompanyLookup reads them into record[0] and record[1].
    const std::string company = std::string(1, static_cast<char>(178)) + "CODE";
    data.append(data.root(), "GENERAL", {{"SETUP", company + "ACME1"}, {"KET", std::string("JL. MERDEKA 1")}});
    data.append(data.root(), "GENERAL", {{"SETUP", company + "ACME2"}, {"KET", std::string("PT ACME JAYA")}});
    data.append(data.root(), "GENERAL", {{"SETUP", company + "BETA2"}, {"KET", std::string("CV BETA")}});
    data.append(data.root(), "KARYAWAN", {{"NIK", std::string("1001")}, {"NAMA", std::string("BUDI")}});
    data.openWorkAreas();
    for (auto [table, index] : {std::pair{"GENERAL", "General"}, {"KARYAWAN", "Karyawan"}}) {
      ASSERT_TRUE(store::BUKAFILE(table));
      store::db().current().attachIndex(index);
    }
    store::db().select("Kartu");
  }
  void TearDown() override { console::useHeadless(); }

  void type(std::initializer_list<int> keys) { backend.keys.insert(backend.keys.end(), keys); }
  void typeText(std::string_view text) {
    // Bytes are widened through unsigned char, so a byte above 127 becomes a positive key code
    // rather than a negative one.
    for (char c : text) backend.keys.push_back(static_cast<unsigned char>(c));
  }

  StockData data;
  CapturingBackend backend;
};

// Each case replaces the whole key queue. A letter found in BRANCH_LETTERS comes back in upper
// case ('j' gives "J"). 'X', a bare ENTER or ESC gives "". The screen must be restored after every
// call.
TEST_F(LookupsTest, BranchPickerAcceptsOnlyTheCodeLetters) {
  const std::string before = console::screen().text();
  struct Case {
    std::vector<int> keys;
    std::string result;
  };
  for (const Case& c : {Case{{'G', key::ENTER}, "G"}, Case{{'X', key::ENTER}, ""}, Case{{'j', key::ENTER}, "J"},
                        Case{{key::ENTER}, ""}, Case{{key::ESC}, ""}}) {
    backend.keys.assign(c.keys.begin(), c.keys.end());
    EXPECT_EQ(lookups::KODECABANG(), c.result);
    EXPECT_EQ(console::screen().text(), before);
  }
  ASSERT_FALSE(backend.shown.empty());
  // Shot 0 is the screen as it stood when the picker read its first key, so these checks cover the
  // menu as first drawn.
  EXPECT_EQ(backend.text(0, 16, 10, 21), " P )PUSAT,        C )");
  EXPECT_EQ(backend.text(0, 22, 10, 14), " A )BALI,    O");
  EXPECT_EQ(backend.text(0, 24, 33, 8), "PILIHAN ");
  // Each listed position is expected to hold a code letter drawn in gr+/bg. The cell at row 15,
  // column 20 is expected in W+/bg.
  const uint8_t letter = console::colorAttr("gr+/bg");
  for (auto [row, col] : {std::pair{16, 11}, {16, 28}, {18, 40}, {20, 54}, {22, 23}, {22, 54}})
    EXPECT_EQ(backend.at(0, row, col).attr, letter) << row << "," << col;
  EXPECT_EQ(backend.at(0, 15, 20).attr, console::colorAttr("W+/bg"));
}

TEST_F(LookupsTest, BranchNames) {
  // Letters with no name of their own, such as E, G and X, all map to the padded "PERWAKILAN   ".
  for (auto [letter, name] : {std::pair{"P", "PUSAT      "}, {"I", "BANJARMASIN"}, {"H", "MAKASAR"},
                              {"E", "PERWAKILAN   "}, {"G", "PERWAKILAN   "}, {"X", "PERWAKILAN   "}})
    EXPECT_EQ(lookups::CABANG(letter), name) << letter;
  EXPECT_EQ(lookups::BRANCH_LETTERS, "PCJSBDLUIGHMKAONE");
}

TEST_F(LookupsTest, OneLinePickerReturnsWhatWasTyped) {
  type({'q', key::ENTER});
  // The answer is the typed letter in upper case, even though 'Q' is not one of the offered
  // choices Y and T.
  EXPECT_EQ(lookups::PILIHCABANG({"Y", "T"}, {")a ", ")tidak"}), "Q");
  // "Y)a T)tidak" is 11 wide: it starts at column 35, the answer at 47.
  EXPECT_EQ(backend.text(0, 24, 35, 11), "Y)a T)tidak");
}

// The trailing '?' in "AB?" opens a browse on the code, where ENTER takes the first match, AB1.
// "KA/" browses by name instead: KAIN sorts before KAPAS, so the result is BC1. The item table is
// left selected, with order 1.
TEST_F(LookupsTest, ItemLookupByCodeAndByName) {
  std::string kode = "AB?", copy;
  type({key::ENTER});
  EXPECT_TRUE(lookups::CARIMASTERBARANG(kode, copy));
  EXPECT_EQ(kode.substr(0, 3), "AB1");
  EXPECT_EQ(copy, kode);

  kode = "KA/";
  type({key::ENTER});
  EXPECT_TRUE(lookups::CARIMASTERBARANG(kode, copy));
  EXPECT_EQ(kode.substr(0, 3), "BC1");  // KAIN comes before KAPAS by name
  EXPECT_EQ(store::db().select("MASTBRJ").order(), 1);
  EXPECT_STRCASEEQ(store::db().current().alias().c_str(), "MASTBRJ");

  kode = "ZZZ";
  EXPECT_TRUE(lookups::CARIMASTERBARANG(kode, copy));
  // With the last argument false, only an exact code succeeds. "ZZZ" fails, and so does "AB", even
  // though it is a prefix of AB1.
  EXPECT_FALSE(lookups::CARIMASTERBARANG(kode, copy, {}, false));
  kode = "AB";  // not an item, though AB1 begins with it
  EXPECT_FALSE(lookups::CARIMASTERBARANG(kode, copy, {}, false));
}

TEST_F(LookupsTest, ItemNames) {
  EXPECT_EQ(lookups::NMS("AB2").substr(0, 6), "BENANG");
  // An unknown code still yields a non-empty result, made only of spaces. The alias check below
  // shows that NMS leaves Kartu selected.
  const std::string unknown = lookups::NMS("NOPE");
  EXPECT_FALSE(unknown.empty());
  EXPECT_EQ(unknown.find_first_not_of(' '), std::string::npos);
  EXPECT_STRCASEEQ(store::db().current().alias().c_str(), "Kartu");
}

TEST_F(LookupsTest, DriverLookupWritesTheName) {
  std::string nik = "1001";
  // On a match, the driver's name is written at row 5, column 10. "10?" browses instead, and ENTER
  // takes 1001.
  EXPECT_TRUE(lookups::GETDRIVER(nik, 5, 10));
  EXPECT_EQ(console::screen().bytes(5, 10, 4), "BUDI");
  nik = "9999";
  EXPECT_FALSE(lookups::GETDRIVER(nik));
  nik = "10?";
  type({key::ENTER});
  EXPECT_TRUE(lookups::GETDRIVER(nik));
  EXPECT_EQ(nik.substr(0, 4), "1001");
}

TEST_F(LookupsTest, OfficeCodesMatchTheWholeKey) {
  std::string code = "GDG01", value, name;
  EXPECT_TRUE(lookups::GETCB(code, value, name));
  EXPECT_EQ(value.substr(0, 11), "GUDANG SATU");
  EXPECT_EQ(name, "KANTOR GUDANG SATU  ");
  // The whole key must match: a prefix ("GDG"), an empty code and the bare "CBNG" all fail.
  for (const char* bad : {"GDG", "", "CBNG"}) {
    code = bad;
    EXPECT_FALSE(lookups::GETCB(code, value, name)) << bad;
  }
}

TEST_F(LookupsTest, CompanyLookup) {
  std::vector<std::string> record(3, std::string(20, ' '));
  std::string id;
  // An empty id fails unless showAll is set.
  EXPECT_FALSE(lookups::CID(id, record, {}));
  lookups::CompanyView all;
  all.showAll = true;
  EXPECT_TRUE(lookups::CID(id, record, all));

  id = "ACME";
  lookups::CompanyView named;
  named.row = 3;
  named.col = 5;
  // A match fills the record vector and writes the name at row 3, column 5.
  EXPECT_TRUE(lookups::CID(id, record, named));
  EXPECT_EQ(record[0], "JL. MERDEKA 1       ");
  EXPECT_EQ(record[1], "PT ACME JAYA        ");
  EXPECT_EQ(console::screen().bytes(3, 5, 12), "PT ACME JAYA");

  id = "NONE";
  type({key::ENTER});
  EXPECT_FALSE(lookups::CID(id, record, {}));

  // "?" opens a browse. DOWN then ENTER picks the second entry, whose id is BETA and whose name is
  // CV BETA.
  id = "?";
  type({key::DOWN, key::ENTER});
  EXPECT_TRUE(lookups::CID(id, record, {}));
  EXPECT_EQ(id, "BETA");
  EXPECT_EQ(record[1], "CV BETA             ");
}

}  // namespace
}  // namespace bjadi::test
