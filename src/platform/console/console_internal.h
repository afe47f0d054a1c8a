// Between the console model and the terminal backend; not for screens.
#pragma once

namespace bjadi::console {

// The terminal backend took over from the headless one.
void markTerminalCurrent();
// The terminal ended: the console goes back to the headless backend.
void returnToHeadless();

}  // namespace bjadi::console
