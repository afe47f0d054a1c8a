// Writes finished pages of text into a report series and hands it to the
// output choice.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "movements/transfer_forms.h"

namespace bjadi::movements {

// Writes the pages (every line with the code `detek`, or with `titleDetek`
// for the first `titleLines` lines of each page) into a new series and
// runs CETLAPOR on it. True when the series went to a printer. Nothing is
// shown when no series name is free.
bool outputPages(const std::vector<Page>& pages, int width, const std::string& title,
                 std::string_view detek = "C", int titleLines = 0, std::string_view titleDetek = "C");

// Direct printing on the dot-matrix printer: "Siapkan printer, Tekan
// Sembarang tombol", the bytes sent to the raw target, and where they went
// (or why they did not) told on the message line.
void printRaw(const std::string& bytes);

}  // namespace bjadi::movements
