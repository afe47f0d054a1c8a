/*
 * Runs the full-screen viewer of a paged report. viewReport reads one page's lines with readPage,
 * redraws through drawView on every pass, and waits at most one second per key so the clock at the
 * top right keeps ticking. Movement keys go to ViewState::move, while F1, F9 and Ctrl+Enter open
 * the help window, print the shown page or ask for a page number. Whenever the page number
 * changes, the lines are read again. The help window and the page prompt save the whole screen
 * first and restore it before returning.
 */
#include "output/viewer.h"

#include <ctime>
#include <filesystem>

#include "platform/console/console.h"
#include "platform/print/raw_port.h"
#include "output/dot_matrix.h"
#include "output/notice.h"
#include "ui/draw.h"
#include "ui/get.h"

namespace bjadi::output {
namespace {

console::Console& con() { return console::screen(); }

std::string clockText() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the local tm given to it rather than returning a shared static result.
  localtime_r(&t, &tm);
  // "HH:MM:SS" and its terminator need 9 bytes, well within the buffer.
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

void writeCentred(int row, const std::string& text, uint8_t attr) {
  con().write(row, 40 - static_cast<int>(text.size()) / 2, text, attr);
}

const char* const kHelp[18] = {
    "Tombol             Keterangan",
    "-------------------------------------------------",
    "Panah \x18\x19\x1A\x1B         Geser \x18\x19\x1A\x1B",
    "Ctrl+Panah Kanan   Geser ke kanan sepuluh kolom",
    "Ctrl+Panah Kiri    Geser ke kiri  sepuluh kolom",
    "Page Up            Geser ke atas  duapuluh baris",
    "Page Down          Geser ke bawah duapuluh baris",
    "Ctrl+Page Up       Ke halaman sebelumnya",
    "Ctrl+Page Down     Ke halaman selanjutnya",
    "Ctrl+Enter         Menuju halaman ke N",
    "F9                 Cetak selebar Halaman ini",
    "Esc                Keluar",
    "+                  Tambah batas kiri",
    "-                  Kurangi batas kiri",
    "Ctrl +             Tambah batas atas",
    "Ctrl -             Kurangi batas atas",
    "",
    "    Tekan sembarang tombol, Kembali ke laporan",
};

void showHelp() {
  console::Region saved = con().saveScreen();
  ui::ISHADOW(2, 10, 21, 69, "W+/RB");
  const uint8_t attr = console::colorAttr("gr+/rb");
  for (int i = 0; i < 18; ++i) {
    std::string line = kHelp[i];
    // Padding to 49 characters gives every row, even the empty one, the same width, from column 15
    // to 63 inside the box.
    line.resize(49, ' ');
    if (i < 2) {
      con().write(3 + i, 15, line, attr);
    } else {
      // The first 19 characters (the key) go at column 15 and the rest at column 34 = 15 + 19, so
      // both parts join into one line.
      con().write(3 + i, 15, line.substr(0, 19), attr);
      con().write(3 + i, 34, line.substr(19), attr);
    }
  }
  // Keys other than Enter and Esc are read and ignored.
  for (int k = con().waitKey(); k != key::ENTER && k != key::ESC; k = con().waitKey()) {
  }
  con().restore(saved);
}

// "Halaman ke :" prompt; the chosen page, or 0 when left with Esc.
int askPage(int current, int pages) {
  console::Region saved = con().saveScreen();
  ui::ISHADOW(7, 20, 9, 60, "W+/BG");
  con().write(8, 25, "Halaman ke :", console::colorAttr("W+/BG"));
  // The field edits a double, starting at the current page.
  double page = current;
  ui::GetField field;
  field.row = 8;
  field.col = 38;
  field.target = &page;
  field.picture = "9999";
  field.colour = "gr+/bg,W/br";
  // Only a number from 1 to pages passes, e.g. 1..12 for a 12-page report.
  field.valid = [&] { return page >= 1 && page <= pages; };
  int last = ui::GET(field);
  con().restore(saved);
  // 0 tells viewReport not to jump; any other value is cut to an int.
  return last == key::ESC ? 0 : static_cast<int>(page);
}

void printShownPage(const ViewState& s, const std::vector<PageLine>& lines) {
  std::string target = rawPrinterTarget();
  print::RawPort port(target);
  // close runs even when open or write failed, and its result is joined in, so any failing step
  // reaches notice with port.error().
  bool ok = port.open() && port.write(shownPage(lines, s.frozen, s.offset, s.page, s.pages));
  ok = port.close() && ok;
  if (!ok) notice(port.error());
  else if (std::getenv("BJADI_RAW_PRINTER") == nullptr) notice("Dicetak ke file " + target);
}

}  // namespace

void drawView(const ViewState& s, const std::string& tableName, const std::vector<PageLine>& lines) {
  const uint8_t bar = console::colorAttr("w+/b");
  // Row 0 is the title bar: the table name on the left and the page counter centred.
  con().fill(0, 0, 0, 79, ' ', bar);
  con().write(0, 0, tableName, bar);
  writeCentred(0, "Halaman : " + std::to_string(s.page) + "/" + std::to_string(s.pages), bar);
  con().fill(24, 0, 24, 79, ' ', bar);
  writeCentred(24, " F1 -> Petunjuk ", bar);
  con().fill(1, 0, 23, 79, ' ', console::colorAttr("w/n"));
  // At most 80 columns are drawn; a narrower report is drawn at its own width.
  const int shown = std::min(s.width, 80);
  // Lines are numbered from 1, so line n is element n - 1.
  auto lineText = [&](int n) { return shownLine(lines[static_cast<size_t>(n - 1)].lap, s.frozen, s.offset, shown); };
  for (int row = 1; row < s.header && row <= s.lines; ++row) con().write(row, 0, lineText(row), console::colorAttr("w/"));
  // The scrolling area starts on row header with line scroll and runs to row 23 or the page's last
  // line. Each line gets the colour that lineColour derives from its detek letters.
  for (int row = s.header, n = s.scroll; row <= 23 && n <= s.lines; ++row, ++n)
    con().write(row, 0, lineText(n), console::colorAttr(lineColour(lines[static_cast<size_t>(n - 1)].detek)));
}

void viewReport(const std::string& base, int width, int pages, int frozen, int headerRows) {
  console::Region saved = con().saveScreen();
  const std::string colour = con().color();
  const bool cursor = con().cursorVisible();
  ViewState s;
  s.pages = pages;
  s.width = width;
  s.frozen = frozen;
  // Clamped into 1..23, so e.g. 30 becomes 23 and 0 becomes 1.
  s.header = std::max(1, std::min(23, headerRows));
  s.scroll = s.header;
  std::vector<PageLine> lines = readPage(base, 1);
  s.lines = static_cast<int>(lines.size());
  for (;;) {
    // The title is the file name of the current page's path with ".Dbf" added.
    drawView(s, std::filesystem::path(pageName(base, s.page)).filename().string() + ".Dbf", lines);
    con().write(0, 72, clockText(), console::colorAttr("w/b"));
    con().showCursor(false);
    // After one second without a key, key::NONE comes back and the loop redraws, which refreshes
    // the clock.
    int k = con().waitKey(1);
    if (k == key::NONE) continue;
    if (k == key::ESC) break;
    // The page before the key is kept so a change can be detected afterwards.
    int page = s.page;
    if (k == key::F1) {
      showHelp();
    } else if (k == key::F9) {
      printShownPage(s, lines);
    } else if (k == key::CTRL_ENTER) {
      if (int p = askPage(s.page, s.pages); p > 0) {
        s.page = p;
        s.scroll = s.header;
        page = 0;  // reopen even when it is the same page
      }
    } else {
      s.move(k);
    }
    // Reloads the lines and their count only when the page changed, or after a Ctrl+Enter jump.
    if (s.page != page) {
      lines = readPage(base, s.page);
      s.lines = static_cast<int>(lines.size());
    }
  }
  // Puts back the colour string and cursor visibility taken on entry.
  con().setColor(colour);
  con().showCursor(cursor);
  con().restore(saved);
}

}  // namespace bjadi::output
