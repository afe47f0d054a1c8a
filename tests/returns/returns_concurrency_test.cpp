// Two workstations (processes) at the same document at once: one cancels or
// realises it, the other is refused, and every balance, receivable and
// credit is as if it had happened once.
#include <chrono>
#include <fstream>
#include <thread>

#include "returns/cancel_delivery.h"
#include "returns/return_tables.h"
#include "returns/sales_return.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;

// Declares its own meet with the same body, hiding DemoCopy::meet.
class TwoWorkstations : public DemoCopy {
 protected:
  // Both workstations have read what they act on before either writes.
  void meet(int i) {
    // Each child creates ready<i>, then waits until both marker files exist.
    std::ofstream(dir / ("ready" + std::to_string(i)));
    while (!std::filesystem::exists(dir / "ready0") || !std::filesystem::exists(dir / "ready1"))
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
};

TEST_F(TwoWorkstations, CancelTheSameNoteOnce) {
  const double before = balance("STOCK", "BJ0005", "GD01");
  const auto codes = inParallel(2, [&](int i) {
    // Exit code 3 marks tables that would not open, apart from the outcomes 0 to 2.
    if (!openCancelTables(' ')) return 3;
    meet(i);
    const std::string r = cancelDeliveryNote({"SJ-0000101", "DOBEL", "1001", "PST01 ", {}});
    if (r.empty()) return 0;
    // 1 only for the already-cancelled refusal; 2 for any other message.
    return r == "Surat Jalan sudah dibatalkan" ? 1 : 2;
  });
  std::vector<int> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  // Which child wins varies, so the codes are sorted: exactly one success and one refusal.
  EXPECT_EQ(sorted, (std::vector<int>{0, 1}));
  // The note's 48 pieces come back to GD01 only once.
  EXPECT_EQ(balance("STOCK", "BJ0005", "GD01"), before + 48);
  EXPECT_EQ(count("PIUTANG", [](dbf::Area& a) { return a.num("DEBET") < 0; }), 1);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(TwoWorkstations, RealiseTheSameReturnOnce) {
  const double before = balance("STOCK", "BJ0005", "GD01");
  const auto codes = inParallel(2, [&](int i) {
    if (!openSalesReturnTables(' ', "d:\\data\\sales\\")) return 3;
    // Both children read the approval and draft before meeting, so each books from the same read.
    auto a = findApproval("R1-0001");
    auto d = readDraft("R1-0001");
    if (!a || !d) return 4;
    meet(i);
    const Booked b = bookSalesReturn({*d, a->tanggal, a->alasan1, a->alasan2, "1001"});
    // Only the child that booked removes the approval.
    if (b == Booked::Yes) removeApproval("R1-0001");
    return b == Booked::Yes ? 0 : b == Booked::AlreadyEntered ? 1 : 2;
  });
  std::vector<int> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1}));
  EXPECT_EQ(balance("STOCK", "BJ0005", "GD01"), before + 24);
  EXPECT_EQ(count("GIRO", [](dbf::Area& a) { return a.str("FORM") == "RETR+"; }), 1);
  EXPECT_EQ(count("KSTOCK", [](dbf::Area& a) { return a.str("FORM") == "JUAL-"; }), 2);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::returns::test
