// Demo rows of the head office's purchases and shipments beyond the stock
// demo: suppliers, two purchase receipts and a purchase return, branch
// orders, a shipment to branch J (received there) and a return from it (on
// items no other demo story uses, BJ0013 to BJ0015), so
// the shipment, purchase and turnover reports all show rows. Header and
// ledger rows only: the demo regenerates the balances afterwards.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillPurchasesDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik);

}  // namespace bjadi::tools::demo
