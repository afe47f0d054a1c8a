// The rows of the demo installation.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bjadi::tools::demo {

struct DemoOperator {
  std::string nik, name, role;
};

struct DemoSummary {
  int items = 0, warehouses = 0, ledgerLines = 0;
  std::string period;
  std::vector<DemoOperator> operators;  // those who have an operator record
};

// True when a built-in demo person already has the NIK (the administrator
// must get another one).
bool isStaffNik(const std::string& nik);

// Fills an installation just made by `init` in `root`. The administrator
// gets `adminNik`; every demo operator signs in with `password`.
DemoSummary fillDemo(const std::filesystem::path& root, const std::string& adminNik, const std::string& password);

// The product groups and report titles the stock reports read, and the
// head office's shipments to branch J in the period directory `period`.
void fillReportDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik);

}  // namespace bjadi::tools::demo
