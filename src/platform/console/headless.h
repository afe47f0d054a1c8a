// The console without a terminal: keys come from a script that tests fill,
// tones are recorded, nothing ever sleeps.
#pragma once

#include <deque>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace bjadi::console {

class Headless : public Backend {
 public:
  // Appends keys to the script ("typed" keys, read after the keyboard queue).
  void type(int code) { script_.push_back(code); }
  void type(std::initializer_list<int> codes) { script_.insert(script_.end(), codes); }
  // Each byte of the CP437 text as one key.
  void typeText(std::string_view cp437);
  // key::NONE in the script stands for one timed-out wait.
  size_t pending() const { return script_.size(); }

  // When the script is empty: a wait with a limit returns key::NONE at once;
  // a wait without limit returns this key (Esc by default), so a screen
  // under test can never hang. After 1000 timed-out waits in a row the
  // next timed wait returns it too (ends "wait until a key" loops).
  void setExhaustedKey(int code) { exhaustedKey_ = code; }
  // How often the script was found empty.
  int exhaustedCount() const { return exhausted_; }

  struct Tone {
    double frequency, ticks;
  };
  const std::vector<Tone>& tones() const { return tones_; }
  int presentCount() const { return presents_; }

  void present(const Console&) override { ++presents_; }
  int readKey(double seconds) override;
  int pollKey() override;
  void tone(double frequency, double ticks) override { tones_.push_back({frequency, ticks}); }

 private:
  std::deque<int> script_;
  int exhaustedKey_ = key::ESC;
  int exhausted_ = 0;
  int idleRun_ = 0;
  int presents_ = 0;
  std::vector<Tone> tones_;
};

}  // namespace bjadi::console
