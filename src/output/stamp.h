// Date and time printed in page footers: "dd-mm-yyyy" and "hh:mm:ss".
#pragma once

#include <optional>
#include <string>

namespace bjadi::output {

struct Stamp {
  std::string date, time;
};

// The local date and time now, or the fixed stamp when one is set.
Stamp nowStamp();
// Fixes the stamp (tests compare printed bytes); nullopt goes back to the clock.
void setFixedStamp(std::optional<Stamp> stamp);

// "Halaman : p/n  dicetak Tgl. dd-mm-yyyy, hh:mm:ss"
std::string pageFooter(int page, int pages);

}  // namespace bjadi::output
