/*
 * Finds an existing file whose path matches a given one except for letter case. resolveNoCase
 * normalises the path and returns it at once when it exists; otherwise it walks it component by
 * component, keeping exact names and scanning each directory for a case-insensitive match.
 * hostPath only turns backslash separators into forward slashes.
 */
#include "platform/dbf/path_lookup.h"

#include <strings.h>

#include <algorithm>
#include <system_error>

#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

namespace fs = std::filesystem;

std::optional<fs::path> resolveNoCase(const fs::path& path) {
  std::error_code ec;
  fs::path full = path.is_absolute() ? path : fs::current_path(ec) / path;
  full = full.lexically_normal();
  if (fs::exists(full, ec)) return full;

  fs::path at = full.root_path();
  for (const auto& part : full.relative_path()) {
    if (part.empty()) continue;
    fs::path exact = at / part;
    if (fs::exists(exact, ec)) {
      at = std::move(exact);
      continue;
    }
    std::optional<fs::path> match;
    for (fs::directory_iterator it(at, ec), end; !ec && it != end; it.increment(ec)) {
      // Several spellings of one name: take the first in byte order, so every run agrees.
      if (strcasecmp(it->path().filename().c_str(), part.c_str()) == 0 && (!match || it->path() < *match))
        match = it->path();
    }
    // A component that nothing in the directory matches, or a directory that cannot be listed,
    // fails the whole path.
    if (!match) return std::nullopt;
    at = std::move(*match);
  }
  return at;
}

fs::path hostPath(std::string_view dataPath) {
  std::string s(dataPath);
  std::replace(s.begin(), s.end(), '\\', '/');
  return fs::path(s);
}

}  // namespace bjadi::dbf
