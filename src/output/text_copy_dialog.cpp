/*
 * Shows a boxed dialog for copying a paged report to a text file. It asks for a file name and a
 * directory, confirms with a Y/T prompt, then passes both to textCopyTarget and copySeriesToText.
 * Any failure reason goes to notice, and the screen comes back as it was.
 */
#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "output/notice.h"
#include "output/panel.h"
#include "output/text_copy.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::output {

void copyToTextFile(const std::string& base, int pages) {
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  ui::ISHADOW(8, 20, 14, 59, "W+/RB");
  const uint8_t attr = console::colorAttr("W+/RB");
  con.write(8, 30, "COPY LAPORAN KE FILE", attr);
  std::string count = "Jumlah Halaman : " + std::to_string(pages);
  // Centres the text on column 40: with 5 pages the text is 18 characters, so it starts at column
  // 40 - 9 = 31.
  con.write(9, 40 - static_cast<int>(count.size()) / 2, count, attr);
  con.write(10, 35, "Nama File", attr);
  con.write(12, 33, "Nama Direktori", attr);
  std::string name(8, ' '), directory(38, ' ');
  std::vector<ui::GetField> fields(2);
  fields[0] = {11, 36, &name, "", "gr+/rb,gr+/rb", {}, {}, 8};
  fields[1] = {13, 21, &directory, "", "gr+/rb,gr+/rb", {}, {}, 38};
  int last = ui::READ(fields);
  // A name of only blanks counts as empty, so no copy is made even when the input ended with
  // Enter.
  bool empty = name.find_first_not_of(' ') == std::string::npos;
  if (last != key::ESC && !empty) {
    int answer = ui::PESAN("File tersebut akan dicopy (Y/T)", "Gr+/r");
    if (ui::upperKey(answer) == 'Y') {
      std::string reason;
      auto target = textCopyTarget(directory, name, reason);
      // notice shows reason both when no target comes back and when the copy itself returns false.
      if (!target || !copySeriesToText(base, pages, *target, reason)) notice(reason);
    }
  }
  con.restore(saved);
}

}  // namespace bjadi::output
