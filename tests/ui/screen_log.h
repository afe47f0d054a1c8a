// A headless console that keeps what the screen showed each time a key was
// awaited, for tests that look at a dialog while it is open.
#pragma once

#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

struct ScreenLog : bjadi::console::Headless {
  std::vector<std::string> shown;  // the screen text at every key wait
  int readKey(double seconds) override {
    shown.push_back(bjadi::console::screen().text());
    return Headless::readKey(seconds);
  }
  // Row r (0..24) of the screen as it stood at key wait number `wait`.
  std::string row(size_t wait, int r) const {
    const std::string& text = shown.at(wait);
    size_t at = 0;
    for (int i = 0; i < r; ++i) at = text.find('\n', at) + 1;
    return text.substr(at, text.find('\n', at) - at);
  }
  // The screen as it stood at the last key wait.
  const std::string& last() const {
    static const std::string none;
    return shown.empty() ? none : shown.back();
  }
};
