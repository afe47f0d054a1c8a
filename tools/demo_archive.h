// Demo rows of the production archive and of what the requests name: two
// request forms to return (" 20" RPJ0000001 with two lines, " 25"
// RPN0000001 with one), the items' unit factors, the machines and the cost
// centres of the demo's requests (MS01, MS02; CC01, CC02) and the counters
// their realisations are numbered from.
#pragma once

#include <filesystem>

namespace bjadi::tools::demo {

void fillArchiveDemo(const std::filesystem::path& root);

}  // namespace bjadi::tools::demo
