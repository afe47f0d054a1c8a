// Report series: one small table per printed page, named base + page number
// ("<report dir>/X01" -> X011.dbf, X012.dbf, ...), with the fields LAP (the
// line), DETEK (its print and colour letters) and DTFONT (point size).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::output {

// A free series base: the report directory + "/X" + two digits, trying
// 01..99 then 00, the first that no running program holds. The name is this
// program's until deleteSeries (or the program's end, a kill included): a
// lock on the file base + ".lck" marks it, and files a program that no
// longer runs left under a name are removed when the name is taken again.
// When all 100 are held it says so on the message line and returns an empty
// text; the caller must then give up its report.
std::string LCIPTAFILE();
// A free scratch-table name: the report directory + "/Z" + two digits + "1"
// (same order and rule as LCIPTAFILE; given back by deleteScratch). Also
// switches console echo back on.
std::string CREATETEMPLETE();

// Starts page `page` of a series: shows "Halaman : n" at row 24, column 65,
// creates the page table `name` (replacing it) and opens it exclusively
// under `alias` as the current work area. False when the operator gave up
// the open. Throws std::invalid_argument for a name outside the report
// directory (such as an empty base), since the caller would otherwise write
// its lines into whatever table is current.
bool BUATLAPORAN(const std::string& name, int page, bool quiet = true, std::string_view alias = "lapor");

// One line of a page table.
struct PageLine {
  std::string lap;    // trailing blanks removed
  std::string detek;  // trailing blanks removed
  int dtfont = 0;
};

// base + page number: the page table's name without extension.
std::string pageName(const std::string& base, int page);

// Reads page `page` of the series (opened exclusively and closed again).
// A page that cannot be opened (the operator gave up) gives no lines.
std::vector<PageLine> readPage(const std::string& base, int page);

// Deletes every file of the base's directory whose name begins with the
// base's file name and ends in ".dbf" (letter case ignored), and gives the
// name back.
void deleteSeries(const std::string& base);

// Deletes a scratch table and its index file and gives the name back.
void deleteScratch(const std::string& name);

// Gives back a series base or scratch name this program holds (its files stay).
void releaseName(const std::string& name);

}  // namespace bjadi::output
