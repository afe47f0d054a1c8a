// A record appended by an area enters its indexes once, with its final keys,
// and reaches the file in one piece: the area itself finds it at once,
// another reader sees it blank until the append ends, and whatever ends the
// append (a move, an unlock, closing) leaves the record whole and every index
// equal to the table.
#include <algorithm>
#include <functional>
#include <tuple>

#include "dbf_fixture.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {
namespace {

class AppendIndexTest : public DataDir {
 protected:
  // Two rows, indexed on KODE+GUDANG and GUDANG+KODE.
  Area& ledger(Session& s) {
    createTable(dir / "kstock.dbf", ledgerFields());
    EXPECT_EQ(s.use("kstock", false), Session::OpenStatus::Opened);
    Area& a = s.current();
    a.createIndex(dir / "kstock1.ntx", "KODE+GUDANG");
    a.createIndex(dir / "kstock2.ntx", "GUDANG+KODE");
    a.setOrder(1);
    add(a, {{"KODE", "B200"}, {"GUDANG", "G01"}});
    add(a, {{"KODE", "A100"}, {"GUDANG", "G02"}});
    return a;
  }
  // Appends record 3 and writes its key fields, leaving it locked.
  static void appendThird(Area& a) {
    ASSERT_TRUE(a.append());
    a.replace("KODE", "C300");
    a.replace("GUDANG", "G03");
    a.replace("JUMLAH", 7.0);
  }
  static std::vector<NtxEntry> entriesOf(const std::filesystem::path& ntx, uint32_t recno) {
    auto all = NtxFile::open(ntx)->all();
    std::erase_if(all, [&](const NtxEntry& e) { return e.recno != recno; });
    return all;
  }
  // Record 3 as another reader of the file sees it: its KODE and deleted mark.
  std::pair<std::string, bool> thirdOnDisk() {
    Session other;
    other.setStartDirectory(dir);
    EXPECT_EQ(other.use("kstock", false), Session::OpenStatus::Opened);
    Area& b = other.current();
    b.go(3);
    return {b.str("KODE"), b.deleted()};
  }
  // Both index files hold exactly the table's three records under their keys.
  void expectCompleteIndexes() {
    auto sorted = [](std::vector<NtxEntry> v) {
      std::sort(v.begin(), v.end(), [](const NtxEntry& x, const NtxEntry& y) {
        return std::tie(x.key, x.recno) < std::tie(y.key, y.recno);
      });
      return v;
    };
    std::vector<NtxEntry> byKode = sorted({{"B200      G01 ", 1}, {"A100      G02 ", 2}, {"C300      G03 ", 3}});
    std::vector<NtxEntry> byGudang = sorted({{"G01 B200      ", 1}, {"G02 A100      ", 2}, {"G03 C300      ", 3}});
    for (auto [name, expected] : {std::pair{"kstock1.ntx", &byKode}, {"kstock2.ntx", &byGudang}}) {
      auto ntx = NtxFile::open(dir / name);
      EXPECT_TRUE(ntx->verify().empty()) << name;
      EXPECT_EQ(ntx->all(), *expected) << name;
    }
  }
};

TEST_F(AppendIndexTest, SeekFindsTheNewRecordByItsFinalKeyWithoutUnlocking) {
  Area& a = ledger(session);
  appendThird(a);
  // Nothing was put into the indexes under the blank key meanwhile.
  EXPECT_TRUE(entriesOf(dir / "kstock1.ntx", 3).empty());
  EXPECT_TRUE(entriesOf(dir / "kstock2.ntx", 3).empty());

  EXPECT_TRUE(a.seek("C300      G03"));
  EXPECT_EQ(a.recno(), 3u);
  EXPECT_EQ(a.num("JUMLAH"), 7.0);
  expectCompleteIndexes();
  EXPECT_FALSE(a.seek(std::string(14, ' ')));

  // Once indexed, later writes to it move its entries as for any record.
  a.go(3);
  a.replace("KODE", "A000");
  a.setOrder(2);
  EXPECT_TRUE(a.seek("G03 A000"));
  EXPECT_EQ(a.recno(), 3u);
  a.setOrder(1);
  std::string order;
  for (a.goTop(); !a.eof(); a.skip()) order += std::to_string(a.recno());
  EXPECT_EQ(order, "321");
}

TEST_F(AppendIndexTest, EachWayOfEndingTheAppendIndexesItOnce) {
  // A deleted pending record is indexed all the same (deleted records stay
  // in the index); a second append indexes the first before starting.
  const std::vector<std::pair<const char*, std::function<void(Area&)>>> cases = {
      {"unlock", [](Area& a) { a.unlock(); }},
      {"goTop", [](Area& a) { a.goTop(); }},
      {"skip", [](Area& a) { a.skip(-1); }},
      {"setOrder", [](Area& a) { a.setOrder(2); }},
      {"lockRecord", [](Area& a) { EXPECT_TRUE(a.lockRecord()); }},
      {"lockFile", [](Area& a) { EXPECT_TRUE(a.lockFile()); }},
      {"flush", [](Area& a) { a.flush(); }},
      {"delete, then unlock",
       [](Area& a) {
         a.markDeleted();
         a.unlock();
       }},
      {"next append", [](Area& a) { ASSERT_TRUE(a.append()); }},
  };
  for (const auto& [name, end] : cases) {
    SCOPED_TRACE(name);
    Area& a = ledger(session);
    appendThird(a);
    EXPECT_EQ(thirdOnDisk(), std::pair(std::string(10, ' '), false));
    end(a);
    EXPECT_EQ(thirdOnDisk(), std::pair(std::string("C300      "), name == std::string("delete, then unlock")));
    for (auto [ntx, key] : {std::pair{"kstock1.ntx", "C300      G03 "}, {"kstock2.ntx", "G03 C300      "}}) {
      EXPECT_TRUE(NtxFile::open(dir / ntx)->verify().empty()) << ntx;
      EXPECT_EQ(entriesOf(dir / ntx, 3), std::vector<NtxEntry>({{key, 3}})) << ntx;
    }
    session.closeAll();
    for (const char* f : {"kstock.dbf", "kstock1.ntx", "kstock2.ntx"}) std::filesystem::remove(dir / f);
  }
}

TEST_F(AppendIndexTest, ClosingRightAfterTheWritesLeavesCompleteIndexes) {
  const std::vector<std::pair<const char*, std::function<void(Session&)>>> cases = {
      {"close", [](Session& s) { s.close("kstock"); }},
      {"closeAll", [](Session& s) { s.closeAll(); }},
      {"session ends", [](Session&) {}},
  };
  for (const auto& [name, close] : cases) {
    SCOPED_TRACE(name);
    {
      Session s;
      s.setStartDirectory(dir);
      appendThird(ledger(s));
      close(s);
    }
    EXPECT_EQ(thirdOnDisk().first, "C300      ");
    expectCompleteIndexes();
    for (const char* f : {"kstock.dbf", "kstock1.ntx", "kstock2.ntx"}) std::filesystem::remove(dir / f);
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
