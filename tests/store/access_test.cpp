/*
 * Tests the table-opening layer on real DBF files in a scratch directory: BUKAFILE's first-byte
 * restore, aliases and explicit directory, and its retry loop when another session holds the file.
 * It also covers PROTEC's byte writes and record locking through APP_REC and LOCK_REC. SetUp
 * points the process-wide store at the scratch directory with an empty search path. It installs a
 * ScriptedUi, so the retry loop's screen saves, messages and key waits are recorded rather than
 * shown. Contention comes from a second dbf::Session in the same process or, for record locks,
 * from a forked child.
 */
#include "store/access.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "store/open_wait_ui.h"
#include "store/scratch_dir.h"
#include "store/table_files.h"
#include "support/processes.h"

using namespace bjadi;
using namespace bjadi::store;
namespace fs = std::filesystem;

namespace {

// Records what the open loop shows and answers waits from a script.
struct ScriptedUi : OpenWaitUi {
  // One answer is consumed per waitKey call. Once the script runs out Esc is returned, so a retry
  // loop under test always ends.
  std::vector<int> keys;  // answers to waitKey, in order; 27 once exhausted
  // Called with the 1-based number of the wait before the answer is chosen, so a test can release
  // a holder at a chosen wait.
  std::function<void(int call)> onWait;
  std::vector<std::string> messages;
  std::vector<double> waits;
  int saves = 0, restores = 0;

  void saveScreen() override { ++saves; }
  void restoreScreen() override { ++restores; }
  void showRetryMessage(const std::string& text) override { messages.push_back(text); }
  int waitKey(double seconds) override {
    waits.push_back(seconds);
    if (onWait) onWait(int(waits.size()));
    // waits.size() has already grown, so call n returns keys[n-1].
    return waits.size() <= keys.size() ? keys[waits.size() - 1] : kKeyEsc;
  }
};

const std::vector<dbf::Field> kItemFields = {{"KODE", 'C', 10, 0}, {"JUMLAH", 'N', 12, 0}};

class StoreAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store is global, so closing everything before and after each test keeps open areas from
    // leaking between tests.
    db().closeAll();
    db().setStartDirectory(dir.path());
    db().setSearchPath({});
    dbf::createTable(dir / "ITEMS.dbf", kItemFields);
    setOpenWaitUi(&ui);
  }
  void TearDown() override {
    db().closeAll();
    // Resetting to nullptr keeps the global from pointing at the destroyed ui.
    setOpenWaitUi(nullptr);
  }

  // Reads the file's first byte directly, outside the dbf layer.
  static unsigned char firstByte(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return static_cast<unsigned char>(in.get());
  }
  static void setFirstByte(const fs::path& p, unsigned char b) {
    std::fstream f(p, std::ios::binary | std::ios::in | std::ios::out);
    f.put(static_cast<char>(b));
  }

  bjadi::testing::ScratchDir dir;
  ScriptedUi ui;
};

TEST_F(StoreAccess, MarkerByteIsRestoredBeforeTheOpen) {
  dbf::createTable(dir / "NOTES.dbf", {{"KODE", 'C', 10, 0}, {"TEKS", 'M', 10, 0}});
  struct Case {
    const char* table;
    unsigned char before, after;
  };
  // Each case writes a first byte and checks what the file holds after BUKAFILE, for a plain table
  // and for one with a memo field. A changed value is replaced, and a value already as expected is
  // left alone.
  for (const Case& c : {Case{"ITEMS", 0x67, 0x03}, Case{"NOTES", 0xE7, 0x83}, Case{"ITEMS", 0x03, 0x03},
                        Case{"NOTES", 0x83, 0x83}}) {
    SCOPED_TRACE(c.table);
    fs::path p = dir / (std::string(c.table) + ".dbf");
    setFirstByte(p, c.before);
    ASSERT_TRUE(BUKAFILE(c.table));
    EXPECT_EQ(firstByte(p), c.after);
    // Closing between cases lets the next case open the same table afresh.
    db().closeAll();
  }
  EXPECT_TRUE(ui.messages.empty());
}

// A missing file does not make PROTEC fail, and a file with another first byte is left as it was.
// Names match the file whatever their letter case.
TEST_F(StoreAccess, ProtecLeavesOtherBytesAndSkipsMissingFiles) {
  fs::path other = dir / "OTHER.dbf";
  std::ofstream(other, std::ios::binary) << "\x30rest";
  EXPECT_TRUE(PROTEC(false, {"OTHER.dbf", "MISSING.dbf"}));
  EXPECT_EQ(firstByte(other), 0x30);
  EXPECT_TRUE(PROTEC(true, {"ITEMS.dbf"}));
  EXPECT_EQ(firstByte(dir / "ITEMS.dbf"), 0x67);
  EXPECT_TRUE(PROTEC(false, {"items.DBF"}));
  EXPECT_EQ(firstByte(dir / "ITEMS.dbf"), 0x03);
}

TEST_F(StoreAccess, ExclusiveHolderMakesASharedOpenRetryUntilEsc) {
  dbf::Session other;
  // The other session opens exclusively, so the shared BUKAFILE cannot get in.
  ASSERT_EQ(other.use((dir / "ITEMS.dbf").string(), true, "HELD"), dbf::Session::OpenStatus::Opened);
  ui.keys = {0, 'x', kKeyEsc};  // a timed-out wait, any key, then Esc
  // The 5 is the number of seconds handed to each waitKey, as ui.waits shows.
  EXPECT_FALSE(BUKAFILE("Items", false, 5));
  // The message is shown once, not on every retry, and the screen is saved and restored once
  // around the whole loop.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0], "Mencoba membuka file : Items tekan [Esc]=batal....");
  EXPECT_EQ(ui.waits, (std::vector<double>{5, 5, 5}));
  EXPECT_EQ(ui.saves, 1);
  EXPECT_EQ(ui.restores, 1);
  // After Esc no area is left current.
  EXPECT_FALSE(db().hasCurrent());
}

TEST_F(StoreAccess, OpenSucceedsOnceTheHolderLetsGo) {
  auto other = std::make_unique<dbf::Session>();
  // Here the holder opens shared, which still blocks an exclusive BUKAFILE.
  ASSERT_EQ(other->use((dir / "ITEMS.dbf").string(), false, "HELD"), dbf::Session::OpenStatus::Opened);
  ui.keys = {0, 0};
  ui.onWait = [&](int call) {
    // Dropping the holder during the second wait lets the next attempt succeed, so exactly two
    // waits are recorded.
    if (call == 2) other.reset();
  };
  EXPECT_TRUE(BUKAFILE("ITEMS", true, 5));
  EXPECT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.waits.size(), 2u);
  EXPECT_TRUE(db().current().exclusive());
  // The screen is restored once on the success path too.
  EXPECT_EQ(ui.restores, 1);
}

TEST_F(StoreAccess, AliasDefaultsToTheNameAndDirectoryBypassesTheSearchPath) {
  ASSERT_TRUE(BUKAFILE("ITEMS"));
  EXPECT_NE(db().find("ITEMS"), nullptr);
  // Opening under the alias "Stock" makes that area current. The line after shows that find
  // matches aliases in any case.
  ASSERT_TRUE(BUKAFILE("items", false, 5, "Stock"));
  EXPECT_EQ(&db().current(), db().find("Stock"));
  EXPECT_EQ(&db().current(), db().find("stock"));  // aliases ignore letter case

  fs::create_directories(dir / "sub");
  dbf::createTable(dir / "sub" / "ONLYHERE.dbf", kItemFields);
  // With an empty search path, a table that lives only in a subdirectory is not found unless its
  // directory is passed.
  EXPECT_THROW(BUKAFILE("ONLYHERE"), dbf::Error);
  ASSERT_TRUE(BUKAFILE("ONLYHERE", false, 5, "", (dir / "sub").string()));
  EXPECT_EQ(&db().current(), db().find("ONLYHERE"));
  EXPECT_TRUE(fs::equivalent(db().current().path(), dir / "sub" / "ONLYHERE.dbf"));
}

TEST_F(StoreAccess, MissingTableIsAnErrorNamingTheFile) {
  try {
    BUKAFILE("NOSUCH");
    FAIL() << "no error";
  } catch (const dbf::Error& e) {
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos) << e.what();
  }
  EXPECT_TRUE(ui.messages.empty());
  // The screen is restored even though the open threw, and a missing file shows no retry message.
  EXPECT_EQ(ui.restores, 1);
}

// APP_REC appends a blank record, makes it current and keeps it locked. The second session cannot
// lock record 2, but it can lock record 1 once that is unlocked and reads the value written there.
TEST_F(StoreAccess, AppRecGivesABlankCurrentLockedRecord) {
  ASSERT_TRUE(BUKAFILE("ITEMS"));
  ASSERT_TRUE(APP_REC());
  auto& a = db().current();
  a.replace("KODE", "A001");
  a.replace("JUMLAH", 5);
  // Releases record 1 so the other session can lock it later.
  a.unlock();
  ASSERT_TRUE(APP_REC());
  EXPECT_EQ(a.recno(), 2u);
  EXPECT_EQ(a.recCount(), 2u);
  EXPECT_EQ(a.str("KODE"), std::string(10, ' '));
  EXPECT_EQ(a.num("JUMLAH"), 0);

  dbf::Session other;
  ASSERT_EQ(other.use((dir / "ITEMS.dbf").string(), false, "O"), dbf::Session::OpenStatus::Opened);
  other.current().go(2);
  EXPECT_FALSE(other.current().lockRecord());
  other.current().go(1);
  EXPECT_TRUE(other.current().lockRecord());
  EXPECT_EQ(other.current().str("KODE"), "A001      ");
}

// The child locks record 1, tells the parent, waits a moment, announces the
// release and releases; once LOCK_REC returns the announcement must be there.
TEST_F(StoreAccess, LockRecWaitsForAnotherProcess) {
  ASSERT_TRUE(BUKAFILE("ITEMS"));
  ASSERT_TRUE(APP_REC());
  // The parent must drop its own APP_REC lock, or the child could not lock record 1.
  db().current().unlock();
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  const pid_t pid = bjadi::testing::startProcess([&] {
    close(toParent[0]);
    dbf::Session s;
    s.use((dir / "ITEMS.dbf").string(), false, "CHILD");
    s.current().go(1);
    if (!s.current().lockRecord()) return 2;
    [[maybe_unused]] auto n = write(toParent[1], "L", 1);
    usleep(300 * 1000);
    n = write(toParent[1], "U", 1);  // announced before the release
    s.current().unlock();
    return 0;
  });
  ASSERT_GE(pid, 0);
  // Closing the parent's write end makes a read return end-of-file, not hang, if the child ends
  // without writing.
  close(toParent[1]);
  char c = 0;
  // Blocks until the child holds the lock, so LOCK_REC is sure to meet it.
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, 'L');
  db().current().go(1);
  EXPECT_TRUE(LOCK_REC());
  // A non-blocking read means 'U' must already be in the pipe when LOCK_REC returns, which shows
  // that it waited for the release. A blocking read would pass either way.
  fcntl(toParent[0], F_SETFL, O_NONBLOCK);
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  EXPECT_EQ(c, 'U');
  // The child exits with 2 when it could not take the lock.
  EXPECT_EQ(bjadi::testing::waitProcess(pid), 0);
  close(toParent[0]);
}

}  // namespace
