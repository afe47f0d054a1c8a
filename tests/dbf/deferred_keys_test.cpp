// Inside a save the keys of appended records are kept in the index's
// cached pages and written at the save's end. The save lock keeps other
// writers out meanwhile; should one have written the index all the same,
// the kept keys are put in again on the tree as it then stands, and
// nothing of either is lost.
#include <cstdio>
#include <string>
#include <vector>

#include "dbf_fixture.h"
#include "platform/dbf/index_sync.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {
namespace {

std::string key(const char* side, int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%s%05d", side, i);
  return buf;
}

class DeferredKeysTest : public DataDir {};

TEST_F(DeferredKeysTest, KeptKeysSurviveAnotherWriterOfTheFile) {
  enum class When { BeforeTheLastKey, BeforeTheWrite };
  for (const When when : {When::BeforeTheLastKey, When::BeforeTheWrite}) {
    const auto path = dir / "keys.ntx";
    std::vector<NtxEntry> start;
    for (int i = 0; i < 50; ++i) start.push_back({key("M", i), uint32_t(i + 1)});
    NtxFile::build(path, "KODE", 6, 0, false, start).reset();
    auto ours = NtxFile::open(path);
    {
      ScopedDeferredIndexWrites deferred;
      for (int i = 0; i < 200; ++i) ours->insert(key("A", i), uint32_t(1000 + i));  // splits kept in memory
      EXPECT_EQ(ours->lowerBound(key("A", 7))->recno, 1007u);  // seen by our own lookups
      EXPECT_EQ(NtxFile::open(path)->all().size(), start.size());  // not in the file yet
      // Another writer, outside any save, adds keys that split pages too.
      ASSERT_EQ(inChild([&](Session&) {
                  auto theirs = NtxFile::open(path);
                  for (int i = 0; i < 200; ++i) theirs->insert(key("Z", i), uint32_t(5000 + i));
                  return 0;
                }),
                0);
      if (when == When::BeforeTheLastKey) ours->insert(key("A", 999), 1999);
      writeDeferredIndexes();
    }
    auto after = NtxFile::open(path);
    EXPECT_EQ(after->verify(), std::vector<std::string>{});
    const size_t expected = start.size() + 200 + 200 + (when == When::BeforeTheLastKey ? 1 : 0);
    EXPECT_EQ(after->all().size(), expected);
    EXPECT_EQ(after->lowerBound(key("A", 150))->recno, 1150u);
    EXPECT_EQ(after->lowerBound(key("Z", 150))->recno, 5150u);
    ours.reset();
    after.reset();
    std::filesystem::remove(path);
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
