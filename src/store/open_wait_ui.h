// What the open-retry loop needs from the screen, kept as a small interface
// so the store does not depend on the console kit. The shell installs an
// implementation on the real console; without one a headless default is
// used that never presses Esc.
#pragma once

#include <string>

namespace bjadi::store {

struct OpenWaitUi {
  virtual ~OpenWaitUi() = default;
  virtual void saveScreen() = 0;
  virtual void restoreScreen() = 0;
  // Clears row 24 and writes the text at column 0.
  virtual void showRetryMessage(const std::string& text) = 0;
  // Waits up to `seconds` for a key: its code, or 0 when none came. 27 = Esc.
  virtual int waitKey(double seconds) = 0;
};

inline constexpr int kKeyEsc = 27;

// The instance the store uses; never null. Passing nullptr restores the
// headless default. The caller keeps ownership of what it installs.
OpenWaitUi& openWaitUi();
void setOpenWaitUi(OpenWaitUi* ui);

}  // namespace bjadi::store
