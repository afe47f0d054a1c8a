// Master-data lookups and codes: branches and their letters, the item,
// employee (driver), office and company lookups with their pick lists. Each
// routine works on tables its caller has already opened in the process's
// session (bjadi::store::db()) and keeps the caller's current area.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "store/catalogue.h"

namespace bjadi::lookups {

// The branch letters in picker order; "G" is not a branch but lets an
// operator choose one. The same constant as the table catalogue's.
inline constexpr std::string_view BRANCH_LETTERS = store::kBranchLetters;

// The branch picker: a box of the sixteen branches, one letter read on row
// 24. Returns the letter typed when it is one of BRANCH_LETTERS ("G"
// included), else "" (also for a blank or Esc). The screen is restored.
std::string KODECABANG();

// One-line picker on row 24: key, label, key, label ... centred, then one
// character read right after, upper-cased. Returns what was typed, unchecked.
struct PickerColours {
  std::string key = "W+/r";
  std::string label = "W/n";
};
std::string PILIHCABANG(const std::vector<std::string>& keys, const std::vector<std::string>& labels,
                        const PickerColours& colours = {});

// The branch's name: "PUSAT      ", "SOLO       ", ... (the first eight
// padded to 11), "MAKASAR", ...; any other letter "PERWAKILAN   ".
std::string CABANG(std::string_view letter);

// Item lookup in MASTBRJ. "?" in the code opens the pick list by code from
// the text before it, "/" by name from the text before it; the chosen code
// replaces the typed one. `copy` receives the code. True when the code is in
// MASTBRJ, otherwise `result` (so report screens accept any range bound).
// An empty colour means "W+/b" ("W+/w" on monochrome).
bool CARIMASTERBARANG(std::string& kode, std::string& copy, std::string_view colour = {}, bool result = true);

// NAMA of the item in the open MASTBRJ; blanks when the code is not there.
std::string NMS(std::string_view kode);

// Employee lookup in the open KARYAWAN ("?" opens the pick list). False when
// the NIK is not there; else, when row >= 0, NAMA is written at (row, col).
bool GETDRIVER(std::string& nik, int row = -1, int col = -1, std::string_view colour = {});

// Office code check in SETUP: a row keyed exactly by the code makes it
// valid and gives its KET in `value`; the row "CBNG"+code gives the office
// name (KET positions 11-30) in `name`. False for an unknown or empty code.
bool GETCB(std::string& code, std::string& value, std::string& name);

// Company lookup in GENERAL: rows chr(178)+"CODE"+id+n hold element n of the
// company record (element 2 the name). "?" in the id lists the companies.
struct CompanyView {
  std::string boxColour;
  bool showAll = false;  // an empty id is accepted; every element is shown from row 4
  std::string listColour;
  int row = -1, col = 0;  // where the company name is written (row < 0: nowhere)
  std::string nameColour;
};
bool CID(std::string& id, std::vector<std::string>& record, const CompanyView& view = {});

}  // namespace bjadi::lookups
