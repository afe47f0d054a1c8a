// An index change stopped at each of its writes in turn, by a kill or by a
// full disk: the next opener (and a handle that was open all along) finds
// the index whole, holding the entries from before the change or from after
// it, sound, and taking further changes. No rebuild, no exclusive access.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "platform/dbf/crash_test.h"
#include "platform/dbf/dbf.h"
#include "ntx_test_util.h"

namespace bjadi::dbf::test {
namespace {

// Two keys per page: nearly every insert splits and every delete merges.
constexpr uint16_t kWideKey = 240;
constexpr uint32_t kStart = 24;

std::string keyOf(uint32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08u", (n * 7919u) % 100003u);
  return padded(buf, kWideKey);
}

// A change of record r (the test picks an r whose change writes several pages).
struct Change {
  const char* name;
  std::function<void(NtxFile&, uint32_t r)> apply;
  std::function<void(Model&, uint32_t r)> expect;
};

const Change kChanges[] = {
    {"InsertSplittingPages", [](NtxFile& f, uint32_t r) { f.insert(keyOf(900 + r), 900 + r); },
     [](Model& m, uint32_t r) { m.insert({keyOf(900 + r), 900 + r}); }},
    {"DeleteMergingPages", [](NtxFile& f, uint32_t r) { f.remove(keyOf(r), r); },
     [](Model& m, uint32_t r) { m.erase({keyOf(r), r}); }},
    {"KeyMovedAcrossPages", [](NtxFile& f, uint32_t r) { f.replaceKey(keyOf(r), keyOf(901), r); },
     [](Model& m, uint32_t r) {
       m.erase({keyOf(r), r});
       m.insert({keyOf(901), r});
     }},
};

enum class Stop { Kill, FullDisk };

class NtxCutShort : public ScratchDir, public ::testing::WithParamInterface<Change> {
 protected:
  // The index before the change (its change log already made by earlier
  // changes, as an index in use has it).
  Model prepare() {
    Model m;
    std::vector<NtxEntry> start;
    for (uint32_t r = 1; r <= kStart; ++r) {
      start.push_back({keyOf(r), r});
      m.insert({keyOf(r), r});
    }
    NtxFile::build(path(), "NAMA", kWideKey, 0, false, start);
    NtxFile::open(path())->insert(keyOf(kStart + 1), kStart + 1);
    m.insert({keyOf(kStart + 1), kStart + 1});
    return m;
  }
  std::filesystem::path path() const { return file("KSTOCK6.NTX"); }

  // Runs the change in a child that meets the stop at step `at`; the
  // child's exit code (0 done, 1 refused with an Error), or -1 when killed.
  // Steps the change of record r takes on a freshly prepared index.
  uint64_t stepsOf(uint32_t r) {
    prepare();
    auto f = NtxFile::open(path());
    crashtest::armFault(crashtest::Fault::Kill, 0);  // only counts
    GetParam().apply(*f, r);
    const uint64_t steps = crashtest::stepsTaken();
    crashtest::disarm();
    return steps;
  }

  int runStopped(Stop stop, uint64_t at, uint32_t r) {
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 0;
      try {
        auto f = NtxFile::open(path());
        crashtest::armFault(stop == Stop::Kill ? crashtest::Fault::Kill : crashtest::Fault::NoSpace, at);
        GetParam().apply(*f, r);
      } catch (const Error&) {
        code = 1;
      } catch (...) {
        code = 2;
      }
      _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_P(NtxCutShort, EveryStopLeavesTheIndexWholeForTheNextOpener) {
  uint32_t r = 1;
  while (r <= kStart && stepsOf(r) < 5) ++r;
  ASSERT_LE(r, kStart) << "no change of several pages";
  const uint64_t steps = stepsOf(r);  // now that the change log exists
  Model before = prepare();
  Model after = before;
  GetParam().expect(after, r);

  for (Stop stop : {Stop::Kill, Stop::FullDisk})
    for (uint64_t at = 1; at <= steps; ++at) {
      SCOPED_TRACE(std::string(stop == Stop::Kill ? "killed" : "disk full") + " at step " + std::to_string(at) +
                   " of " + std::to_string(steps));
      prepare();
      auto watcher = NtxFile::open(path());  // open all along, pages cached
      ASSERT_EQ(watcher->all().size(), before.size());
      const int code = runStopped(stop, at, r);
      if (stop == Stop::Kill) {
        ASSERT_EQ(code, -1);
      } else {
        ASSERT_EQ(code, 1) << "a full disk is reported";
      }

      auto next = NtxFile::open(path());
      const std::vector<NtxEntry> got = next->all();
      if (stop == Stop::FullDisk) {
        EXPECT_EQ(got, entriesOf(before)) << "the failed change is undone";
      } else {
        EXPECT_TRUE(got == entriesOf(before) || got == entriesOf(after));
      }
      EXPECT_EQ(next->verify(), std::vector<std::string>{});
      EXPECT_EQ(watcher->all(), got);
      // Writers carry on, through either handle.
      watcher->insert(keyOf(950), 950);
      next->remove(keyOf(11), 11);
      EXPECT_EQ(next->verify(), std::vector<std::string>{});
      if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, NtxCutShort, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bjadi::dbf::test
