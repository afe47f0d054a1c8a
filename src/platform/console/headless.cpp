/*
 * Keys come off the script in order. pollKey leaves a scripted timeout (key::NONE) at the front
 * for the next wait, while readKey consumes it.
 */
#include "platform/console/headless.h"

namespace bjadi::console {

void Headless::typeText(std::string_view cp437) {
  for (unsigned char ch : cp437) script_.push_back(ch);
}

int Headless::pollKey() {
  if (script_.empty() || script_.front() == key::NONE) return key::NONE;
  int code = script_.front();
  script_.pop_front();
  return code;
}

int Headless::readKey(double seconds) {
  if (!script_.empty()) {
    idleRun_ = 0;
    int code = script_.front();
    script_.pop_front();
    return code;
  }
  ++exhausted_;
  // A limit of zero seconds is a wait without limit.
  if (seconds == 0 || ++idleRun_ > 1000) {
    idleRun_ = 0;
    return exhaustedKey_;
  }
  return key::NONE;
}

}  // namespace bjadi::console
