/*
 * Sets up and removes a scratch demo installation for the terminal tests, and drives the sign-in
 * screens. The constructor takes the build directory from BJADI_BUILD_DIR, or the current
 * directory when it is unset, and creates an empty directory under the system temp directory.
 * install runs the admin tool inside it. The sign-in helpers act on a TmuxSession opened over that
 * directory.
 */
#include "demo_installation.h"

#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

DemoInstallation::DemoInstallation(const std::string& name)
    : build_(std::getenv("BJADI_BUILD_DIR") ? std::getenv("BJADI_BUILD_DIR") : "."),
      dir_(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
  // Clearing first means a directory left by an earlier process with the same pid starts empty;
  // these throwing overloads make a failure end the constructor.
  fs::remove_all(dir_);
  fs::create_directories(dir_);
  // The report directory set here is overridden by a later BJADI_REPORT_DIR entry, as DemoTest
  // adds, because TmuxSession keeps the last entry of each name.
  env = {std::string("BJADI_TODAY=") + kToday, "ASAN_OPTIONS=detect_leaks=0", "TERM=xterm-256color",
         // Report pages of sessions the test ends stay in the scratch directory.
         "BJADI_REPORT_DIR=" + (dir_ / "tmplap").string()};
}

DemoInstallation::~DemoInstallation() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  fs::remove_all(dir_, ignored);
}

int DemoInstallation::install(const std::string& nik, const std::string& password, std::string* output,
                              const std::string& options) {
  // The day is set on the command line because `env` is not used here, 2>&1 folds errors into
  // `output`, and `options` stays unquoted so it can carry several words.
  return runCommand("cd " + shellQuote(dir_.string()) + " && BJADI_TODAY=" + kToday + " " + admin() +
                        " demo data --operator " + shellQuote(nik) + " --password " + shellQuote(password) + " " +
                        options + " 2>&1",
                    output);
}

std::string DemoInstallation::program() const { return shellQuote((build_ / "bjadi").string()); }
std::string DemoInstallation::admin() const { return shellQuote((build_ / "bjadi-admin").string()); }

::testing::AssertionResult enterNik(TmuxSession& t, const std::string& nik) {
  // Returning the first failed check keeps its message and screen capture.
  if (auto r = shows(t, "OPERATOR YANG DIIJINKAN"); !r) return r;
  return pressAndSee(t, {nik, "Enter"}, "ADMINISTRATOR");
}

::testing::AssertionResult signIn(TmuxSession& t, const std::string& nik, const std::string& password) {
  if (auto r = enterNik(t, nik); !r) return r;
  return pressAndSee(t, {password, "Enter"}, "Bln Proses");
}
