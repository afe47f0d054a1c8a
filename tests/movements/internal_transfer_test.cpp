// The internal transfer: both sides written in one save.
#include <cstdlib>
#include <fstream>

#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "transfer_fixture.h"

namespace bjadi::movements::test {
namespace {

class InternalTransfer : public TransferData {
 protected:
  void header(const std::string& number, const std::string& from, const std::string& to) {
    type(number);
    press({key::ENTER, key::ENTER});
    type(from);
    press({key::ENTER});
    type(to);
    press({key::ENTER, key::ENTER, key::ENTER});
  }
  // Source code and boxes; the destination code as typed (empty: the copy
  // of the source code stays); Enter passes over the derived columns to the
  // remark, which completes the line.
  void line(const std::string& code, int boxes, const std::string& destination = "") {
    type(code);
    press({key::ENTER});
    type(std::to_string(boxes));
    press({key::ENTER});
    type("0");
    press({key::ENTER, key::ENTER, key::ENTER});  // packs, quantity as computed
    if (destination.empty()) {
      press({key::ENTER, key::ENTER});
    } else {
      type(destination);
      press({key::ENTER});
    }
    press({key::ENTER, key::ENTER});  // the remark
  }
};

TEST_F(InternalTransfer, WritesBothSidesAtOnce) {
  header("IN-1", "G1", "G2");
  line("A001", 1);
  press({key::F10, 'Y'});
  press({key::ESC});
  KV3();
  EXPECT_EQ(balance("A001", "G1"), 88);
  EXPECT_EQ(balance("A001", "G2"), 32);
  EXPECT_EQ(itemTotal("A001"), 120);
  auto out = ledger("MTSAG"), in = ledger("MTSGD");
  ASSERT_EQ(out.size(), 1u);
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(out[0].invoice, "IN-1");
  EXPECT_EQ(out[0].keluar, 12);
  EXPECT_EQ(in[0].masuk, 12);
  EXPECT_EQ(in[0].gudang, "G2");
  bool printed = false;
  eachRecord("INVOICE", [&](dbf::Area& a) { printed = a.logical("CETAK"); });
  EXPECT_TRUE(printed);

  // A correction replays both sides.
  header("IN-1", "G1", "G2");
  press({key::RIGHT});
  type("2");
  press({key::ENTER, key::F10, 'Y', key::ESC});
  KV3();
  EXPECT_EQ(balance("A001", "G1"), 76);
  EXPECT_EQ(balance("A001", "G2"), 44);
  EXPECT_EQ(ledger("MTSGD").size(), 1u);
}

TEST_F(InternalTransfer, RecodingInsideOneWarehouseNeedsAnotherCodeOfTheSamePrice) {
  item("A003", "SABUN MANDI BARU", 12, 6, 1000);
  header("IN-2", "G1", "G1");
  // Same code in the same warehouse, then a code of another price: both
  // refused without a message; a code of the same price is taken.
  type("A001");
  press({key::ENTER});
  type("1");
  press({key::ENTER});
  type("0");
  press({key::ENTER, key::ENTER, key::ENTER});
  press({key::ENTER, key::ENTER});  // A001 again: stays in the cell
  press({key::ESC});                // leave the cell unchanged
  press({key::ENTER});
  type("A002");                     // price 2000: refused
  press({key::ENTER, key::ESC});
  press({key::ENTER});
  type("A003");
  press({key::ENTER});
  press({key::ENTER, key::ENTER});  // past the derived columns: the remark completes the line
  press({key::F10, 'Y', key::ESC});
  KV3();
  EXPECT_EQ(balance("A001", "G1"), 88);
  EXPECT_EQ(balance("A003", "G1"), 12);
  auto in = ledger("MTSGD");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0].kode, "A003");
}

TEST_F(InternalTransfer, FormGoesStraightToTheDotMatrixPrinter) {
  header("IN-3", "G1", "G2");
  line("A001", 1);
  press({key::F10, 'Y', key::ESC});
  KV3();
  setenv("BJADI_REPORT_DIR", (dir / "rep").c_str(), 1);
  setenv("BJADI_RAW_PRINTER", (dir / "lpt.prn").c_str(), 1);
  type("IN-3");
  press({key::ENTER, key::ENTER, 'p', key::ENTER, key::ESC});
  CMUT();
  std::ifstream in(dir / "lpt.prn", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes.rfind("\x12\x0EMUTASI ANTAR GUDANG\x14\r\n", 0), 0u);
  EXPECT_NE(bytes.find("  1 A001       SABUN MANDI              1     0        12\r\n"), std::string::npos);
  EXPECT_EQ(bytes.back(), '\f');
  unsetenv("BJADI_RAW_PRINTER");
  unsetenv("BJADI_REPORT_DIR");
}

}  // namespace
}  // namespace bjadi::movements::test
