// The demo's delivery notes on their way through the memoranda: one at
// every stage, so every memo screen and list has something to show.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

// `root` is an installation filled by fillDemo, `period` its period directory.
void fillDispatchDemo(const std::filesystem::path& root, const std::string& period, const std::string& adminNik);

}  // namespace bjadi::tools::demo
