// One private cupsd for a test process (tests/print/cups_server.sh): its
// socket in CUPS_SERVER while it runs; `why` says why it could not start.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../store/run_command.h"

namespace bjadi::testing {

struct PrivateCups {
  std::filesystem::path dir;
  std::string why;

  static std::string scriptPath() {
    const char* src = std::getenv("BJADI_SOURCE_DIR");
    std::filesystem::path root =
        src ? std::filesystem::path(src) : std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    return (root / "tests" / "print" / "cups_server.sh").string();
  }
  // With the queues "bjadi-raw" (the default) and "bjadi-closed", or none.
  void start(const std::string& name, bool empty) {
    dir = std::filesystem::temp_directory_path() / ("bjadi-cups-" + name + "-" + std::to_string(::getpid()));
    std::string out = runCommand("bash " + scriptPath() + " start " + dir.string() + (empty ? " empty" : "")).output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    std::string sock = out.substr(out.find_last_of('\n') == std::string::npos ? 0 : out.find_last_of('\n') + 1);
    if (sock.find("cups.sock") == std::string::npos || !std::filesystem::exists(sock)) {
      why = out.empty() ? "the server script said nothing" : out;
      return;
    }
    ::setenv("CUPS_SERVER", sock.c_str(), 1);
  }
  void stop() {
    runCommand("bash " + scriptPath() + " stop " + dir.string());
    ::unsetenv("CUPS_SERVER");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // The job files the server holds, in job order.
  std::vector<std::filesystem::path> jobFiles() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(dir / "spool"))
      if (e.path().filename().string().rfind("d", 0) == 0) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }
};

}  // namespace bjadi::testing
