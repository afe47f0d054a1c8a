// Reading a report back in tests: the lines of its pages, the words of a
// line from a column on, and bjadi-admin report run on a fixed day.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "reports/paged_report.h"
#include "store/run_command.h"

namespace bjadi::reports::test {

inline std::vector<std::string> pageLines(const MemorySink& sink) {
  std::vector<std::string> out;
  for (const auto& p : sink.pages)
    for (const auto& l : p) out.push_back(l.lap);
  return out;
}

inline std::vector<std::string> wordsFrom(const std::string& line, size_t from) {
  std::vector<std::string> out;
  std::istringstream in(line.substr(std::min(from, line.size())));
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// `bjadi-admin report ARGS` with BJADI_TODAY set to `today` (YYYY-MM-DD).
inline bjadi::testing::CommandResult adminReport(const std::string& args, const std::string& today) {
  return bjadi::testing::runCommand("BJADI_TODAY=" + today + " " + bjadi::testing::buildProgram("bjadi-admin") +
                                    " report " + args);
}

// Each of `cases` (arguments, file name, expected text) run with --out
// DIR/FILE: written, and the file (a workbook's first sheet) holds the text.
inline void expectWritten(const std::vector<std::tuple<std::string, std::string, std::string>>& cases,
                          const std::string& today, const std::filesystem::path& dir) {
  for (const auto& [args, name, expected] : cases) {
    const std::filesystem::path file = dir / name;
    const auto r = adminReport(args + " --out " + bjadi::testing::quoted(file), today);
    ASSERT_EQ(r.exitCode, 0) << args << ": " << r.output;
    const bool book = file.extension() == ".xlsx";
    const std::string got =
        bjadi::testing::runCommand((book ? "unzip -p " : "cat ") + bjadi::testing::quoted(file) +
                                   (book ? " xl/worksheets/sheet1.xml" : ""))
            .output;
    EXPECT_NE(got.find(expected), std::string::npos) << args << " " << name;
  }
}

// Each of `cases` (arguments, message) run with --out FILE: refused with
// exit 2 and the message, and FILE not written.
inline void expectRefused(const std::vector<std::pair<std::string, std::string>>& cases, const std::string& today,
                          const std::filesystem::path& file) {
  for (const auto& [args, message] : cases) {
    const auto r = adminReport(args + " --out " + bjadi::testing::quoted(file), today);
    EXPECT_EQ(r.exitCode, 2) << args;
    EXPECT_NE(r.output.find(message), std::string::npos) << args << ": " << r.output;
    EXPECT_FALSE(std::filesystem::exists(file)) << args;
  }
}

}  // namespace bjadi::reports::test
