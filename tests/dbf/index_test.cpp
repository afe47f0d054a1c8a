// Tables with NTX indexes: building, seeking, ordered skips, order switching,
// key expressions, filters and relations.
#include "dbf_fixture.h"
#include "platform/dbf/key_expr.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {
namespace {

// Tests build their tables in DataDir's dir and open them through its session; ledger() gives the
// shared six-row table and walk() the visiting order as record numbers.
class IndexTest : public DataDir {
 protected:
  // A ledger with rows in no particular order and two indexes attached.
  Area& ledger() {
    createTable(dir / "kstock.dbf", ledgerFields());
    Area& a = open("KSTOCK");
    struct Row {
      const char *kode, *gudang;
      Date tanggal;
      double jumlah;
    } rows[] = {
        {"B200", "G01", {2026, 3, 1}, 5},  {"A100", "G02", {2026, 1, 5}, 1}, {"C300", "G01", {2025, 12, 31}, 7},
        {"A100", "G01", {2026, 2, 1}, 2},  {"A100", "G01", {2026, 1, 9}, 3}, {"B200", "G02", {2026, 1, 1}, 4},
    };
    for (const auto& r : rows) {
      EXPECT_TRUE(a.append());
      a.replace("KODE", r.kode);
      a.replace("GUDANG", r.gudang);
      a.replace("TANGGAL", r.tanggal);
      a.replace("JUMLAH", r.jumlah);
    }
    // Releases the record locks the appends hold.
    a.unlock();
    a.createIndex(dir / "KSTOCK1.ntx", "KODE+GUDANG+TANGGAL");
    a.createIndex(dir / "KSTOCK2.ntx", "gudang + kode");
    a.setOrder(1);
    return a;
  }
  static std::string walk(Area& a, bool backward = false) {
    std::string out;
    if (backward)
      for (a.goBottom(); !a.bof(); a.skip(-1)) out += std::to_string(a.recno());
    else
      for (a.goTop(); !a.eof(); a.skip()) out += std::to_string(a.recno());
    return out;
  }
};

TEST_F(IndexTest, SkipsInIndexOrderBothWaysAndSwitchesOrder) {
  Area& a = ledger();
  // Order 1 gives A100/G01 by date (5, then 4), A100/G02 (2), B200/G01 (1), B200/G02 (6), C300
  // (3).
  EXPECT_EQ(walk(a), "542163");
  EXPECT_EQ(walk(a, true), "361245");
  a.setOrder(2);
  // Records 4 and 5 share the key G01+A100 and come in record-number order; the G02 rows 2 and 6
  // come last.
  EXPECT_EQ(walk(a), "451326");
  a.setOrder(0);
  EXPECT_EQ(walk(a), "123456");
  a.setOrder(1);
  a.goTop();
  a.skip(3);
  EXPECT_EQ(a.recno(), 1u);
  a.skip(-2);
  EXPECT_EQ(a.recno(), 4u);
  a.skip(10);
  EXPECT_TRUE(a.eof());
  // At eof recno is one past the six records, and a step back from there lands on the last key,
  // C300 at record 3.
  EXPECT_EQ(a.recno(), 7u);
  a.skip(-1);
  EXPECT_EQ(a.recno(), 3u);
  EXPECT_EQ(a.indexCount(), 2);
  EXPECT_EQ(a.indexExpression(2), "gudang + kode");  // stored as given
  EXPECT_EQ(a.indexPath(1), dir / "KSTOCK1.ntx");
}

TEST_F(IndexTest, SeeksHardSoftAndByPrefix) {
  Area& a = ledger();
  EXPECT_TRUE(a.seek("A100"));  // prefix: the first A100 row in order
  EXPECT_EQ(a.recno(), 5u);
  // Keys are fixed width: KODE pads to 10 and GUDANG to 4 before the DTOS date, so the fuller
  // seeks spell out that padding.
  EXPECT_EQ(a.currentKey(), "A100      G01 20260109");
  EXPECT_TRUE(a.seek("A100      G02"));
  EXPECT_EQ(a.recno(), 2u);
  EXPECT_TRUE(a.seek(""));
  EXPECT_EQ(a.recno(), 5u);

  EXPECT_FALSE(a.seek("B1"));  // hard: end of file
  EXPECT_TRUE(a.eof());
  EXPECT_FALSE(a.found());
  // A soft seek still returns false without a match, but stops on the next key above, B200/G01 at
  // record 1, instead of at eof.
  EXPECT_FALSE(a.seek("B1", true));  // soft: the next key
  EXPECT_FALSE(a.eof());
  EXPECT_EQ(a.recno(), 1u);
  EXPECT_FALSE(a.seek("Z", true));
  EXPECT_TRUE(a.eof());

  a.setOrder(2);
  EXPECT_TRUE(a.seek("G02 B200"));
  EXPECT_EQ(a.recno(), 6u);

  // Deleted records stay in the index but a seek passes over them.
  a.setOrder(1);
  a.seek("A100      G01 20260109");
  a.markDeleted();
  EXPECT_TRUE(a.seek("A100"));
  EXPECT_EQ(a.recno(), 4u);
  session.setDeletedFilter(false);
  EXPECT_TRUE(a.seek("A100"));
  EXPECT_EQ(a.recno(), 5u);

  a.setOrder(0);
  EXPECT_THROW(a.seek("A"), Error);
}

TEST_F(IndexTest, WritesKeepEveryAttachedIndexCurrent) {
  Area& a = ledger();
  a.go(3);
  ASSERT_TRUE(a.lockRecord());
  a.replace("KODE", "A000");
  a.replace("JUMLAH", 99.0);  // not in any key
  a.unlock();
  EXPECT_EQ(walk(a), "354216");
  a.setOrder(2);
  EXPECT_TRUE(a.seek("G01 A000"));
  EXPECT_EQ(a.recno(), 3u);
  ASSERT_TRUE(a.append());
  a.replace("KODE", "A050");
  a.replace("GUDANG", "G09");
  a.unlock();
  session.closeAll();

  // A fresh open sees exactly what the files hold.
  Area& b = open("kstock");
  b.attachIndex("kstock1");
  b.attachIndex("KSTOCK2");
  EXPECT_EQ(walk(b), "3754216");
  for (const char* name : {"KSTOCK1.ntx", "KSTOCK2.ntx"}) {
    auto ntx = NtxFile::open(dir / name);
    // verify() lists problems and must return none; each file holds one entry per record, seven
    // with the append.
    EXPECT_TRUE(ntx->verify().empty());
    EXPECT_EQ(ntx->all().size(), 7u);
  }
}

TEST_F(IndexTest, KeyExpressionsCoverTheirFunctions) {
  Area& a = ledger();
  const auto& fields = a.fields();
  std::vector<uint32_t> offsets;
  // Offsets start at 1 because byte 0 of the record image is the deletion flag, a space here.
  uint32_t at = 1;
  for (const auto& f : fields) offsets.push_back(at), at += f.width;
  a.go(4);  // A100 G01 2026-02-01 2.00
  std::string rec(" A100      G01 20260201        2.00T");
  rec = " " + a.str("KODE") + a.str("GUDANG") + a.str("TANGGAL") + a.str("JUMLAH") + "T";
  struct Case {
    const char* expr;
    const char* key;
  } cases[] = {
      {"KODE+GUDANG+TANGGAL", "A100      G01 20260201"},
      {"upper(gudang)+DTOS(tanggal)", "G01 20260201"},
      {"STR(JUMLAH)", "         2"},
      {"STR(JUMLAH,8,2)", "    2.00"},
      {"SUBSTR(KODE,2,3)+GUDANG", "100G01 "},
      {"SUBSTR( kode , 9 )", "  "},
      {"TANGGAL", "20260201"},
      {"JUMLAH", "        2.00"},
  };
  // Each expression's width must equal its key's length: STR alone gives 10 characters,
  // SUBSTR(kode,9) keeps the last 2 of the 10-wide field, and bare JUMLAH keeps its 12-character
  // raw text.
  for (const auto& c : cases) {
    KeyExpr e = KeyExpr::compile(c.expr, fields, offsets, "x.ntx");
    EXPECT_EQ(e.evaluate(rec), c.key) << c.expr;
    EXPECT_EQ(e.width(), std::string(c.key).size()) << c.expr;
  }
  // Every one must throw an Error naming the index file passed to compile.
  for (const char* bad : {"KODE+", "NOFIELD", "LOWER(KODE)", "KODE+JUMLAH", "DTOS(KODE)", "SUBSTR(KODE)", "(KODE"}) {
    try {
      KeyExpr::compile(bad, fields, offsets, "x.ntx");
      ADD_FAILURE() << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.file(), "x.ntx");
    }
  }
}

TEST_F(IndexTest, FiltersAndRelationsFollowTheParent) {
  Area& kartu = ledger();
  createTable(dir / "mastbrj.dbf", {{"KODE", 'C', 10, 0}, {"NAMA", 'C', 20, 0}});
  Area& mast = open("mastbrj");
  add(mast, {{"KODE", "A100"}, {"NAMA", "Sabun"}});
  add(mast, {{"KODE", "B200"}, {"NAMA", "Sikat"}});
  mast.createIndex(dir / "mastbrj1.ntx", "KODE");

  // Each move of kartu now seeks its KODE in mast's index; a code mast lacks, such as C300, leaves
  // mast at eof.
  kartu.setRelation(mast, "KODE");
  kartu.goTop();
  EXPECT_EQ(mast.str("NAMA").substr(0, 5), "Sabun");
  kartu.seek("B200");
  EXPECT_EQ(mast.str("NAMA").substr(0, 5), "Sikat");
  kartu.seek("C300");
  EXPECT_TRUE(mast.eof());
  kartu.seek("ZZZ");
  EXPECT_TRUE(mast.eof());

  kartu.setFilter([](Area& a) { return a.str("GUDANG") == "G01 "; });
  EXPECT_EQ(walk(kartu), "5413");
  EXPECT_EQ(walk(kartu, true), "3145");
  // The only match, record 2, is in G02 and hidden by the filter.
  EXPECT_FALSE(kartu.seek("A100      G02"));
  kartu.clearFilter();
  kartu.clearRelations();
  EXPECT_TRUE(kartu.seek("A100      G02"));
  session.close("mastbrj");
  kartu.goTop();  // no relation left to a closed area
}

TEST_F(IndexTest, ReindexRebuildsFromTheTable) {
  ledger();
  session.closeAll();
  {
    Area& a = open("kstock");  // written without its indexes
    a.go(1);
    // Without the indexes attached, this change leaves both NTX files holding record 1 under its
    // old B200 key.
    a.replace("KODE", "0000");
    session.closeAll();
  }
  Area& a = open("kstock", true);
  a.attachIndex("kstock1");
  a.attachIndex("kstock2");
  // The rebuild puts 0000 first and drops the stale B200/G01 entry, giving 1, 5, 4, 2, 6, 3.
  a.reindex();
  EXPECT_TRUE(a.seek("0000"));
  EXPECT_EQ(a.recno(), 1u);
  EXPECT_EQ(walk(a), "154263");
}

// A build reads the table in blocks of many records: a table spanning
// several blocks, with a partial last one, is indexed whole and in order.
TEST_F(IndexTest, BuildCoversATableOfManyReadBlocks) {
  createTable(dir / "wide.dbf", {{"KODE", 'C', 8, 0}, {"LAP", 'C', 2000, 0}});
  Area& a = open("wide");
  constexpr uint32_t kRows = 700;  // about five blocks of these wide records
  for (uint32_t i = 0; i < kRows; ++i) {
    char kode[16];
    // 389 shares no factor with 700, so the codes cover 0 to 699 once each, scrambled: i = 1 gives
    // K00389, i = 2 gives K00078.
    std::snprintf(kode, sizeof kode, "K%05u", (i * 389) % kRows);
    add(a, {{"KODE", kode}, {"LAP", "x"}});
  }
  a.createIndex(dir / "wide1.ntx", "KODE");
  auto ntx = NtxFile::open(dir / "wide1.ntx");
  const auto entries = ntx->all();
  ASSERT_EQ(entries.size(), kRows);
  for (uint32_t i = 0; i < kRows; ++i) {
    char kode[16];
    // Cutting to 8 characters matches the field width, so entry i must hold the padded code
    // numbered i.
    std::snprintf(kode, sizeof kode, "K%05u   ", i);
    EXPECT_EQ(entries[i].key, std::string(kode, 8));
    a.go(entries[i].recno);
    EXPECT_EQ(a.str("KODE"), entries[i].key);
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
