// A note line's position as the ledger and the archive key it (URUTAN,
// NO_URUT): right-aligned in three places, so that "  9" sorts before " 10".
#pragma once

#include <string>

namespace bjadi::production {

std::string linePosition(int position);

}  // namespace bjadi::production
