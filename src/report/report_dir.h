// The workstation's report directory: report series, scratch tables, PDF,
// dot-matrix and workbook files of this user. Local, never on the data share.
#pragma once

#include <filesystem>

namespace bjadi::report {

// $BJADI_REPORT_DIR, else $XDG_CACHE_HOME/bjadi/tmplap, else
// ~/.cache/bjadi/tmplap; created (with its parents) when missing.
std::filesystem::path reportDirectory();

}  // namespace bjadi::report
