// Raw printer output to a file and to a device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/print/raw_port.h"

using bjadi::print::RawPort;
namespace fs = std::filesystem;

static std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(RawPort, FileIsReplacedByTheFirstRunAndExtendedByLaterOnes) {
  fs::path file = fs::temp_directory_path() / ("rawport-" + std::to_string(::getpid()) + ".prn");
  { std::ofstream(file) << "old contents"; }
  RawPort port(file.string());
  ASSERT_TRUE(port.open());
  // The length is given explicitly so the string holds exactly these six bytes, form feed
  // included.
  ASSERT_TRUE(port.write(std::string("copy1\x0C", 6)));
  ASSERT_TRUE(port.close());
  ASSERT_TRUE(port.open());
  ASSERT_TRUE(port.write("copy2"));
  ASSERT_TRUE(port.close());
  // The literal is split so the hex escape stops at the form feed instead of taking the following
  // c as a hex digit. The result shows that the first open truncated the file and the second
  // appended to it.
  EXPECT_EQ(slurp(file), std::string("copy1\x0C" "copy2"));
  fs::remove(file);
}

TEST(RawPort, DeviceIsWrittenAndMissingDirectoryIsAnError) {
  RawPort device("/dev/null");
  EXPECT_TRUE(device.open());
  EXPECT_TRUE(device.write("x"));
  EXPECT_TRUE(device.close());
  RawPort nowhere("/nonexistent-dir/lpt");
  EXPECT_FALSE(nowhere.open());
  // The error text names the path that could not be opened.
  EXPECT_NE(nowhere.error().find("/nonexistent-dir/lpt"), std::string::npos);
}
