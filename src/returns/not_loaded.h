// The register of goods a carrier did not load (EXPED7): loading a register
// by number, numbering a new one from its SETUP counter, saving its lines
// (records reused in order, surplus ones deleted) and its hand-over form.
// The register moves no stock; REALISASI is counted by the branch-return
// realisation alone and never written here.
//
// Areas: "EXPED7" (EXPED71 on NOMOR active), "SETUP", "MASTBRJ".
#pragma once

#include <optional>
#include <string>

#include "platform/dbf/dbf.h"
#include "reports/paged_report.h"
#include "entry/document_number.h"
#include "entry/line_values.h"

namespace bjadi::returns {

// Elements of a register line.
enum RegisterCol { RNO = 1, RSJ = 2, RKODE = 3, RNAMA = 4, RBOX = 5, RQTY = 6, RFORM = 7, RDOS = 8, RRELASI = 9 };

// The SETUP key of the register counter: byte 0xEB and "EXPMUNTAH".
inline constexpr std::string_view kRegisterCounter = "\xEB" "EXPMUNTAH";

entry::Line registerBlankLine(int position);

// A number typed as digits is right-aligned in the register's ten places.
std::string registerNumberText(std::string_view typed);

struct Register {
  std::string number;  // ten characters; blank for a new register
  Date date;
  std::string relasi;
  entry::Lines lines;  // always ends with a blank line
  entry::DocumentNumber numbering;  // a register found is corrected
};

// The register of that number (date and relation from its first record),
// or a new one (number blanked) when there is none.
Register loadRegister(const std::string& number, const Date& today);

// Why the lines may not be saved ("" when they may): a line holding less
// than the branch returns already counted on its record, or the registers
// of a delivery note and item together holding more than it shipped.
// Areas "EXPED7", "Kartu" (FORM+INVOICE+KODE).
std::string registerRefusal(const Register& reg);

// Saves the lines with a delivery note under the number DocumentNumber
// settles (a new register takes the counter's next free number), checked by
// registerRefusal under the save lock, which the branch-return realisation
// holds while it counts into the register. Nothing, with the reason shown,
// when the check refused, the counter row is missing ("nomerator belum
// disetup") or the register was changed elsewhere since it was loaded.
// Returns the number; `refusal`, when given, receives the check's reason.
std::optional<std::string> saveRegister(Register& reg, std::string* refusal = nullptr);

// The one-page hand-over form.
void registerForm(reports::PageSink& sink, const Register& reg);

}  // namespace bjadi::returns
