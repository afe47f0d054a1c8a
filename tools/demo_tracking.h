// A delivery note of today with its receivable open and on no memo yet, so
// the list of notes not yet returned shows a row for its default dates.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillTrackingDemo(const std::filesystem::path& root, const std::string& period, const std::string& adminNik);

}  // namespace bjadi::tools::demo
