// Connects the store's and the kit's small interfaces to the console and
// the tables: the row-24 retry message of table opens, and the message
// texts kept in SETUP.
#pragma once

namespace bjadi::shell {

void wireConsole();

}  // namespace bjadi::shell
