// bjadi-admin: creates, checks and mends a data directory.
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "admin_commands.h"
#ifdef BJADI_HAVE_DEMO
#include "demo.h"
#endif

namespace {

// Usage goes to standard error; the demo line appears only in builds with BJADI_HAVE_DEMO.
void usage() {
  std::fputs(
      "usage: bjadi-admin COMMAND ...\n"
      "  init DIR       create every table and index of an empty data directory\n"
      "  reindex DIR    rebuild every index of every table below DIR\n"
      "  check [--files-only] DIR\n"
      "                 check every table header and index below DIR, and the\n"
      "                 stock balances and item totals against the ledger\n"
      "                 (not with --files-only)\n"
      "  dump FILE      print a table's header and records\n"
      "  regenerate DIR [--from CODE] [--to CODE]\n"
      "                 set the stock balances and item totals of those items\n"
      "                 to what the ledger says, printing each change\n"
      "  report NAME DIR [options] --out FILE\n"
      "                 a stock report as .txt, .pdf or .xlsx (report --help)\n"
#ifdef BJADI_HAVE_DEMO
      "  demo ...       build a demo installation\n"
#endif
      ,
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  using Command = std::function<int(const std::vector<std::string>&)>;
  // Maps each command name to its run function; lookup is by exact name, case included.
  const std::map<std::string, Command> commands = {
      {"init", bjadi::tools::runInit},
      {"reindex", bjadi::tools::runReindex},
      {"check", bjadi::tools::runCheck},
      {"dump", bjadi::tools::runDump},
      {"regenerate", bjadi::tools::runRegenerate},
      {"report", bjadi::tools::runReport},
#ifdef BJADI_HAVE_DEMO
      {"demo", runDemo},
#endif
  };
  // No command, or one not in the map, prints usage and exits 2.
  if (argc < 2) {
    usage();
    return 2;
  }
  auto it = commands.find(argv[1]);
  if (it == commands.end()) {
    usage();
    return 2;
  }
  // The command gets only the arguments after its name; an exception escaping it is printed with
  // the command name and exits 1, while the commands themselves return 2 for their usage errors.
  try {
    return it->second(std::vector<std::string>(argv + 2, argv + argc));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bjadi-admin %s: %s\n", argv[1], e.what());
    return 1;
  }
}
