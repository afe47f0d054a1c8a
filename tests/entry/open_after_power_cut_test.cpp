// A power cut can leave a table the save log names shorter than its record
// count says. The entry screens finish the log before they open their
// tables, so the table is mended and its saves made again instead of the
// screen refusing to open.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "entry/entry_tables.h"
#include "platform/dbf/dbf.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_log.h"
#include "store/table_files.h"

namespace bjadi::test {
namespace {

namespace fs = std::filesystem;

// What the next start sees after a reboot: the log's head names another boot.
void logBegunInAnotherBoot(const fs::path& root) {
  const fs::path journal = store::saveJournalPath(root);
  const std::string head = store::saveLogHead(store::currentBoot());
  const std::string other = store::saveLogHead(std::string(store::currentBoot().size(), '0'));
  const int fd = ::open(journal.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string seen(head.size(), '\0');
  ASSERT_EQ(pread(fd, seen.data(), seen.size(), 0), ssize_t(seen.size()));
  ASSERT_EQ(seen, head);
  ASSERT_EQ(pwrite(fd, other.data(), other.size(), 0), ssize_t(other.size()));
  ::close(fd);
}

TEST(OpenAfterPowerCut, TheDocumentTablesOpenWithTheCutTableMended) {
  if (store::currentBoot().empty()) GTEST_SKIP() << "no boot id: every save checkpoints";
  StockData data;
  data.addItem("A100", 0);
  data.openWorkAreas();
  ASSERT_TRUE(store::saveMovement(transfer("T1", {inLine("A100", 5)}, false)));
  ASSERT_TRUE(store::saveMovement(transfer("T2", {inLine("A100", 3)}, false)));
  data.closeWorkAreas();

  // The ledger's last record never reached the disk; its count did.
  const fs::path ledger = store::fileInDir(data.period(), "KSTOCK", ".dbf");
  fs::resize_file(ledger, fs::file_size(ledger) - 40);
  logBegunInAnotherBoot(data.root());

  ASSERT_TRUE(entry::openDocumentTables(' '));
  entry::closeTables();
  EXPECT_EQ(data.balance("G01", "A100"), 8.0);
  EXPECT_EQ(data.ledger("MTSGD", "T2").size(), 1u);
  EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{});
  EXPECT_FALSE(store::saveJournalPending(data.root()));
}

}  // namespace
}  // namespace bjadi::test
