// The message line of the report screens.
#pragma once

#include <string>

namespace bjadi::output {

// Shows the text on the message line (yellow on red) and waits for a key;
// returns the key.
int notice(const std::string& text);

}  // namespace bjadi::output
