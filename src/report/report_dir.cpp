/*
 * Picks the report directory from the environment, in order of precedence, and makes sure it
 * exists.
 */
#include "report/report_dir.h"

#include <cstdlib>
#include <system_error>

namespace bjadi::report {

std::filesystem::path reportDirectory() {
  namespace fs = std::filesystem;
  fs::path dir;
  if (const char* env = std::getenv("BJADI_REPORT_DIR"); env && *env) {
    dir = env;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
    dir = fs::path(cache) / "bjadi" / "tmplap";
  } else {
    const char* home = std::getenv("HOME");
    dir = fs::path(home && *home ? home : "/tmp") / ".cache" / "bjadi" / "tmplap";
  }
  // Because of the error code, a failure to create the directory does not throw, and the path is
  // returned anyway.
  std::error_code ec;
  fs::create_directories(dir, ec);
  return dir;
}

}  // namespace bjadi::report
