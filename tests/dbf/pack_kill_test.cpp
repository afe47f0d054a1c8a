// A pack or a zap killed (SIGKILL) at random moments: the next open finds the
// table either as it was or packed (emptied), never in between, with indexes
// that match it, and the next exclusive open leaves no file of it behind.
#include <signal.h>

#include <chrono>
#include <map>
#include <random>

#include "dbf_fixture.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {
namespace {

constexpr int kRecords = 2000;
constexpr uint32_t kLive = kRecords - (kRecords + 2) / 3;  // every third is deleted

class PackKillTest : public DataDir {
 protected:
  // A table of kRecords rows, every third deleted, with two indexes.
  void makeTable() {
    createTable(dir / "LEDGER.dbf", ledgerFields());
    Area& a = open("LEDGER", true);
    for (int i = 0; i < kRecords; ++i) {
      ASSERT_TRUE(a.append());
      a.replace("KODE", "K" + std::to_string(i % 97));
      a.replace("GUDANG", "G" + std::to_string(i % 5));
      a.replace("JUMLAH", double(i));
      if (i % 3 == 0) a.markDeleted();
    }
    a.createIndex(dir / "LEDGER1.ntx", "KODE+GUDANG");
    a.createIndex(dir / "LEDGER2.ntx", "STR(JUMLAH,12,2)");
    session.closeAll();
  }

  // Live JUMLAH values and deleted count, and whether each index holds
  // exactly the table's records under their keys; `after` is the record
  // count once the operation is done.
  void expectWhole(int round, uint32_t after) {
    Area& a = open("LEDGER");
    a.attachIndex("LEDGER1");
    a.attachIndex("LEDGER2");
    const uint32_t n = a.recCount();
    ASSERT_TRUE(n == kRecords || n == after) << "round " << round << ": " << n << " records";
    std::map<double, int> live;
    for (uint32_t r = 1; r <= n; ++r) {
      a.go(r);
      if (!a.deleted()) ++live[a.num("JUMLAH")];
    }
    ASSERT_EQ(live.size(), size_t(n == kRecords ? kLive : after)) << "round " << round;
    for (const auto& [v, times] : live) ASSERT_EQ(times, 1) << "round " << round << ": " << v << " twice";
    for (int order = 1; order <= 2; ++order) {
      a.setOrder(order);
      auto ntx = NtxFile::open(a.indexPath(order));
      EXPECT_TRUE(ntx->verify().empty()) << "round " << round;
      EXPECT_EQ(ntx->all().size(), n) << "round " << round << " index " << order;
    }
    uint32_t walked = 0;
    a.setOrder(1);
    for (a.goTop(); !a.eof(); a.skip()) ++walked;
    EXPECT_EQ(walked, live.size()) << "round " << round;
    session.closeAll();
  }
};

struct Rewrite {
  const char* name;
  void (*run)(Area&);
  uint32_t after;
};

class PackKillCases : public PackKillTest, public ::testing::WithParamInterface<Rewrite> {};

TEST_P(PackKillCases, KilledRewriteLeavesTheTableWholeEitherWay) {
  const Rewrite op = GetParam();
  makeTable();
  const std::filesystem::path original = dir / "original";
  std::filesystem::create_directory(original);
  for (const char* f : {"LEDGER.dbf", "LEDGER1.ntx", "LEDGER2.ntx"}) std::filesystem::copy_file(dir / f, original / f);
  auto restore = [&] {
    for (const char* f : {"LEDGER.dbf", "LEDGER1.ntx", "LEDGER2.ntx"})
      std::filesystem::copy_file(original / f, dir / f, std::filesystem::copy_options::overwrite_existing);
  };
  auto pack = [op](Session& s) {
    s.use("LEDGER", true);
    s.current().attachIndex("LEDGER1");
    s.current().attachIndex("LEDGER2");
    op.run(s.current());
    return 0;
  };
  // Kills land anywhere in a whole pack's time, and a little after it.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(inChild(pack), 0);
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  std::mt19937 random(7);
  int committed = 0;
  constexpr int kRounds = 30;
  for (int round = 0; round < kRounds; ++round) {
    restore();
    const pid_t pid = startChild(pack);
    usleep(useconds_t(random() % (whole.count() * 6 / 5 + 1)));
    kill(pid, SIGKILL);
    finishChild(pid);
    expectWhole(round, op.after);
    committed += open("LEDGER", true).recCount() < kRecords;
    session.closeAll();
    for (const auto& e : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(e.path().string().find(".pack"), std::string::npos) << "left over: " << e.path();
  }
  std::printf("%d of %d %ss had replaced the table when killed\n", committed, kRounds, op.name);
}

INSTANTIATE_TEST_SUITE_P(PackAndZap, PackKillCases,
                         ::testing::Values(Rewrite{"pack", [](Area& a) { a.pack(); }, kLive},
                                           Rewrite{"zap", [](Area& a) { a.zap(); }, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bjadi::dbf::test
