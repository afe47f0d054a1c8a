// The real bjadi-admin regenerate killed at each of its writes and renames in
// turn (strace turns the n-th call into a SIGKILL): the balance tables are
// the old ones or the new ones with indexes that match them, a second run
// finishes the job, and no scratch file is left behind.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "regeneration_fixture.h"
#include "store/run_command.h"
#include "store/stock/ledger_figures.h"

namespace bjadi::test {
namespace {

namespace fs = std::filesystem;
using bjadi::testing::quoted;
using bjadi::testing::runCommand;

std::string admin(const std::string& args) { return bjadi::testing::buildProgram("bjadi-admin") + " " + args; }

// The tool under strace, which the leak check at exit cannot run beside.
std::string traced(const std::string& straceArgs, const fs::path& root) {
  return "ASAN_OPTIONS=detect_leaks=0 strace -f -qq " + straceArgs + " " + admin("regenerate " + quoted(root));
}

// The rerun, as the tool runs it, in this process.
void regenerateEverything(const fs::path& root) {
  store::db().closeAll();
  for (const fs::path& period : store::periodDirectories(root)) {
    maintenance::RegenerationRequest request{root, period, store::tableBranches(), {}, true};
    ASSERT_TRUE(maintenance::regenerateStock(request).done);
  }
}

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The live records of a balance table ("KODE GUDANG JUMLAH"), after a look
// that every index holds each of them once. The open finishes a replacement
// a killed run had committed, as any opener's does.
std::multiset<std::string> balances(const fs::path& period, const std::string& table) {
  dbf::Session s;
  s.setDeletedFilter(true);
  s.use(store::fileInDir(period, table, ".dbf").string(), false, "B");
  dbf::Area& a = s.current();
  for (const auto& ix : store::findTable(table)->indexes) a.attachIndex(store::fileInDir(period, ix.file, ".ntx").string());
  std::multiset<std::string> out;
  std::vector<uint32_t> live;
  a.setOrder(0);
  for (a.goTop(); !a.eof(); a.skip(1)) {
    out.insert(rtrim(a.str("KODE")) + " " + rtrim(a.str("GUDANG")) + " " + std::to_string(a.num("JUMLAH")));
    live.push_back(a.recno());
  }
  for (int order = 1; order <= a.indexCount(); ++order) {
    a.setOrder(order);
    std::vector<uint32_t> indexed;
    for (a.goTop(); !a.eof(); a.skip(1)) indexed.push_back(a.recno());
    std::sort(indexed.begin(), indexed.end());
    EXPECT_EQ(indexed, live) << table << " index " << order;
  }
  return out;
}

std::map<std::string, double> itemTotals(const fs::path& root) {
  dbf::Session s;
  s.use(store::fileInDir(root, "MASTBRJ", ".dbf").string(), false, "M");
  std::map<std::string, double> totals;
  for (s.current().goTop(); !s.current().eof(); s.current().skip(1))
    totals[rtrim(s.current().str("KODE"))] = s.current().num("JUMLAH");
  return totals;
}

std::vector<std::string> scratchFiles(const fs::path& root) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (name.find(".pack") != std::string::npos || name.find(".rg$") != std::string::npos) found.push_back(name);
  }
  return found;
}

// How often a whole run makes each of these calls.
std::map<std::string, int> callCounts(const fs::path& root, const std::vector<std::string>& calls) {
  const fs::path trace = root.parent_path() / (root.filename().string() + ".trace");
  std::string names;
  for (const auto& c : calls) names += (names.empty() ? "" : ",") + c;
  const auto run = runCommand(traced("-o " + quoted(trace) + " -e trace=" + names, root));
  EXPECT_EQ(run.exitCode, 0) << run.output;
  std::map<std::string, int> counts;
  std::ifstream in(trace);
  for (std::string line; std::getline(in, line);)
    for (const auto& c : calls)
      if (line.find(" " + c + "(") != std::string::npos || line.rfind(c + "(", 0) == 0) ++counts[c];
  fs::remove(trace);
  return counts;
}

TEST(RegenerationKill, KilledAtEachWriteAndRenameLeavesOldOrNewFilesAndARerunFinishes) {
  StockData data;
  const std::string branchStock = store::familyFile(store::Family::Stock, 'J');
  const std::string branchLedger = store::familyFile(store::Family::Ledger, 'J');
  data.createPeriodTable(branchStock);
  data.createPeriodTable(branchLedger);
  for (const char* item : {"A100", "B200", "C300", "D400"}) data.addItem(item, 999);
  appendRows(data.period(), "KSTOCK",
             {ledgerRow("SALDO", "A100", "G01", 90, 0), ledgerRow("SALDO", "B200", "G01", 40, 0),
              ledgerRow("SALDO", "C300", "G02", 5, 0)});
  appendRows(data.period(), branchLedger, {ledgerRow("SALDO", "D400", "GJ01", 8, 0)});
  data.addBalance("G01", "A100", 95);  // wrong
  data.addBalance("G02", "C300", 5);
  data.addBalance("G02", "C300", 1);  // a second record; B200 and D400 have none
  // What a run before the copies could leave.
  std::ofstream(data.period() / "STOCK2.rg$") << "half an index";

  const fs::path original = data.root().string() + ".orig";
  fs::copy(data.root(), original, fs::copy_options::recursive);
  auto restore = [&] {
    fs::remove_all(data.root());
    fs::copy(original, data.root(), fs::copy_options::recursive);
  };
  const auto oldStock = balances(data.period(), "STOCK"), oldBranch = balances(data.period(), branchStock);
  // Every call that changes a file or a name (the program's own output aside).
  const std::vector<std::string> calls = {"pwrite64",  "pwritev", "copy_file_range", "sendfile", "ftruncate",
                                          "rename",    "renameat", "renameat2",       "unlink",   "unlinkat"};
  const auto counts = callCounts(data.root(), calls);
  const auto newStock = balances(data.period(), "STOCK"), newBranch = balances(data.period(), branchStock);
  const auto newTotals = itemTotals(data.root());
  ASSERT_NE(oldStock, newStock);
  ASSERT_NE(oldBranch, newBranch);
  const auto whole = runCommand(admin("check " + quoted(data.root())));
  EXPECT_EQ(whole.exitCode, 0) << whole.output;

  int rounds = 0;
  for (const auto& [call, count] : counts) {
    for (int n = 1; n <= count; ++n, ++rounds) {
      SCOPED_TRACE(call + " #" + std::to_string(n));
      restore();
      const auto killed = runCommand(traced("-o /dev/null -e trace=" + call + " -e inject=" + call +
                                                ":signal=KILL:when=" + std::to_string(n),
                                            data.root()));
      EXPECT_NE(killed.exitCode, 0) << killed.output;
      const auto stock = balances(data.period(), "STOCK"), branch = balances(data.period(), branchStock);
      EXPECT_TRUE(stock == oldStock || stock == newStock);
      EXPECT_TRUE(branch == oldBranch || branch == newBranch);
      regenerateEverything(data.root());
      EXPECT_EQ(balances(data.period(), "STOCK"), newStock);
      EXPECT_EQ(balances(data.period(), branchStock), newBranch);
      EXPECT_EQ(itemTotals(data.root()), newTotals);
      EXPECT_EQ(scratchFiles(data.root()), std::vector<std::string>{});
    }
  }
  std::printf("%d kill points:", rounds);
  for (const auto& [call, count] : counts) std::printf(" %s %d", call.c_str(), count);
  std::printf("\n");
  fs::remove_all(original);
}

}  // namespace
}  // namespace bjadi::test
