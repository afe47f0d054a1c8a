// A workstation ended abruptly at random moments while it realises returns
// of imaginary stock and realises them again with a line more: after every
// kill the next start finishes what the save journal holds, the balances
// and item totals equal the ledger, and every return is wholly realised
// (the "KRCBZ" header, its rows as one of its versions, the working set's
// "KRCB-" header marked) or not at all. Both working sets: the head
// office's own (unsuffixed) set, and the P set that also holds the source.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "return_kill.h"
#include "returns/return_tables.h"
#include "stock/kill_rounds.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/stock/save_journal.h"
#include "support/processes.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;
std::string imaginaryReturnNumber(int round, int n) { return "IM" + std::to_string(round) + "-" + std::to_string(n); }

bool openImaginaryTables(char working) {
  using store::Family;
  return openTables({{store::familyFile(Family::Stock, 'P'), "StAsal", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, 'P'), "KrtAsal", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, 'P'), "InvAsal", "FORM+INVOICE"},
                     {"MASTBRJ", "MASTBRJ", "KODE"},
                     {store::familyFile(Family::Stock, working), "Stock", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, working), "Kartu", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, working), "Invoice", "FORM+INVOICE"},
                     {"SETUP", "SETUP", "SETUP"}});
}

class ImaginaryReturnKill : public ReturnKill {
 protected:
  char working_ = ' ';
  char working() const { return working_; }
  std::string headers() const { return store::familyFile(store::Family::Headers, working()); }
  std::string ledger() const { return store::familyFile(store::Family::Ledger, working()); }

  // Per return of each round: a P-set "KRCB-" of one imaginary line (its
  // own effect on the P set's stock cancelled by an opening row) and, in a
  // separate working set, the working set's own "KRCB-" header.
  void makeReturns(int rounds) {
    ASSERT_TRUE(openImaginaryTables(working()));
    const std::string form(kBranchReturnForm);
    for (int round = 0; round < rounds; ++round) {
      for (int n = 0; n < kReturnsPerRound; ++n) {
        const std::string no = imaginaryReturnNumber(round, n);
        const store::FieldList header = {{"FORM", form},          {"INVOICE", no},
                                         {"TANGGAL", kToday},     {"KTR1", std::string("IMAJINER PAMERAN")},
                                         {"RELASI", std::string("RPDIST")}, {"CODE_ID", std::string("0")}};
        appendRecord("InvAsal", header);
        appendRecord("KrtAsal", {{"FORM", form}, {"INVOICE", no}, {"URUTAN", std::string("  1")},
                                 {"KODE", std::string("BJ0005")}, {"GUDANG", std::string("GD01")}, {"TANGGAL", kToday},
                                 {"KELUAR", 4.0}});
        appendRecord("KrtAsal", {{"FORM", std::string("SALDO")}, {"INVOICE", no}, {"KODE", std::string("BJ0005")},
                                 {"GUDANG", std::string("GD01")}, {"TANGGAL", kToday}, {"MASUK", 4.0}});
        if (working() != 'P') appendRecord("Invoice", header);
      }
    }
    store::db().closeAll();
  }

  struct State {
    std::vector<std::string> headers;  // NOMOR of the live "KRCBZ" headers
    std::vector<double> rows;          // pieces of the live "KRCBZ" rows
    bool marked = false;               // the working set's "KRCB-" header
  };
  State state(int round, int n) {
    const std::string no = imaginaryReturnNumber(round, n);
    State s;
    auto ours = [&](dbf::Area& a, std::string_view form) {
      return !a.deleted() && a.str("FORM") == form && trim(a.str("INVOICE")) == no;
    };
    eachRow(headers(), [&](dbf::Area& a) {
      if (ours(a, kImaginaryReturnForm)) s.headers.push_back(trim(a.str("NOMOR")));
      if (ours(a, kBranchReturnForm)) s.marked = trim(a.str("NOMOR")) == kRealisedMark;
    });
    eachRow(ledger(), [&](dbf::Area& a) {
      if (ours(a, kImaginaryReturnForm)) s.rows.push_back(a.num("MASUK"));
    });
    return s;
  }
  void realiseUnderKills();
};

void ImaginaryReturnKill::realiseUnderKills() {
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  makeReturns(env ? std::atoi(env) : 40);
  if (HasFatalFailure()) return;
  realiseTwiceUnderKills(
      20261215, [this] { return openImaginaryTables(working()); },
      [](int round, int n) {
        SourceReturn src;
        bool realised = false;
        if (findImaginaryReturn(imaginaryReturnNumber(round, n), src, realised) != ImaginaryCheck::Found)
          throw std::runtime_error(imaginaryReturnNumber(round, n) + " not found");
        return src;
      },
      [](const SourceReturn& src) { realiseImaginaryReturn(src, "GD02", "1001"); },
      [&](int round, int n) -> RealisedRows {
        const std::string no = imaginaryReturnNumber(round, n);
        const State s = state(round, n);
        if (s.headers.empty()) {
          EXPECT_TRUE(s.rows.empty()) << no;
          EXPECT_FALSE(s.marked) << no;
          return std::nullopt;
        }
        EXPECT_EQ(s.headers, std::vector<std::string>{"Retur Imajiner"}) << no;
        EXPECT_TRUE(s.marked) << no;
        return s.rows;
      });
}

TEST_F(ImaginaryReturnKill, AKilledRealisationEndsWholeOrAbsentOnTheHeadOfficeSet) {
  working_ = ' ';
  realiseUnderKills();
}

// The P set is both the source and the working set: the source header is
// the one marked.
TEST_F(ImaginaryReturnKill, AKilledRealisationEndsWholeOrAbsentOnTheSetHoldingTheSource) {
  working_ = 'P';
  realiseUnderKills();
}

// A workstation killed half-way through realising a return leaves its save
// in the journal; the next one realising the same return finishes that save
// first and must not wait for a lock without end (it holds none across its
// save). It then replays the return: one header, its row once, marked.
TEST_F(ImaginaryReturnKill, TheNextWorkstationOnTheSameReturnFinishesTheKilledSaveAndGoesOn) {
  working_ = 'P';
  makeReturns(8);
  auto realise = [&](const std::string& no) {
    return [this, no](const std::function<void()>& ready) {
      if (!openImaginaryTables(working())) throw std::runtime_error("tables");
      ready();
      SourceReturn src;
      bool realised = false;
      if (findImaginaryReturn(no, src, realised) != ImaginaryCheck::Found) throw std::runtime_error(no);
      if (!realiseImaginaryReturn(src, "GD02", "1001").empty()) throw std::runtime_error(no + " refused");
    };
  };
  const bjadi::test::KillRound whole = bjadi::test::runAndKill(realise(imaginaryReturnNumber(0, 0)), {});
  ASSERT_FALSE(whole.killed);
  int left = 0;  // the return whose save the kill left in the journal
  for (int i = 1; i < 8 * kReturnsPerRound && left == 0; ++i) {
    bjadi::test::runAndKill(realise(imaginaryReturnNumber(i / kReturnsPerRound, i % kReturnsPerRound)),
                            whole.cpu * (10 + i % 8 * 10) / 100);
    if (store::saveJournalPending(root())) left = i;
  }
  ASSERT_NE(left, 0) << "no kill fell inside a save";

  // The next workstation, in a process of its own: 0 done, 2 the killed
  // writer left an index to rebuild first (as the operator would).
  auto nextWorkstation = [&] {
    return bjadi::testing::waitProcess(bjadi::testing::startProcess([&] {
      alarm(120);  // a wait without end ends the test as a failure
      try {
        realise(imaginaryReturnNumber(left / kReturnsPerRound, left % kReturnsPerRound))([] {});
        return 0;
      } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return std::string(e.what()).find("terputus") != std::string::npos ? 2 : 1;
      }
    }));
  };
  int rc = nextWorkstation();
  if (rc == 2) {
    bjadi::test::recoverAfterKill(root());
    rc = nextWorkstation();
  }
  ASSERT_EQ(rc, 0);
  EXPECT_FALSE(store::saveJournalPending(root()));
  EXPECT_EQ(problems(), std::vector<std::string>{});
  const State after = state(left / kReturnsPerRound, left % kReturnsPerRound);
  EXPECT_EQ(after.headers, std::vector<std::string>{"Retur Imajiner"});
  EXPECT_EQ(after.rows, std::vector<double>{4});
  EXPECT_TRUE(after.marked);
}

}  // namespace
}  // namespace bjadi::returns::test
