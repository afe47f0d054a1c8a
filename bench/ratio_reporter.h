// What every benchmark here shares: the row count to generate and a reporter
// that keeps each case's wall time, so that "ours" and "sqlite" runs of the
// same case print as one "ratio <case> <ours / sqlite>" line.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bjadi::bench {

// BJADI_BENCH_ROWS, or a million rows; never fewer than `least`.
inline size_t benchRows(size_t least) {
  const char* env = std::getenv("BJADI_BENCH_ROWS");
  return std::max<size_t>(least, env ? std::strtoul(env, nullptr, 10) : 1000000);
}

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Wall seconds per iteration by case name as registered ("snapshot/ours").
  std::map<std::string, double> seconds;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      seconds[r.run_name.function_name] = r.real_accumulated_time / double(std::max<int64_t>(1, r.iterations));
    ConsoleReporter::ReportRuns(runs);
  }
  // Prints the ratio line of `name` from its "/ours" and "/sqlite" runs.
  void printRatio(const std::string& name) {
    const double o = seconds[name + "/ours"], s = seconds[name + "/sqlite"];
    std::printf("ratio %s %.2f\n", name.c_str(), s > 0 ? o / s : 0.0);
  }
};

}  // namespace bjadi::bench
