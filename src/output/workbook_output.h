// A finished workbook handed to the operator: saved under a new name in the
// report directory and opened with the desktop's opener when there is one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/sheet/workbook.h"

namespace bjadi::output {

// Saves the workbook as <report dir>/<stem>-<date>-<time>-<n>.xlsx, starts
// the opener on it and tells the operator the file name. nullopt (and no
// message) when the file cannot be written: the export then does nothing.
std::optional<std::filesystem::path> leaveWorkbookOpen(const sheet::Workbook& book, const std::string& stem);

}  // namespace bjadi::output
