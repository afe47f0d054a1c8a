// Tests of screens on the headless console: a blank screen and an empty key
// script before each test.
#pragma once

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"

class HeadlessTest : public testing::Test {
 protected:
  void SetUp() override { keys = &bjadi::console::useHeadless(); }
  bjadi::console::Console& s = bjadi::console::screen();
  bjadi::console::Headless* keys = nullptr;
};
