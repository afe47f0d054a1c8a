/*
 * Reads back the text the tests check: whole files, the lines of a captured screen, screen columns
 * in UTF-8 lines, and the keys that save a shown report as a text file.
 */
#include "e2e_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // If the file cannot be opened nothing is inserted, so the result stays empty.
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> screenLines(const std::string& screen) {
  std::vector<std::string> lines;
  std::istringstream in(screen);
  // getline drops each '\n', and a final newline adds no empty line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int columnOf(const std::string& line, const std::string& text) {
  const size_t at = line.find(text);
  if (at == std::string::npos) return -1;
  int col = 0;
  // Only bytes that are not UTF-8 continuation bytes (10xxxxxx) are counted, so a three-byte frame
  // character followed by "ab" puts "ab" at byte 3 but column 1.
  for (size_t i = 0; i < at; ++i) col += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
  return col;
}

void saveReportAsText(TmuxSession& t, const std::filesystem::path& outDir, const std::string& name) {
  ASSERT_TRUE(shows(t, "Laporan Mau Dicetak Ke"));
  ASSERT_TRUE(pressAndSee(t, {"S"}, "COPY LAPORAN KE FILE"));
  ASSERT_TRUE(pressAndSee(t, {name, "Enter", outDir.string(), "Enter"}, "File tersebut akan dicopy (Y/T)"));
  t.send({"Y"});
}
