#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

Error::Error(std::filesystem::path file, const std::string& what)
    : std::runtime_error(file.string() + ": " + what), file_(std::move(file)) {}

}  // namespace bjadi::dbf
