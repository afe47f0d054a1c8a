// What the console knows about who types: a person at a terminal, whose
// keys come with the pauses of typing, or a script, whose keys do not.
#pragma once

#include "platform/console/console.h"

namespace bjadi::console {

// True when the console's keys come from a person at a terminal.
bool typedByPerson(const Console& console);

}  // namespace bjadi::console
