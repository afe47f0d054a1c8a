// Damaged index files: every kind of damage gives dbf::Error naming the file
// and advising a rebuild, never a crash, a hang or a wrong answer.
#include <functional>

#include "platform/dbf/dbf.h"
#include "ntx_test_util.h"

namespace bjadi::dbf::test {
namespace {

struct Damage {
  const char* name;
  std::function<void(std::vector<uint8_t>&)> apply;
  bool failsAtOpen;  // the header itself is bad
};

std::string key10(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%010d", i);
  return buf;
}

// A two-level index of 200 keys: five leaves under a root written last.
// Page offsets in the damage functions come from its header.
uint32_t rootOf(const std::vector<uint8_t>& b) { return get32(b, 4); }
uint32_t firstChildSlot(const std::vector<uint8_t>& b) { return rootOf(b) + get16(b, rootOf(b) + 2); }

const Damage kDamages[] = {
    {"BadSignature", [](auto& b) { put16(b, 0, 7); }, true},
    {"HeaderCut", [](auto& b) { b.resize(600); }, true},
    {"RootPastTheEnd", [](auto& b) { b.resize(b.size() - 1024); }, true},
    {"ItemSizeWrong", [](auto& b) { put16(b, 12, 30); }, true},
    {"TooManyKeysPerPage", [](auto& b) { put16(b, 18, 60); }, true},
    {"RootNotOnAPage", [](auto& b) { put32(b, 4, rootOf(b) + 4); }, true},
    {"KeyCountAboveMaximum", [](auto& b) { put16(b, 1024, 51); }, false},
    {"SlotOutsideThePage", [](auto& b) { put16(b, 1024 + 2, 1020); }, false},
    {"ChildPastTheEnd", [](auto& b) { put32(b, firstChildSlot(b), 0x100000); }, false},
    {"ChildNotOnAPage", [](auto& b) { put32(b, firstChildSlot(b), 1024 + 18); }, false},
    {"PagePointsToItself", [](auto& b) { put32(b, firstChildSlot(b), rootOf(b)); }, false},
    {"LeafAndBranchMixed", [](auto& b) { put32(b, firstChildSlot(b), 0); }, false},
};

class NtxDamage : public ScratchDir, public ::testing::WithParamInterface<Damage> {};

TEST_P(NtxDamage, GivesAnErrorNamingTheFile) {
  const auto path = file("KSTOCK1.NTX");
  std::vector<NtxEntry> entries;
  for (int i = 0; i < 200; ++i) entries.push_back({key10(i), uint32_t(i + 1)});
  NtxFile::build(path, "KODE", 10, 0, false, entries);
  auto bytes = readBytes(path);
  GetParam().apply(bytes);
  writeBytes(path, bytes);

  auto expectError = [&](const std::function<void()>& call) {
    try {
      call();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.file(), path);
      EXPECT_NE(std::string(e.what()).find("KSTOCK1.NTX"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("bangun ulang indeks (bjadi-admin reindex)"), std::string::npos)
          << e.what();
    }
  };
  if (GetParam().failsAtOpen) {
    expectError([&] { NtxFile::open(path); });
    return;
  }
  auto ntx = NtxFile::open(path);
  EXPECT_FALSE(ntx->verify().empty());
  expectError([&] { ntx->all(); });
  // Whichever path a call takes, it either answers from sound pages or
  // fails: a seek into the damaged first subtree fails.
  expectError([&] { ntx->lowerBound(key10(0)); });
  expectError([&] { ntx->insert(key10(0), 999); });
}

INSTANTIATE_TEST_SUITE_P(Cases, NtxDamage, ::testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NtxMissing, MissingFileGivesAnErrorNamingIt) {
  const std::filesystem::path path = "/nonexistent-bjadi/MASTBRJ1.NTX";
  try {
    NtxFile::open(path);
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), path);
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
