// "Simpan TXT": the whole series as one plain text file.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "output/series.h"

namespace bjadi::output {

// Each line preceded by CR LF, trailing blanks removed, pages one after the
// other, no printer codes, no line break at the end.
std::string textCopyBytes(const std::vector<std::vector<PageLine>>& pages);

// The target file for the operator's directory and name fields: the name
// trimmed, ".txt" added when it has no extension; an empty directory is the
// current directory. nullopt (with the reason) for a name that would leave
// the directory: "." or "..", a separator, an absolute name.
std::optional<std::filesystem::path> textCopyTarget(const std::string& directory, const std::string& name,
                                                    std::string& reason);

// Makes the directory (every level) and writes pages 1..N of the series to
// the file, replacing it. False with a reason when it cannot be written.
bool copySeriesToText(const std::string& base, int pages, const std::filesystem::path& target,
                      std::string& reason);

}  // namespace bjadi::output
