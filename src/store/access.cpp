/*
 * Provides the process-wide table session and the retry loops around opening tables, appending and
 * locking records. BUKAFILE repeats PROTEC and the open until it succeeds or the operator presses
 * Esc, restoring the screen it saved on every exit. APP_REC and LOCK_REC hand their attempt to
 * waitForLock, which polls with a one-millisecond pause until a time limit.
 */
#include "store/access.h"

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "store/open_wait_ui.h"
#include "store/table_files.h"

namespace bjadi::store {
namespace {

dbf::Area& currentArea() {
  if (!db().hasCurrent()) throw std::logic_error("no table is open in the current work area");
  return db().current();
}

// A failed record-lock attempt yields the processor briefly before the next
// one, so a waiting workstation does not spin a core at full load.
void pauseBeforeRetry() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

}  // namespace

dbf::Session& db() {
  // A function-local static: one session is built on first use and shared by every caller.
  static dbf::Session session;
  return session;
}

bool PROTEC(bool toMarker, const std::vector<std::string>& files) {
  for (const auto& f : files) {
    auto path = db().find(dbf::hostPath(f).string(), "");
    if (path) protectFile(*path, toMarker);
  }
  return true;
}

bool BUKAFILE(std::string_view name, bool exclusive, double waitSeconds, std::string_view alias,
              std::string_view directory) {
  std::string file = directory.empty() ? std::string(name) : std::string(directory) + "\\" + std::string(name);
  std::string areaAlias = alias.empty() ? std::string(name) : std::string(alias);
  auto& ui = openWaitUi();
  ui.saveScreen();
  bool told = false;
  try {
    for (;;) {
      // Runs on every attempt, not once, so each retry first sets the standard version byte.
      PROTEC(false, {file + ".dbf"});
      if (db().use(dbf::hostPath(file).string(), exclusive, areaAlias) == dbf::Session::OpenStatus::Opened) {
        ui.restoreScreen();
        return true;
      }
      if (!told) {
        ui.showRetryMessage("Mencoba membuka file : " + file + " tekan [Esc]=batal....");
        told = true;
      }
      if (ui.waitKey(waitSeconds) == kKeyEsc) {
        ui.restoreScreen();
        return false;
      }
    }
  } catch (...) {
    ui.restoreScreen();
    throw;
  }
}

void waitForLock(dbf::Area& area, const std::string& what, const std::function<bool()>& attempt) {
  using Clock = std::chrono::steady_clock;
  const char* env = std::getenv("BJADI_LOCK_WAIT");
  // A missing, zero, negative or non-numeric BJADI_LOCK_WAIT gives 60 seconds; for example, "15"
  // gives a 15-second limit.
  const long seconds = env && std::atol(env) > 0 ? std::atol(env) : 60;
  const auto until = Clock::now() + std::chrono::seconds(seconds);
  while (!attempt()) {
    if (Clock::now() > until)
      throw dbf::Error(area.path(), what + " masih dikunci workstation lain setelah " + std::to_string(seconds) +
                                        " detik; selesaikan atau tutup layar yang memakainya, lalu ulangi");
    pauseBeforeRetry();
  }
}

bool APP_REC() {
  auto& area = currentArea();
  waitForLock(area, "kepala tabel", [&] { return area.append(); });
  return true;
}

bool LOCK_REC() {
  auto& area = currentArea();
  waitForLock(area, "record " + std::to_string(area.recno()), [&] { return area.lockRecord(); });
  return true;
}

}  // namespace bjadi::store
