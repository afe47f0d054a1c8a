// regenerate DIR [--from CODE] [--to CODE]: sets every stock balance and item
// total of the covered items to what the ledger says (the figures `check`
// compares against), in every period directory and family member, and
// prints each value it changed.
#include <cstdio>

#include "admin_commands.h"
#include "maintenance/stock_regeneration.h"
#include "store/catalogue.h"
#include "store/stock/ledger_figures.h"

namespace bjadi::tools {
namespace fs = std::filesystem;

int runRegenerate(const std::vector<std::string>& args) {
  maintenance::ItemScope scope;
  fs::path root;
  bool ok = true;
  for (size_t i = 0; i < args.size() && ok; ++i) {
    if ((args[i] == "--from" || args[i] == "--to") && i + 1 < args.size())
      (args[i] == "--from" ? scope.from : scope.to) = args[++i];
    else if (root.empty() && !args[i].empty() && args[i][0] != '-')
      root = args[i];
    else
      ok = false;
  }
  if (!ok || root.empty()) {
    std::fputs("usage: bjadi-admin regenerate DIR [--from CODE] [--to CODE]\n", stderr);
    return 2;
  }
  const auto periods = store::periodDirectories(root);
  if (periods.empty()) {
    std::fprintf(stderr, "bjadi-admin regenerate: %s holds no ledger\n", root.string().c_str());
    return 1;
  }
  std::size_t balances = 0, totals = 0, changes = 0;
  for (const fs::path& period : periods) {
    maintenance::RegenerationRequest request{root, period, store::tableBranches(), scope, true};
    const auto result = maintenance::regenerateStock(request);
    for (const auto& line : result.changes) std::printf("%s: %s\n", period.string().c_str(), line.c_str());
    balances += result.balances;
    totals += result.itemTotals;
    changes += result.changes.size();
  }
  std::printf("regenerated: %zu balances, %zu item totals, %zu changes\n", balances, totals, changes);
  return 0;
}

}  // namespace bjadi::tools
