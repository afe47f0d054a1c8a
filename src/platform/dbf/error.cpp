#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

namespace {

// A message passed on from a lower layer already names the file. A NUL
// byte (read from a field) is shown as \0: it would end the message there.
std::string naming(const std::filesystem::path& file, const std::string& what) {
  const std::string prefix = file.string() + ": ";
  std::string text = what.compare(0, prefix.size(), prefix) == 0 ? what : prefix + what;
  for (size_t at = text.find('\0'); at != std::string::npos; at = text.find('\0', at + 2)) text.replace(at, 1, "\\0");
  return text;
}

}  // namespace

Error::Error(std::filesystem::path file, const std::string& what)
    : std::runtime_error(naming(file, what)), file_(std::move(file)) {}

}  // namespace bjadi::dbf
