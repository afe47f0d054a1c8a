// The workstation's printer settings: the setup row keyed by byte 0xEE and
// the first nine characters of the computer's name, and the margin dialog.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::output {

struct Margins {
  double left = 0, right = 0, top = 0, bottom = 0;  // NLEFTMARGIN .. NBOTTOMMARGIN
  int linesLandscape = 45, linesPortrait = 70;      // NBARISLAND, NBARISPORT
};

// "\xEE" + the first nine characters of gethostname().
std::string marginRowKey();
std::string marginRowKey(std::string_view hostName);

// KET: four "99.99" margins, then the landscape and portrait line counts
// in two characters each (24 characters).
std::string formatMarginRow(const Margins& m);
Margins parseMarginRow(std::string_view ket);

// Copies between the settings and the run state.
Margins currentMargins();
void setCurrentMargins(const Margins& m);

// Writes the settings to this workstation's setup row (appended when
// missing). False when the setup table cannot be opened.
bool saveMarginRow(const Margins& m);

// The "Set Margin Laser" dialog.
void SETMGRN();

}  // namespace bjadi::output
