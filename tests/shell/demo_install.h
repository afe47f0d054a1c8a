// A demo installation made by the real admin tool in a fresh temporary
// directory (data in DIR/data, the connection file in DIR), for tests that
// work on real tables.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Empty path when the tool failed.
inline std::filesystem::path makeDemoInstallation(const std::string& tag, const std::string& extraArgs = {}) {
  namespace fs = std::filesystem;
  const char* build = std::getenv("BJADI_BUILD_DIR");
  const fs::path admin = fs::absolute(build ? build : ".") / "bjadi-admin";
  fs::path dir = fs::temp_directory_path() / ("bjadi-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string cmd = "cd '" + dir.string() + "' && BJADI_TODAY=2026-12-10 ASAN_OPTIONS=detect_leaks=0 '" +
                    admin.string() + "' demo data --password rahasia1 " + extraArgs + " >/dev/null";
  if (std::system(cmd.c_str()) != 0) return {};
  return dir;
}
