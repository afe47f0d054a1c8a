// A demo installation for driving the real program: a scratch directory
// filled by `bjadi-admin demo` with the day fixed, the environment the
// program runs with there, and the sign-in every session starts with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tmux_session.h"

class DemoInstallation {
 public:
  // The day the installation is made on and the program runs on.
  static constexpr const char* kToday = "2026-12-10";

  // A fresh, empty scratch directory named `name` plus the process id; it
  // is removed again with the object.
  explicit DemoInstallation(const std::string& name);
  ~DemoInstallation();
  DemoInstallation(const DemoInstallation&) = delete;
  DemoInstallation& operator=(const DemoInstallation&) = delete;

  // Runs `bjadi-admin demo data` in the scratch directory with one operator
  // (and `options`, such as the production database's "--sql SERVER");
  // returns its exit status, its output (with errors) in `output`.
  int install(const std::string& nik, const std::string& password, std::string* output,
              const std::string& options = {});

  const std::filesystem::path& dir() const { return dir_; }
  const std::filesystem::path& build() const { return build_; }
  // The program and the admin tool, quoted for a shell command.
  std::string program() const;
  std::string admin() const;

  // NAME=VALUE for the program: the fixed day, a terminal, no key file, a
  // report directory in the scratch directory. A later entry of the same
  // name replaces an earlier one.
  std::vector<std::string> env;

 private:
  std::filesystem::path build_, dir_;
};

// Waits for the sign-in box, types `nik` and waits for the operator's name
// (the demo operator is ADMINISTRATOR).
::testing::AssertionResult enterNik(TmuxSession& t, const std::string& nik);
// The whole sign-in, up to the main menu.
::testing::AssertionResult signIn(TmuxSession& t, const std::string& nik, const std::string& password);
