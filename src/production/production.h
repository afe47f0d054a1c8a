// The production side's menu entries.
#pragma once

#include <string>

namespace bjadi::production {

// Realisation of result notes ("LHP", "LHPN") and goods notes ("NPB", "NPBN").
void NEWLHP(const std::string& kind);
void NEWNPB(const std::string& kind);

}  // namespace bjadi::production
