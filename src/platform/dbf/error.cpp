#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

namespace {

// A message passed on from a lower layer already names the file.
std::string naming(const std::filesystem::path& file, const std::string& what) {
  const std::string prefix = file.string() + ": ";
  return what.compare(0, prefix.size(), prefix) == 0 ? what : prefix + what;
}

}  // namespace

Error::Error(std::filesystem::path file, const std::string& what)
    : std::runtime_error(naming(file, what)), file_(std::move(file)) {}

}  // namespace bjadi::dbf
