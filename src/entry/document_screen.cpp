/*
 * Runs a DocumentScreen until its form is left. Each pass draws, resets and reads the header form,
 * then either calls formDone or adds an entry line within the limit and runs the grid. The tables
 * close at the end.
 */
#include "entry/document_screen.h"

#include "entry/entry_tables.h"
#include "platform/console/keys.h"

namespace bjadi::entry {

void runDocumentScreen(DocumentScreen& s) {
  for (;;) {
    s.frame();
    s.fresh();
    std::vector<ui::GetField> fields = s.fields();
    const int last = ui::READ(fields);
    if (s.formDone) {
      if (s.formDone(last == key::ESC)) break;
      continue;
    }
    if (last == key::ESC || (s.leave && s.leave())) break;
    if (s.ready && !s.ready()) continue;
    if (s.beforeGrid) {
      s.beforeGrid();
    } else if (s.grid.lineLimit == 0 || int(s.lines->size()) < s.grid.lineLimit) {
      s.lines->push_back(s.grid.blankLine(int(s.lines->size()) + 1));
    }
    runGrid(*s.lines, s.grid);
  }
  closeTables();
}

}  // namespace bjadi::entry
