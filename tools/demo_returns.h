// The demo rows of the returns and cancellations: delivery notes printed and
// not, their receivable, return drafts with the sales administration's
// approval (in the directory "d:\data\sales\" seen from the start
// directory), a branch return, imaginary shipments and returns, and a
// goods-not-loaded register.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

// `root` is an installation filled by fillDemo; the program is started from
// `startDir`.
void fillReturnsDemo(const std::filesystem::path& root, const std::filesystem::path& startDir,
                     const std::string& adminNik);

}  // namespace bjadi::tools::demo
