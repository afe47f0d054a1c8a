// Hands a finished file to the desktop's opener so the operator sees it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bjadi::sheet {

// The opener command: $BJADI_OPENER (split at blanks, never given to a
// shell), else xdg-open when it is installed and a display is available.
std::optional<std::vector<std::string>> openerCommand();

// Starts the opener on the file without waiting for it; false when there
// is no opener or it cannot be started.
bool openWithOpener(const std::filesystem::path& file);

}  // namespace bjadi::sheet
