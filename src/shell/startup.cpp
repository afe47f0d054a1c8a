#include "shell/startup.h"

#include "access/kunci.h"
#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "platform/console/console.h"
#include "shell/connect.h"
#include "shell/menu.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/save_recovery.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

void endScreen() {
  auto& con = console::screen();
  store::db().closeAll();
  con.setColor("");
  con.clearScreen();
  con.setCursor(0, 0);
}

void takeOperator(const access::Operator& op) {
  auto& s = base::state();
  s.ZKODEGUDANG = base::trim(op.warehouse);
  s.MNIK = s.NOMORNIK = op.nik;
  s.MNAMAK = op.name;
  s.MDEPT = base::trim(op.dept);
  s.MKODEP = s.PROGKODE = op.codes;
  s.MLEVEL = s.STLEVEL = op.level;
  s.MCAB = s.PERWAKILAN = op.branch;
}

// A save a workstation left half-made (killed, or cut by a power failure)
// is finished before any screen opens the tables it names. What cannot be
// finished here is shown, and each screen meets it again when it opens.
void finishLeftOverSaves() {
  try {
    store::recoverSavesBeforeOpening(store::db());
  } catch (const dbf::Error& e) {
    ui::PESAN(e.what());
  }
}

}  // namespace

bool PENJUALAN() {
  auto& con = console::screen();
  if (!loadSettings()) {
    endScreen();
    return false;
  }
  finishLeftOverSaves();
  auto& s = base::state();
  s.MNIK = s.NOMORNIK = std::string(10, ' ');
  s.MNAMAK = std::string(20, ' ');
  s.MKODEP = s.PROGKODE = std::string(50, ' ');
  s.MLEVEL = s.STLEVEL = " ";
  titleScreen();
  auto op = access::KUNCI("M", "1");
  if (!op) {
    endScreen();
    return false;
  }
  takeOperator(*op);
  con.showCursor(true);
  store::db().closeAll();
  menuLoop();
  return true;
}

int MULAI(const std::filesystem::path& startDir) {
  base::state() = base::RunState{};
  base::state()._DRVDATA.clear();
  store::db().setDeletedFilter(true);
  store::db().setStartDirectory(startDir);
  menuState() = MenuState{};
  if (!connectionStep(startDir)) {
    ui::ALERT(std::string(".....") + " \"anda tidak berhak menggunakan program ini\" " + ".....");
    endScreen();
    return 1;
  }
  return PENJUALAN() ? 0 : 1;
}

}  // namespace bjadi::shell
