// Damaged tables and indexes that do not fit their table: always a dbf::Error
// naming the file, never a crash or a wrong answer.
#include "dbf_fixture.h"
#include "platform/dbf/dbf_header.h"

namespace bjadi::dbf::test {
namespace {

class BadFileTest : public DataDir {
 protected:
  // A table of three records, closed again.
  void makeTable(const std::string& name) {
    createTable(dir / (name + ".dbf"), ledgerFields());
    Area& a = open(name);
    for (const char* k : {"A", "B", "C"}) add(a, {{"KODE", k}});
    session.closeAll();
  }
  template <class F>
  void expectErrorNaming(const std::string& fileName, F&& action, const std::string& mention = {}) {
    try {
      action();
      ADD_FAILURE() << "no error for " << fileName;
    } catch (const Error& e) {
      EXPECT_EQ(e.file().filename(), fileName) << e.what();
      EXPECT_NE(std::string(e.what()).find(fileName), std::string::npos) << e.what();
      if (!mention.empty()) {
        EXPECT_NE(std::string(e.what()).find(mention), std::string::npos) << e.what();
      }
    }
  }
};

TEST_F(BadFileTest, DamagedTablesAreRefusedWithTheirName) {
  struct Case {
    const char* name;
    void (*damage)(std::vector<uint8_t>&);
  } cases[] = {
      {"truncated", [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }},
      {"count_too_big", [](std::vector<uint8_t>& b) { b[4] = 9; }},
      {"count_too_small", [](std::vector<uint8_t>& b) { b[4] = 0; }},
      {"record_length", [](std::vector<uint8_t>& b) { b[10] += 1; }},
      {"no_terminator", [](std::vector<uint8_t>& b) { b[32 + 5 * 32] = 'X'; }},
      {"bad_type", [](std::vector<uint8_t>& b) { b[32 + 11] = 'X'; }},
      {"bad_date_width", [](std::vector<uint8_t>& b) { b[32 + 2 * 32 + 16] = 9; }},
      {"header_length", [](std::vector<uint8_t>& b) { b[8] = 40, b[9] = 0; }},
      {"version", [](std::vector<uint8_t>& b) { b[0] = 0x30; }},
      {"empty_name", [](std::vector<uint8_t>& b) { b[32] = 0; }},
      {"tiny", [](std::vector<uint8_t>& b) { b.resize(20); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeTable(c.name);
    auto path = dir / (std::string(c.name) + ".dbf");
    auto bytes = bytesOf(path);
    c.damage(bytes);
    writeBytes(path, bytes);
    expectErrorNaming(std::string(c.name) + ".dbf", [&] { session.use(c.name, false); });
    EXPECT_FALSE(session.hasCurrent());
  }
}

TEST_F(BadFileTest, HeaderParserSurvivesEveryPrefixAndByteFlip) {
  makeTable("t");
  auto good = bytesOf(dir / "t.dbf");
  for (size_t n = 0; n < good.size(); ++n) {
    std::span<const uint8_t> prefix(good.data(), n);
    try {
      parseTableHeader(prefix, n, "t.dbf");
    } catch (const Error&) {
    }
  }
  for (size_t i = 0; i < 32 + 5 * 32 + 1; ++i) {
    auto b = good;
    b[i] ^= 0xFF;
    try {
      parseTableHeader(b, b.size(), "t.dbf");
    } catch (const Error&) {
    }
  }
}

TEST_F(BadFileTest, MissingMemoFileIsNamed) {
  createTable(dir / "m.dbf", {{"TEXT", 'M', 10, 0}});
  std::filesystem::remove(dir / "m.dbt");
  expectErrorNaming("m.dbt", [&] { session.use("m", false); });
}

TEST_F(BadFileTest, IndexesThatDoNotFitTheTableAreRefusedWithARebuildHint) {
  makeTable("t");
  {
    Area& a = open("t");
    a.createIndex(dir / "byKode.ntx", "KODE");
    a.createIndex(dir / "byGudang.ntx", "GUDANG+KODE");
    session.closeAll();
  }
  // The same index on a table whose KODE is narrower.
  createTable(dir / "narrow.dbf", {{"KODE", 'C', 8, 0}, {"GUDANG", 'C', 4, 0}});
  open("narrow");
  expectErrorNaming("byKode.ntx", [&] { session.current().attachIndex("BYKODE"); }, "bjadi-admin reindex");
  // Its expression names a field the table lacks.
  createTable(dir / "other.dbf", {{"NAMA", 'C', 10, 0}});
  open("other");
  expectErrorNaming("byGudang.ntx", [&] { session.current().attachIndex("bygudang.NTX"); }, "tidak mempunyai ruas GUDANG");
  expectErrorNaming("nothere.ntx", [&] { session.current().attachIndex("nothere"); });
}

TEST_F(BadFileTest, StaleIndexEntriesRaiseInsteadOfAnsweringWrongly) {
  makeTable("t");
  {
    Area& a = open("t");
    a.createIndex(dir / "t1.ntx", "KODE");
    session.closeAll();
  }
  // A write made without the index attached leaves the index stale.
  {
    Area& a = open("t");
    a.go(2);
    a.replace("KODE", "Z");
    session.closeAll();
  }
  Area& a = open("t");
  a.attachIndex("t1");
  a.goTop();
  EXPECT_EQ(a.str("KODE")[0], 'A');
  expectErrorNaming("t1.ntx", [&] { a.seek("B"); }, "bjadi-admin reindex");
  session.closeAll();

  // Records dropped without the index attached: its entries point past the end.
  {
    Area& x = open("t", true);
    x.zap();
    session.closeAll();
  }
  Area& b = open("t");
  expectErrorNaming("t1.ntx", [&] { b.attachIndex("t1"); }, "bjadi-admin reindex");
}

// A file cut short behind an open area's back (by a foreign program, or an
// index rebuilt elsewhere, which truncates it first): reads that meet the
// vanished bytes raise the usual error instead of killing the process.
TEST_F(BadFileTest, FilesCutShortUnderAnOpenAreaRaiseInsteadOfCrashing) {
  createTable(dir / "t.dbf", ledgerFields());
  Area& a = open("t");
  for (int i = 0; i < 600; ++i) add(a, {{"KODE", "K" + std::to_string(1000 + i)}});
  a.createIndex(dir / "t1.ntx", "KODE");
  for (a.goTop(); !a.eof(); a.skip()) {
  }
  std::filesystem::resize_file(dir / "t.dbf", 200);
  expectErrorNaming("t.dbf", [&] { a.go(590); }, "terpotong");
  std::filesystem::resize_file(dir / "t1.ntx", 0);
  expectErrorNaming("t1.ntx", [&] { a.seek("K1500"); });
}

}  // namespace
}  // namespace bjadi::dbf::test
