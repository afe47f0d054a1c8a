// The demo's stock count: product groups for the variance report and a
// counted warehouse whose tags differ from the book on a few items.
#pragma once

#include <filesystem>
#include <string>


namespace bjadi::tools::demo {

// Writes the GOLONG rows of every item group and, in the period directory
// (`period` under `root`), tags over the first items of warehouse GD03
// counted today.
void fillCounting(const std::filesystem::path& root, const std::string& period, const std::string& operatorNik);

}  // namespace bjadi::tools::demo
