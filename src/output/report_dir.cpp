/*
 * Picks the per-user report directory from the environment and creates it. It also builds unused
 * time-stamped file names there by counting up a numeric suffix.
 */
#include "output/report_dir.h"

#include <cstdlib>
#include <ctime>
#include <system_error>

namespace bjadi::output {

std::filesystem::path reportDirectory() {
  namespace fs = std::filesystem;
  fs::path dir;
  if (const char* env = std::getenv("BJADI_REPORT_DIR"); env && *env) {
    dir = env;
  } else if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) {
    dir = fs::path(cache) / "bjadi" / "tmplap";
  } else {
    const char* home = std::getenv("HOME");
    // With HOME unset or empty, the cache path is built under /tmp.
    dir = fs::path(home && *home ? home : "/tmp") / ".cache" / "bjadi" / "tmplap";
  }
  std::error_code ec;
  // A creation failure is swallowed in ec, and the path is returned whether or not it exists.
  fs::create_directories(dir, ec);
  return dir;
}

std::filesystem::path freshReportFile(const std::string& stem, const std::string& extension) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  const auto dir = reportDirectory();
  // The first n whose file does not exist is returned. Only existence is tested.
  for (int n = 1;; ++n) {
    auto file = dir / (stem + "-" + stamp + "-" + std::to_string(n) + extension);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return file;
  }
}

}  // namespace bjadi::output
