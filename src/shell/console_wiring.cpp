/*
 * Hands the store a console-backed wait screen for table opens, and gives the ui layer a message
 * lookup into SETUP and the store's session.
 */
#include "shell/console_wiring.h"

#include "platform/console/console.h"
#include "store/access.h"
#include "store/open_wait_ui.h"
#include "ui/bantuan.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

class ConsoleOpenWait : public store::OpenWaitUi {
 public:
  // saveScreen and restoreScreen share saved_, so each restore brings back the screen of the
  // latest save.
  void saveScreen() override { saved_ = console::screen().saveScreen(); }
  void restoreScreen() override { console::screen().restore(saved_); }
  void showRetryMessage(const std::string& text) override {
    auto& con = console::screen();
    con.fill(24, 0, 24, 79, ' ', con.standard());
    con.write(24, 0, text, con.standard());
  }
  int waitKey(double seconds) override { return console::screen().waitKey(seconds); }

 private:
  console::Region saved_;
};

// ERR: the trimmed KET of the SETUP row with the key, from the open SETUP.
std::string setupMessage(std::string_view key) {
  dbf::Area* setup = store::db().find("setup");
  if (!setup) return "";
  // The record position is saved and restored, so a lookup leaves the caller's place in SETUP
  // unchanged. A key that is not found gives "".
  uint32_t at = setup->recno();
  std::string text = setup->seek(key) ? base::trim(setup->str("KET")) : "";
  setup->go(at);
  return text;
}

}  // namespace

void wireConsole() {
  // Static, so the pointer given to the store lives as long as the program.
  static ConsoleOpenWait openWait;
  store::setOpenWaitUi(&openWait);
  ui::setMessageLookup(setupMessage);
  ui::setSession(&store::db());
}

}  // namespace bjadi::shell
