// What every document screen refuses, through the entry pattern on the
// outgoing transfer: the refusal is told on the message line, the screen
// waits there, and nothing is written or numbered.
#include <functional>
#include <stdexcept>

#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "transfer_fixture.h"

namespace bjadi::movements::test {
namespace {

struct Refusal {
  const char* name;
  const char* operatorPrefix;  // the operator's warehouse prefix
  bool listWarehouses;         // SETUP lists G1 and G3 (G2 is then unknown)
  std::function<void(TransferData&)> keys;
  const char* message;
};

class EntryRefusals : public TransferData, public ::testing::WithParamInterface<Refusal> {
 public:
  // Drives the refused step; the key script then runs dry while the message
  // waits, which ends the screen with the screen's text.
  void header(const std::string& from, const std::string& to) { TransferData::header("", from, to); }
  void sender(const std::string& from) {
    press({key::ENTER, key::ENTER});
    type(from);
    press({key::ENTER});
  }
  void quantity(const std::string& typed) {
    TransferData::header("");
    type("A001");
    press({key::ENTER, key::ENTER, key::ENTER, key::ENTER});  // past the name, boxes and packs
    type(typed);
    press({key::ENTER});
  }
  void emptySave() {
    TransferData::header("");
    press({key::F10});
  }
};

TEST_P(EntryRefusals, IsToldAndWritesNothing) {
  const Refusal& r = GetParam();
  base::state().ZKODEGUDANG = r.operatorPrefix;
  if (r.listWarehouses)
    for (const char* wh : {"GUDANGG1", "GUDANGG3"}) add("SETUP", {{"SETUP", std::string(wh)}, {"KET", std::string("")}});
  r.keys(*this);
  try {
    MTSAG1();
    FAIL() << "the screen did not stop at the refusal";
  } catch (const std::runtime_error& e) {
    const std::string screen = e.what();
    EXPECT_NE(screen.find(r.message), std::string::npos) << screen;
  }
  store::db().closeAll();
  EXPECT_TRUE(ledger("MTSAG").empty());
  EXPECT_EQ(balance("A001", "G1"), 100);
  EXPECT_EQ(base::trim(setupKet("CABANG").substr(29)), "41");  // no number used
}

using F = EntryRefusals;
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryRefusals,
    ::testing::Values(
        Refusal{"NegativeQuantity", "", false, [](TransferData& t) { static_cast<F&>(t).quantity("-5"); },
                "Jumlah tidak boleh minus"},
        Refusal{"BlankReceiver", "", false, [](TransferData& t) { static_cast<F&>(t).header("G1", ""); },
                "Gudang tidak boleh kosong"},
        Refusal{"BlankSender", "", false, [](TransferData& t) { static_cast<F&>(t).sender(""); },
                "Gudang tidak boleh kosong"},
        Refusal{"UnknownWarehouse", "", true, [](TransferData& t) { static_cast<F&>(t).header("G1", "XX9"); },
                "Gudang XX9 tidak terdaftar"},
        Refusal{"NotListed", "", true, [](TransferData& t) { static_cast<F&>(t).header("G1", "G2"); },
                "Gudang G2 tidak terdaftar"},
        Refusal{"OutsideOperatorPrefix", "G1", false,
                [](TransferData& t) { static_cast<F&>(t).header("G1", "G2"); }, "Gudang G2 bukan gudang anda (G1)"},
        Refusal{"EmptyDocument", "", false, [](TransferData& t) { static_cast<F&>(t).emptySave(); },
                "Dokumen masih kosong"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace bjadi::movements::test
