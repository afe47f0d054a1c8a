// A headless console that keeps every distinct screen it shows, so a test
// can ask which messages appeared, and in what order, after the keys ran.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

class ScreenLog : public bjadi::console::Headless {
 public:
  void present(const bjadi::console::Console& c) override {
    Headless::present(c);
    std::string t = c.text();
    if (shots_.empty() || shots_.back() != t) shots_.push_back(std::move(t));
  }
  // Index of the first screen from `from` on that shows `text`; -1 when none.
  int find(std::string_view text, int from = 0) const {
    for (size_t i = from < 0 ? shots_.size() : static_cast<size_t>(from); i < shots_.size(); ++i)
      if (shots_[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  bool saw(std::string_view text) const { return find(text) >= 0; }
  // How often `text` came onto the screen (consecutive screens count once).
  int times(std::string_view text) const {
    int n = 0;
    bool before = false;
    for (const auto& s : shots_) {
      bool now = s.find(text) != std::string::npos;
      n += now && !before;
      before = now;
    }
    return n;
  }
  void forget() { shots_.clear(); }
  const std::vector<std::string>& shots() const { return shots_; }

 private:
  std::vector<std::string> shots_;
};

// Puts a fresh log behind the console; the fixture keeps it alive and calls
// releaseScreenLog() before dropping it.
inline std::unique_ptr<ScreenLog> useScreenLog() {
  bjadi::console::useHeadless();
  auto log = std::make_unique<ScreenLog>();
  bjadi::console::screen().setBackend(log.get());
  return log;
}
inline void releaseScreenLog() { bjadi::console::useHeadless(); }
