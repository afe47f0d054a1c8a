// Demo rows for the realisation variance reports: two export items (C0001,
// EX0001, no other demo story uses them), the production archive's result
// notes of today (job and non job, one line of an AA62 item), and the
// "PROD+" realisation of some of their lines and of the production
// database's note HPC0000001 in branch P. Header and ledger rows only: the
// demo regenerates the balances afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillVarianceNotesDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik);

}  // namespace bjadi::tools::demo
