// The memoranda that hand delivery notes from desk to desk: their tables,
// and what a file of them must never hold:
//  - two live headers of one kind under the same branch code and number
//    (a number issued twice);
//  - an approved header without a number;
//  - a delivery note on two memoranda of the same kind.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::store {

struct MemoStage {
  int kind;                  // 1 to the warehouse ... 5 to head-office finance
  std::string_view header;   // header table
  std::string_view lines;    // line table
  std::string_view counter;  // SETUP counter key, followed by the branch code
};

// The five kinds in the order a delivery note passes them.
const std::vector<MemoStage>& memoStages();
const MemoStage& memoStage(int kind);

// One line per problem found in the memorandum tables of the data root.
std::vector<std::string> checkMemoRecords(const std::filesystem::path& dataRoot);

}  // namespace bjadi::store
