// A test suite over one demo installation, made once for the suite in a
// fresh temporary directory and removed after it, with a screen log behind
// the headless console for every test and no table left open between tests.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "store/access.h"
#include "demo_install.h"
#include "screen_log.h"

class DemoSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string tag = ::testing::UnitTest::GetInstance()->current_test_suite()->name();
    for (char& c : tag) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    root() = makeDemoInstallation(tag);
    ASSERT_FALSE(root().empty());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(root()); }
  // The installation: the connection file here, the tables in data/.
  static std::filesystem::path& root() {
    static std::filesystem::path r;
    return r;
  }
  void SetUp() override {
    log = useScreenLog();
    bjadi::store::db().closeAll();
    bjadi::store::db().setStartDirectory(root());
    bjadi::store::db().setSearchPath({root() / "data"});
  }
  void TearDown() override {
    bjadi::store::db().closeAll();
    releaseScreenLog();
  }
  void type(const std::string& text) { log->typeText(text); }
  std::unique_ptr<ScreenLog> log;
};
