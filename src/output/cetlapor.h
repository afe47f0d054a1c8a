// The output of a finished report series: where it goes, then its deletion.
#pragma once

#include <string>

namespace bjadi::output {

// Asks "Laporan Mau Dicetak Ke" (Monitor, Printer, Printer Laser, Simpan
// TXT, Simpan PDF, Batal) until the operator chooses something other than
// the viewer, then deletes the series. True when the last choice was one of
// the printers and every page chosen went out to it (a print cancelled in
// its dialog or refused by the printer is false). Nothing is shown for 0
// pages (false).
bool CETLAPOR(const std::string& base, int width, int pages, const std::string& title, int margin = 10,
              int frozen = 0, int headerRows = 1, bool signature = true);

// The dot-matrix dialog and printing ("Printer"); true when it printed.
bool printDotMatrix(const std::string& base, int pages, const std::string& title, int margin);
// Windows printing of the series ("Printer Laser"); true when every page
// was handed to the printer.
bool PRINTWINDOWS(const std::string& base, int width, bool landscape, int pages, bool signature);
// The "Simpan TXT" dialog and copy.
void copyToTextFile(const std::string& base, int pages);

}  // namespace bjadi::output
