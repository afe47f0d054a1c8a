// The message line that waits for a key, message texts kept in the data,
// and the choice dialog.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::ui {

// Shows `text` on row 24 (when `show`) and waits for one key pressed while
// it shows (keys typed before are dropped); row 24, the colour and the
// cursor (position and visibility) are restored afterwards. Returns the key code;
// callers compare upperKey(code) with 'Y', 'S', ...
int PESAN(std::string_view text = {}, std::string_view colour = "Gr+/r", bool show = true);
// The upper-cased character of a key code (0 for codes outside 1..255).
char upperKey(int code);
// A "(Y/T)" question on the message line: true for Y or y.
bool ASKYT(std::string_view question, std::string_view colour = "Gr+/r");

// Message texts stored in the data (the SETUP rows): the shell installs a
// lookup (key -> trimmed KET, empty when there is no such row) once the
// table is open; the kit itself does not read tables for this.
using MessageLookup = std::function<std::string(std::string_view key)>;
void setMessageLookup(MessageLookup lookup);
// The trimmed message text stored under `key`; "" without a lookup or row.
std::string ERR(std::string_view key);

// Choice dialog: a centred box with the message (";" splits lines, long
// lines wrap at blanks) and one button per choice in a row under it. Left/Right/Tab/Shift+Tab move, Enter
// or a button's first letter chooses. Returns the 1-based button, 0 for Esc.
// The screen under the box is restored.
int ALERT(std::string_view message, const std::vector<std::string>& choices = {"Ok"},
          std::string_view colour = "W+/R,W+/B");

}  // namespace bjadi::ui
