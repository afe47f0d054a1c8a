/*
 * Branch letters and names: a fixed letter-to-name table, a boxed picker that draws all sixteen
 * letters and reads one typed character, and a generic one-line key/label picker on row 24. Both
 * pickers save the screen and the current colour first and restore them before returning. Both
 * read their character through the same one-character field, which turns Esc into a blank.
 */
#include <array>

#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "ui/draw.h"
#include "ui/get.h"

namespace bjadi::lookups {

namespace {

// Reads one upper-cased character at the position; blank after Esc.
std::string readOneCharacter(int row, int col, std::string_view colours) {
  // Starts as a blank, so a field left untouched also yields a blank.
  std::string typed = " ";
  ui::GetField field;
  field.row = row;
  field.col = col;
  field.target = &typed;
  field.picture = "@!";
  field.colour = std::string(colours);
  field.width = 1;
  if (ui::GET(field) == key::ESC) return " ";
  // A field emptied by editing still gives one blank, so callers can always index [0].
  return typed.empty() ? std::string(" ") : typed.substr(0, 1);
}

struct LetterSpot {
  char letter;
  int row, col;
};

}  // namespace

std::string CABANG(std::string_view letter) {
  static const std::array<std::pair<char, const char*>, 16> names = {{
      {'P', "PUSAT      "}, {'C', "SOLO       "}, {'J', "JAKARTA    "}, {'S', "SURABAYA   "},
      {'B', "BANDUNG    "}, {'D', "PADANG     "}, {'L', "PALEMBANG  "}, {'U', "PEKANBARU  "},
      {'I', "BANJARMASIN"}, {'H', "MAKASAR"}, {'M', "MEDAN"}, {'K', "SAMARINDA"},
      {'A', "BALI"}, {'O', "PONTIANAK"}, {'N', "MANADO"}, {'E', "PERWAKILAN   "},
  }};
  // Only a one-character argument is looked up; "PC" or "" falls through to the default name.
  if (letter.size() == 1)
    for (const auto& [code, name] : names)
      if (code == letter[0]) return name;
  return "PERWAKILAN   ";
}

std::string KODECABANG() {
  console::Console& con = console::screen();
  const console::Region saved = con.saveScreen();
  const std::string previousColour = con.color();
  ui::ISHADOW(14, 9, 25, 70, con.pick("W+/bg", "W/w"), true, true);
  static const char* const lines[10] = {
      "",
      " P )PUSAT,        C )SOLO,    J )JAKARTA,   S )SURABAYA    ",
      "",
      " B )BANDUNG ,     D )PADANG,  L )PALEMBANG, U )PEKANBARU   ",
      "",
      " I )BANJARMASIN,  H )MAKASAR, M )MEDAN,     K )SAMARINDA   ",
      "",
      " A )BALI,    O )PONTIANAK,    N )MANADO,    E )ECOMMERS    ",
      "",
      "                       PILIHAN :                           ",
  };
  for (int i = 0; i < 10; ++i) con.say(15 + i, 10, lines[i]);
  static const LetterSpot spots[16] = {
      {'P', 16, 11}, {'C', 16, 28}, {'J', 16, 40}, {'S', 16, 54}, {'B', 18, 11}, {'D', 18, 28},
      {'L', 18, 40}, {'U', 18, 54}, {'I', 20, 11}, {'H', 20, 28}, {'M', 20, 40}, {'K', 20, 54},
      {'A', 22, 11}, {'O', 22, 23}, {'N', 22, 40}, {'E', 22, 54},
  };
  // The letters are drawn over the text lines in a highlight colour, at the positions listed.
  const uint8_t letterAttr = console::colorAttr(con.pick("gr+/bg", "W/n"));
  for (const LetterSpot& s : spots) con.write(s.row, s.col, std::string(1, s.letter), letterAttr);

  const std::string typed = readOneCharacter(24, 41, con.pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  std::string result;
  // A blank or a letter outside BRANCH_LETTERS gives "", so callers see Esc, a blank and an
  // unknown letter alike.
  if (typed[0] != ' ' && BRANCH_LETTERS.find(typed[0]) != std::string_view::npos) result = typed;
  con.restore(saved);
  con.setColor(previousColour);
  return result;
}

std::string PILIHCABANG(const std::vector<std::string>& keys, const std::vector<std::string>& labels,
                        const PickerColours& colours) {
  console::Console& con = console::screen();
  const console::Region saved = con.saveScreen();
  const std::string previousColour = con.color();
  const uint8_t keyAttr = console::colorAttr(colours.key);
  const uint8_t labelAttr = console::colorAttr(colours.label);
  con.fill(24, 0, 24, console::COLS - 1, ' ', keyAttr);

  std::vector<std::pair<std::string, uint8_t>> pieces;
  // Keys and labels interleave as key, label, key...; when one list is longer its extra items
  // follow alone, e.g. keys {A,B} with labels {x} give A x B.
  for (std::size_t i = 0; i < keys.size() || i < labels.size(); ++i) {
    if (i < keys.size()) pieces.emplace_back(keys[i], keyAttr);
    if (i < labels.size()) pieces.emplace_back(labels[i], labelAttr);
  }
  int total = 0;
  for (const auto& piece : pieces) total += static_cast<int>(piece.first.size());
  // Centres on column 40: pieces totalling 20 characters start at column 30 and end before column
  // 50.
  int col = 40 - total / 2;
  for (const auto& [text, attr] : pieces) {
    con.write(24, col, text, attr);
    col += static_cast<int>(text.size());
  }
  // An Esc comes back as a single blank.
  std::string typed = readOneCharacter(24, col + 1, colours.key);
  con.restore(saved);
  con.setColor(previousColour);
  return typed;
}

}  // namespace bjadi::lookups
