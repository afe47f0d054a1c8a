// Demo rows of branch P's production receipts (two result notes on two jobs
// and one receipt numbered "FA", which the recap per warehouse leaves out)
// and of a delivery note, dated today, so the production reports per job,
// per warehouse and per date show rows with their default dates; and a
// receipt of three days ago entered today, for the late-entry evaluation.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillProductionReportDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik);

}  // namespace bjadi::tools::demo
