#include "store/open_wait_ui.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace bjadi::store {
namespace {

// No screen, no keyboard: waits a short poll interval (never longer than
// asked) so another process can release the file, and never gives up.
struct HeadlessWaitUi final : OpenWaitUi {
  void saveScreen() override {}
  void restoreScreen() override {}
  void showRetryMessage(const std::string&) override {}
  int waitKey(double seconds) override {
    double s = std::clamp(seconds, 0.0, 0.05);
    std::this_thread::sleep_for(std::chrono::duration<double>(s));
    return 0;
  }
};

HeadlessWaitUi headless;
OpenWaitUi* current = &headless;

}  // namespace

OpenWaitUi& openWaitUi() { return *current; }
void setOpenWaitUi(OpenWaitUi* ui) { current = ui ? ui : &headless; }

}  // namespace bjadi::store
