/*
 * SETMGRN edits the lines per page and the printer margins in a panel, then on "simpan" makes them
 * current and saves them as the margin row. Esc at the menu goes back to the fields with the edits
 * kept, and "exit" leaves without saving.
 */
#include "platform/console/console.h"
#include "output/margins.h"
#include "output/panel.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::output {

void SETMGRN() {
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  const std::vector<std::string> labels = {"   Set Margin Printer    ", "", " Baris/Halaman", "   . Portrait  :",
                                           "   . LandScape :", "", " Margin", " . Left LndScp :", " . Left Ptrait :",
                                           " . Top         :", " . Bottom      :", ""};
  std::vector<std::string> lines;
  for (std::string l : labels) {
    // Each label is padded or cut to 25 characters, so every panel row has the same width.
    l.resize(25, ' ');
    lines.push_back(l);
  }
  drawPanel(4, 26, 17, 53, "W+/BG", lines, "W+/BG");
  Margins m = currentMargins();
  // The line counts are edited as doubles for the numeric fields and truncated to int when saved.
  double port = m.linesPortrait, land = m.linesLandscape;
  const char* c = "gr+/bg,gr+/bg";
  std::vector<ui::GetField> fields = {
      {8, 44, &port, "99", c, {}, {}, 0},         {9, 44, &land, "99", c, {}, {}, 0},
      {12, 44, &m.left, "99.99", c, {}, {}, 0},   {13, 44, &m.right, "99.99", c, {}, {}, 0},
      {14, 44, &m.top, "99.99", c, {}, {}, 0},    {15, 44, &m.bottom, "99.99", c, {}, {}, 0},
  };
  for (;;) {
    ui::READ(fields);
    int choice = ui::ALERT("setting margin printer", {"simpan", "exit"});
    if (choice == 0) continue;  // Esc: back to the fields
    // Only "simpan" stores the values; on exit the local copy `m` is dropped, so the current
    // margins stay as they were.
    if (choice == 1) {
      m.linesPortrait = static_cast<int>(port);
      m.linesLandscape = static_cast<int>(land);
      // The new values become current before the row is saved, so they apply in this session.
      setCurrentMargins(m);
      saveMarginRow(m);
    }
    break;
  }
  con.restore(saved);
}

}  // namespace bjadi::output
