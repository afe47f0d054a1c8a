// A workstation ended abruptly at random moments while it cancels delivery
// notes, sales, conversions and transfers in turn: after every kill the next
// start finishes what the save journal holds, the balances and item totals
// equal the ledger, and every note is wholly cancelled (header, rows, the
// incoming side, one receivable reversal) or wholly untouched.
#include <chrono>
#include <cstdlib>
#include <map>
#include <random>

#include "returns/cancel_delivery.h"
#include "returns/return_tables.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "stock/kill_rounds.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;
constexpr int kNotesPerRound = 6;

std::string prefix(int round) { return "K" + std::to_string(round) + "-"; }
std::string noteNumber(int round, int n) { return prefix(round) + std::to_string(n); }

class CancelKill : public DemoCopy {
 protected:
  // Printed notes of three kinds by n % 3: a sale with its receivable, a
  // conversion (both sides), a transfer.
  void makeNotes(int round) {
    ASSERT_TRUE(openCancelTables(' '));
    auto save = [](const char* form, const std::string& number, const char* kode, double keluar, double masuk) {
      store::MovementDocument doc;
      doc.form = form;
      doc.invoice = number;
      doc.lastLineIsEntryRow = false;
      doc.header = {{"TANGGAL", kToday}, {"CETAK", true}, {"RELASI", std::string("R001")}};
      doc.rowFields = {{"TANGGAL", kToday}};
      doc.lines = {{kode, "GD01", keluar, masuk, {{"HARGA", 1000.0}}, {}},
                   {"BJ0002", "GD01", keluar / 2, masuk / 2, {{"HARGA", 500.0}}, {}}};
      ASSERT_TRUE(store::saveMovement(doc));
    };
    for (int n = 0; n < kNotesPerRound; ++n) {
      const std::string no = noteNumber(round, n);
      switch (n % 3) {
        case 0: {
          save("JUAL+", no, "BJ0001", 6, 0);
          appendRecord("PIUTANG", {{"FORM", std::string("PIUT+")}, {"NOTA", no}, {"RELASI", std::string("R001")},
                                   {"TANGGAL", kToday}, {"DEBET", 1000.0 * (n + 1)}});
          break;
        }
        case 1:
          save("KNVS-", no, "BJ0003", 4, 0);
          save("KNVSX", no, "BJ0004", 0, 4);
          break;
        default:
          save("MTSAG", no, "BJ0005", 2, 0);
      }
    }
    store::db().closeAll();
  }

  // Per note of the round: whether it is cancelled, after checking that
  // every header and ledger row of it agrees with the first header and that
  // a cancelled sale has exactly one reversal.
  std::vector<bool> cancelledNotes(int round) {
    std::map<std::string, std::vector<bool>> flags;
    std::map<std::string, std::pair<int, int>> receivables;  // records, reversals
    auto ours = [&](const std::string& no) { return no.rfind(prefix(round), 0) == 0; };
    for (const char* table : {"INVOICE", "KSTOCK"})
      eachRow(table, [&](dbf::Area& a) {
        if (!a.deleted() && ours(trim(a.str("INVOICE")))) flags[trim(a.str("INVOICE"))].push_back(a.logical("BATAL"));
      });
    eachRow("PIUTANG", [&](dbf::Area& a) {
      if (a.deleted() || !ours(trim(a.str("NOTA")))) return;
      auto& [records, reversals] = receivables[trim(a.str("NOTA"))];
      ++records;
      reversals += trim(a.str("KTR")) == kReversalText;
    });
    std::vector<bool> out;
    for (int n = 0; n < kNotesPerRound; ++n) {
      const std::string no = noteNumber(round, n);
      const std::vector<bool>& f = flags[no];
      EXPECT_FALSE(f.empty()) << no;
      const bool cancelled = !f.empty() && f.front();
      for (bool flag : f) EXPECT_EQ(flag, cancelled) << no;
      if (receivables.count(no)) {
        EXPECT_EQ(receivables[no].second, cancelled ? 1 : 0) << no;
      }
      out.push_back(cancelled);
    }
    return out;
  }
};

TEST_F(CancelKill, AKilledCancellationEndsWholeOrAbsent) {
  std::mt19937 random(20261210);
  std::chrono::microseconds full{0};
  int finished = 0, round = 0;
  // The first round runs to its end and times the work; the others are
  // killed somewhere inside it. Rounds stop after a few seconds unless
  // BJADI_KILL_ROUNDS asks for a number of them.
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 40;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  for (; round < rounds && (env || round < 3 || std::chrono::steady_clock::now() < until); ++round) {
    makeNotes(round);
    const auto cpu = round == 0 ? std::chrono::microseconds(0)
                                : std::chrono::microseconds(1 + random() % (full.count() + 1));
    const bjadi::test::KillRound r = bjadi::test::runAndKill(
        [&](const std::function<void()>& ready) {
          if (!openCancelTables(' ')) throw std::runtime_error("tables");
          ready();
          for (int n = 0; n < kNotesPerRound; ++n)
            if (std::string why = cancelDeliveryNote({noteNumber(round, n), "RUSAK", "1001", "PST01 ", {}}); !why.empty())
              throw std::runtime_error(noteNumber(round, n) + ": " + why);
        },
        cpu);
    if (round == 0) {
      ASSERT_FALSE(r.killed);
      full = r.cpu;
    }
    ASSERT_EQ(r.killed ? 0 : r.exitCode, 0) << "round " << round;

    finished += bjadi::test::recoverAfterKill(root());
    ASSERT_EQ(problems(), std::vector<std::string>{}) << "round " << round;
    // The notes are cancelled in turn: the cancelled ones come first.
    EXPECT_EQ(bjadi::test::outOfTurn(cancelledNotes(round), r.killed), "") << "round " << round;
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
  std::printf("%d rounds, %d cancellations finished after the kill\n", round, finished);
}

// The cancellation of a sale with its receivable stopped at each step of the
// engine's writes in turn (killed, the disk full, the power cut): the note is
// wholly cancelled (header, rows, one reversal) or wholly untouched after the
// next start, indexes included; cancelled when the cancellation returned.
TEST_F(CancelKill, ACancellationStoppedAtAnyWriteEndsWholeOrAbsent) {
  using bjadi::test::Stop;
  const bjadi::test::KillSeries series = bjadi::test::runStopRounds(
      root(), bjadi::test::shortStopPlan(),
      [&](int round, const std::function<void()>& ready) {
        makeNotes(round);
        if (!openCancelTables(' ')) throw std::runtime_error("tables");
        ready();
        if (std::string why = cancelDeliveryNote({noteNumber(round, 0), "RUSAK", "1001", "PST01 ", {}}); !why.empty())
          throw std::runtime_error(noteNumber(round, 0) + ": " + why);
      },
      [&](int round, Stop, const bjadi::test::KillRound& r) {
        EXPECT_EQ(problems(), std::vector<std::string>{}) << "round " << round;
        const std::vector<bool> notes = cancelledNotes(round);
        EXPECT_TRUE(notes[0] || r.killed) << noteNumber(round, 0);
        for (int n = 1; n < kNotesPerRound; ++n) EXPECT_FALSE(notes[n]) << noteNumber(round, n);
        return !HasFailure();
      });
  std::printf("%d rounds, %d cancellations finished by the next start\n", series.rounds, series.finished);
}

}  // namespace
}  // namespace bjadi::returns::test
