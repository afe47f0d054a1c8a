// Demo rows of the head office's shipments to branches S and B and to the
// Batam site, some received and some still under way, and of the returns
// from those branches, one realised at the head office and one not; so the
// branch shipment reports and the arrival recapitulation show rows.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillBranchShipmentDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik);

}  // namespace bjadi::tools::demo
