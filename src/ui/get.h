// Field entry: reading one or several fields typed at fixed positions, each
// with a picture, colours, a check on leaving and a condition for entering.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::ui {

using GetTarget = std::variant<std::string*, double*, Date*, bool*>;

struct GetField {
  int row = 0, col = 0;
  GetTarget target{};
  // Function letters then a mask, as TRANSFORM reads them:
  //  "@!" upper case, "@K" the first typed key clears the field, "@S<n>"
  //  shows a long text scrolling in n columns; numeric masks "9,999,999",
  //  "99.99", "9999" ...; text masks of X 9 ! A N with literals; "Y" for a
  //  logical shown as Y/N. Dates always read as "dd-mm-yyyy".
  std::string picture{};
  // "shown,editing" colour pairs; empty = the current standard colour for both.
  std::string colour{};
  // Called when the field is left (not with Esc) after the typed value has
  // been stored; false keeps the cursor in the field. May change the value
  // (for example after a pick list); all fields are shown again afterwards.
  std::function<bool()> valid{};
  // Called before the field is entered; false skips it.
  std::function<bool()> when{};
  // Width of a text field; 0 = the text's current length.
  int width = 0;
};

// Shows every field, then edits them in turn until the read ends. Keys:
// Enter/Down/Tab next field (past the last: end), Up/Shift+Tab previous,
// PgDn/PgUp/Ctrl+W end, Esc ends keeping the current field's old value;
// inside a field Left/Right/Home/End/Del/Backspace/Ins/Ctrl+Y edit.
// Returns the key that ended the read (ui::lastKey is also set).
int READ(std::vector<GetField>& fields);
// One field; the same keys.
int GET(GetField field);
// True when the last READ changed any value.
bool UPDATED();

// Shows a field's value as it stands (as READ draws fields not being edited).
void showField(const GetField& field);

}  // namespace bjadi::ui
