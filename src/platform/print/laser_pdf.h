// Renders text pages for a laser printer as a PDF file: a monospaced
// TrueType font (the box and block characters included) at a given point
// size and pitch, lines a fixed step apart from the top of the printable area.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bjadi::print {

struct LaserLine {
  std::string text;       // code page 437 bytes, trailing blanks already removed
  double pointSize = 12;
  double cpi = 0;         // characters per inch; 0 = the font's natural width
};

struct LaserPage {
  double widthPt = 612, heightPt = 1008;  // the sheet; Legal portrait by default
  double leftPt = 18;                     // where every line starts
  double topPt = 18;                      // top of the printable area
  double lineStepPt = 12;                 // 1/6 inch
  int leadingBlankLines = 0;
  std::vector<LaserLine> lines;
};

// The monospaced font used: $BJADI_PRINT_FONT or DejaVu Sans Mono.
std::filesystem::path laserFontPath();

// Writes the pages as one PDF document. False with a reason on failure.
bool renderLaserPdf(const std::vector<LaserPage>& pages, const std::filesystem::path& out,
                    std::string& error);

}  // namespace bjadi::print
