// The workstation's report directory: report series, scratch tables, PDF,
// dot-matrix and workbook files of this user. Local, never on the data share.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::output {

// $BJADI_REPORT_DIR, else $XDG_CACHE_HOME/bjadi/tmplap, else
// ~/.cache/bjadi/tmplap; created (with its parents) when missing.
std::filesystem::path reportDirectory();

// A file of the report directory no other file has taken yet:
// <stem>-<yyyymmdd>-<hhmmss>-<n><extension>, n counting from 1.
std::filesystem::path freshReportFile(const std::string& stem, const std::string& extension);

}  // namespace bjadi::output
