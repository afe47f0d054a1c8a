// File names matched without regard to letter case on a case-sensitive
// file system.
#pragma once

#include <filesystem>
#include <optional>

namespace bjadi::dbf {

// The existing file or directory that `path` names when every component is
// compared without regard to (ASCII) case; an exact match is preferred.
// A relative path is taken from the process's current directory.
std::optional<std::filesystem::path> resolveNoCase(const std::filesystem::path& path);

}  // namespace bjadi::dbf
