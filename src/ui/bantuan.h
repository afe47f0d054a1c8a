// Pick list over a table: a browser of the current work area in its index
// order, with incremental search typed on a line under the box.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"
#include "base/value.h"

namespace bjadi::ui {

// The table session pick lists browse (the current work area of it). The
// shell sets it once; a pick list may also be given an area directly.
void setSession(dbf::Session* session);
dbf::Session* session();

// One column of the list: its heading and how to get its text from the
// current record. A plain field name makes both (heading = the name).
struct BantuanColumn {
  std::string heading;
  std::function<std::string(dbf::Area&)> text;
  std::string field;  // when set: the column's value is this field's value
  BantuanColumn(const char* fieldName) : BantuanColumn(std::string(fieldName)) {}
  BantuanColumn(std::string fieldName);
  BantuanColumn(std::string heading, std::function<std::string(dbf::Area&)> text)
      : heading(std::move(heading)), text(std::move(text)) {}
};

// Shows the list in the rectangle (box around it from top-1,left-1 to
// bottom+2,right+2; search line on row bottom+1) over `area`, starting at
// the first key beginning with `start` (the last record when none does).
// Enter and Esc end it; lastKey() tells which. Returns the value of column
// `resultColumn` (1-based) of the record under the cursor (an empty value of
// that column's type past the end). headings override the columns' own.
base::Value BANTUAN(dbf::Area& area, int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
              const std::vector<std::string>& headings = {}, int width = 0, int resultColumn = 1,
              std::string_view start = {}, std::string_view colour = {});
// The same over the current area of session().
base::Value BANTUAN(int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
              const std::vector<std::string>& headings = {}, int width = 0, int resultColumn = 1,
              std::string_view start = {}, std::string_view colour = {});

// The key handler of the open pick list: returns 0 to end it, 1 to go on.
int EDITFUNC(int mode, int column);

}  // namespace bjadi::ui
