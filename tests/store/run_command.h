// Runs a command line through the shell and collects its standard output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace bjadi::testing {

struct CommandResult {
  int exitCode = -1;
  std::string output;
};

inline CommandResult runCommand(const std::string& commandLine) {
  CommandResult r;
  FILE* p = ::popen((commandLine + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  int status = ::pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// A program of the build tree (tests run with BJADI_BUILD_DIR set).
inline std::string buildProgram(const std::string& name) {
  const char* dir = std::getenv("BJADI_BUILD_DIR");
  return (std::filesystem::path(dir ? dir : ".") / name).string();
}

inline std::string quoted(const std::filesystem::path& p) { return "'" + p.string() + "'"; }

}  // namespace bjadi::testing
