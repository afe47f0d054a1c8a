// The fixture of a terminal run on a demo installation of its own: made in
// SetUp for the administrator 1001 (password "rahasia1"), with the report
// directory inside it, and the period's tables read back as tests need.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "demo_installation.h"
#include "e2e_text.h"
#include "period_tables.h"
#include "platform/dbf/dbf.h"
#include "tmux_session.h"

class DemoTest : public ::testing::Test {
 protected:
  // `name` names the scratch directory (see DemoInstallation).
  explicit DemoTest(const std::string& name) : demo(name) {}

  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
    demo.env.push_back("BJADI_REPORT_DIR=" + (dir / "rep").string());
  }

  // Calls `row` with every record of a table of the period directory.
  void eachRow(const char* table, const std::function<void(bjadi::dbf::Area&)>& row) { eachPeriodRow(dir, table, row); }
  double balance(const std::string& code, const std::string& wh) { return periodBalance(dir, code, wh); }
  // The report on the screen saved as out/NAME.txt.
  void saveAsText(TmuxSession& t, const std::string& name) { saveReportAsText(t, dir / "out", name); }

  DemoInstallation demo;
  const std::filesystem::path dir = demo.dir();
};
