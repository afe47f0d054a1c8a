// Text the terminal tests read back: files the program wrote, the lines of a
// captured screen, and the report saved as a text copy from the output choice.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tmux_session.h"

// The whole file ("" when it cannot be read).
std::string fileText(const std::filesystem::path& path);

// The lines of a captured screen.
std::vector<std::string> screenLines(const std::string& screen);

// The screen column `text` starts at on `line` (frame characters are
// several bytes each), or -1.
int columnOf(const std::string& line, const std::string& text);

// "Simpan TXT" on the output choice: the report as OUTDIR/<name>.txt.
void saveReportAsText(TmuxSession& t, const std::filesystem::path& outDir, const std::string& name);
