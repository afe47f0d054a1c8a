// What the returns and cancellations leave behind that a file can break:
//  - a goods-not-loaded register line (EXPED7) whose REALISASI is below zero
//    or above its QUANTITY;
//  - a cancelled document (header BATAL) with ledger rows not cancelled, or
//    a cancelled ledger row whose document is not cancelled.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bjadi::store {

// One line per problem found under the data root (every period directory).
std::vector<std::string> checkReturnRecords(const std::filesystem::path& dataRoot);

}  // namespace bjadi::store
