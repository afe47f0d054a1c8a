// A private report directory, the headless console (keeping every message
// shown on row 24 while a key was awaited) and helpers that write report
// series the way the reports do.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "output/series.h"
#include "output/stamp.h"
#include "store/access.h"
#include "../store/run_command.h"

namespace bjadi::testing {

struct Line {
  std::string lap, detek;
};
using Page = std::vector<Line>;

// The headless console that also notes what the message line showed each
// time the program waited for a key.
class MessageRecorder : public console::Headless {
 public:
  int readKey(double seconds) override {
    std::string row = console::screen().rowText(24);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    if (!row.empty() && (shown_.empty() || shown_.back() != row)) shown_.push_back(row);
    return Headless::readKey(seconds);
  }
  // True when some message line held the text.
  bool saw(const std::string& text) const {
    for (const auto& row : shown_)
      if (row.find(text) != std::string::npos) return true;
    return false;
  }
  std::string all() const {
    std::string out;
    for (const auto& row : shown_) out += row + "\n";
    return out;
  }

 private:
  std::vector<std::string> shown_;
};

class ReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int counter = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("bjadi-report-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir_);
    ::setenv("BJADI_REPORT_DIR", dir_.c_str(), 1);
    ::setenv("BJADI_RAW_PRINTER", (dir_ / "lpt1.prn").c_str(), 1);
    console::useHeadless();
    recorder_ = std::make_unique<MessageRecorder>();
    console::screen().setBackend(recorder_.get());
    keys_ = recorder_.get();
    output::setFixedStamp(output::Stamp{"13-12-2026", "10:11:12"});
  }
  void TearDown() override {
    store::db().closeAll();
    output::setFixedStamp(std::nullopt);
    ::unsetenv("BJADI_RAW_PRINTER");
    console::useHeadless();  // the recorder goes with the test
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Writes the pages through BUATLAPORAN as a report does; returns the base.
  std::string writeSeries(const std::vector<Page>& pages) {
    std::string base = output::LCIPTAFILE();
    EXPECT_FALSE(base.empty());
    for (size_t p = 0; p < pages.size(); ++p) {
      EXPECT_TRUE(output::BUATLAPORAN(base + std::to_string(p + 1), static_cast<int>(p + 1), true, "lapor"));
      auto& area = store::db().select("lapor");
      for (const Line& line : pages[p]) {
        store::APP_REC();
        area.replace("LAP", line.lap);
        area.replace("DETEK", line.detek);
        area.unlock();
      }
      store::db().close("lapor");
    }
    return base;
  }

  static std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }


 public:
  static std::string run(const std::string& command) { return runCommand(command).output; }

 protected:
  int seriesFiles() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.path().extension() == ".dbf") ++n;
    return n;
  }

  std::filesystem::path dir_;
  std::unique_ptr<MessageRecorder> recorder_;
  MessageRecorder* keys_ = nullptr;
};

}  // namespace bjadi::testing
