/*
 * Checks the static table catalogue. It covers how each family maps a branch letter to a file, its
 * index files and its alias, and case-insensitive lookup of tables and index owners. It also
 * checks the index keys and field layouts the screens rely on. A structural sweep confirms that
 * every key names fields of its own table with the right types. All checks are lookups in the
 * catalogue; no files or store are touched.
 */
#include "store/catalogue.h"

#include <gtest/gtest.h>

#include <set>

using namespace bjadi::store;

namespace {

// One row per family and branch: the expected table name, its index files in order, and the alias
// shared by all branches.
struct FamilyCase {
  Family family;
  char branch;
  std::string file;
  std::vector<std::string> indexes;
  std::string alias;
};

TEST(Catalogue, FamilyMembersForTheUnsuffixedSetAndBranchJ) {
  // The Headers rows pass '\0' for the unsuffixed set and a lower-case 'j' for branch J, and both
  // are accepted.
  const std::vector<FamilyCase> cases = {
      {Family::Stock, ' ', "STOCK", {"STOCK", "STOCK2"}, "Stock"},
      {Family::Stock, 'J', "STOCKBJ", {"STOCKBJ", "STOCKBJ2"}, "Stock"},
      {Family::Ledger, ' ', "KSTOCK", {"KSTOCK1", "KSTOCK2", "KSTOCK3", "KSTOCK4", "KSTOCK5", "KSTOCK6"}, "Kartu"},
      {Family::Ledger, 'J', "STOCKKJ",
       {"STOCKKJ1", "STOCKKJ2", "STOCKKJ3", "STOCKKJ4", "STOCKKJ5", "STOCKKJ6"}, "Kartu"},
      {Family::Headers, '\0', "INVOICE", {"INVOICE", "INVOICE2", "INVOICE3", "INVOICE4", "INVOICE5"}, "Invoice"},
      {Family::Headers, 'j', "STOCKIJ", {"STOCKIJ", "STOCKIJ2", "STOCKIJ3", "STOCKIJ4", "STOCKIJ5"}, "Invoice"},
      {Family::CountTags, ' ', "TAG_O", {"TAG_O1", "TAG_O2", "TAG_O3"}, "Tag1"},
      {Family::CountTags, 'J', "TAG_OJ", {"TAG_OJ1", "TAG_OJ2", "TAG_OJ3"}, "Tag1"},
      {Family::CountSnapshot, ' ', "STO_OP", {"STO_OP"}, "Acuan"},
      {Family::CountSnapshot, 'J', "STO_OPJ", {"STO_OPJ"}, "Acuan"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(familyFile(c.family, c.branch), c.file);
    EXPECT_EQ(familyIndexes(c.family, c.branch), c.indexes);
    EXPECT_EQ(familyAlias(c.family), c.alias);
    const TableDef* t = findTable(c.file);
    ASSERT_NE(t, nullptr);
    // Every family member lives in the period directory.
    EXPECT_EQ(t->location, Location::Period);
    EXPECT_EQ(t->family, c.family);
  }
}

TEST(Catalogue, EveryBranchButGHasItsOwnSet) {
  // Sixteen letters plus the unsuffixed set make 17. G is not among the letters: findTable gives
  // null for it, while familyFile throws invalid_argument for G and for an unknown letter alike.
  EXPECT_EQ(tableBranches().size(), 17u);  // unsuffixed + 16 letters
  for (char b : std::string("PCJSBDLUIHMKAONE")) EXPECT_NE(findTable(std::string("STOCKK") + b), nullptr) << b;
  EXPECT_EQ(findTable("STOCKKG"), nullptr);
  EXPECT_THROW(familyFile(Family::Ledger, 'G'), std::invalid_argument);
  EXPECT_THROW(familyFile(Family::Ledger, 'X'), std::invalid_argument);
}

TEST(Catalogue, NamesMatchWithoutRegardToCase) {
  // Lookup ignores case, but name keeps the catalogue's upper-case spelling.
  for (const char* n : {"StockKp", "stockkp", "STOCKKP"}) {
    const TableDef* t = findTable(n);
    ASSERT_NE(t, nullptr) << n;
    EXPECT_EQ(t->name, "STOCKKP");
    EXPECT_EQ(t->branch, 'P');
  }
  // findIndexOwner maps an index file name back to the table that lists it.
  ASSERT_NE(findIndexOwner("StockKp2"), nullptr);
  EXPECT_EQ(findIndexOwner("stockkp2")->name, "STOCKKP");
  EXPECT_EQ(findIndexOwner("setup")->name, "SETUP");
  EXPECT_EQ(findTable("mastbrj")->index("mastbrj2")->key, "NAMA");
  EXPECT_EQ(findTable("nosuchtable"), nullptr);
  EXPECT_EQ(findTable("SETUP")->field("ket")->width, 80);
}

TEST(Catalogue, KeysTheScreensSeekWith) {
  // Keys are stored as expression strings, with DTOS(...) around date fields.
  EXPECT_EQ(findTable("KSTOCK")->index("KSTOCK1")->key, "KODE+GUDANG+DTOS(TANGGAL)");
  EXPECT_EQ(findTable("STOCKKJ")->index("STOCKKJ2")->key, "FORM+INVOICE");
  EXPECT_EQ(findTable("STOCKKJ")->index("STOCKKJ5")->key, "FORM+NOTA+URUTAN");
  EXPECT_EQ(findTable("INVOICE")->index("INVOICE4")->key, "DTOS(TANGGAL)");
  EXPECT_EQ(findTable("STOCK")->index("STOCK2")->key, "GUDANG+KODE");
  EXPECT_EQ(findTable("LOGSETUP")->index("Logsetup")->key, "LOGEDPATH");
}

// Fixed widths every installation's files agree on.
TEST(Catalogue, FixedFieldLayouts) {
  struct Case {
    const char* table;
    const char* field;
    char type;
    int width;
    int decimals;
  };
  const Case cases[] = {
      {"KSTOCK", "KODE", 'C', 10, 0},    {"KSTOCK", "GUDANG", 'C', 4, 0},  {"KSTOCK", "FORM", 'C', 5, 0},
      {"KSTOCK", "INVOICE", 'C', 20, 0}, {"KSTOCK", "URUTAN", 'C', 3, 0},  {"KSTOCK", "TANGGAL", 'D', 8, 0},
      {"STOCKIJ", "KDCB", 'C', 6, 0},    {"STOCKIJ", "BATAL", 'L', 1, 0},  {"RELASI", "RELASI", 'C', 9, 0},
      {"SETUP", "SETUP", 'C', 10, 0},    {"LOGSETUP", "BUDGET", 'C', 35, 0}, {"LOGSETUP", "LOGEDPATH", 'C', 35, 0},
      {"LOGSETUP", "DEFAULT", 'L', 1, 0}, {"TRANSAK", "NAMA", 'C', 20, 0}, {"TRANSAK", "KODEPROG", 'C', 50, 0},
      {"TRANSAK", "PASS", 'C', 10, 0},   {"MASTCOS", "KODE", 'C', 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + "." + c.field);
    const auto* f = findTable(c.table)->field(c.field);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, c.type);
    EXPECT_EQ(f->width, c.width);
    EXPECT_EQ(f->decimals, c.decimals);
  }
  // This alias is lower case, unlike the capitalised family aliases above.
  EXPECT_EQ(findTable("MASTCOS")->alias, "center");
}

// Every key names fields of its own table: character fields as they are,
// date fields through DTOS.
TEST(Catalogue, EveryKeyFitsItsTable) {
  // Collected across all tables, so an index file listed by two different tables is caught too.
  std::set<std::string> indexFiles;
  for (const auto& t : allTables()) {
    SCOPED_TRACE(t.name);
    // Table names are held to 8 characters and field names to 10, the dBASE limits.
    EXPECT_LE(t.name.size(), 8u);
    std::set<std::string> names;
    for (const auto& f : t.fields) {
      EXPECT_LE(f.name.size(), 10u);
      EXPECT_TRUE(names.insert(f.name).second) << "duplicate field " << f.name;
    }
    for (const auto& ix : t.indexes) {
      EXPECT_TRUE(indexFiles.insert(ix.file).second) << "index listed twice " << ix.file;
      // Splits the key on '+'. "KODE+GUDANG+DTOS(TANGGAL)" gives KODE and GUDANG, which must be
      // 'C' fields, then DTOS(TANGGAL), stripped to TANGGAL, which must be a 'D' field.
      std::string key = ix.key;
      size_t start = 0;
      // The loop ends through the break after the last part; the condition only guards start.
      while (start <= key.size()) {
        size_t plus = key.find('+', start);
        std::string part = key.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
        bool dtos = part.rfind("DTOS(", 0) == 0 && part.back() == ')';
        // substr(5, size - 6) drops the leading "DTOS(" and the closing ")".
        std::string name = dtos ? part.substr(5, part.size() - 6) : part;
        const auto* f = t.field(name);
        ASSERT_NE(f, nullptr) << ix.file << ": " << name;
        EXPECT_EQ(f->type, dtos ? 'D' : 'C') << ix.file << ": " << name;
        if (plus == std::string::npos) break;
        start = plus + 1;
      }
    }
  }
}

TEST(Catalogue, ReportPageLayout) {
  const auto& f = reportPageFields();
  // The report page must hold exactly these three fields, in this order.
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].name, "LAP");
  EXPECT_EQ(f[0].type, 'C');
  EXPECT_EQ(f[0].width, 500);
  EXPECT_EQ(f[1].name, "DETEK");
  EXPECT_EQ(f[1].width, 20);
  EXPECT_EQ(f[2].name, "DTFONT");
  EXPECT_EQ(f[2].type, 'N');
  EXPECT_EQ(f[2].width, 2);
  EXPECT_EQ(f[2].decimals, 0);
}

}  // namespace
