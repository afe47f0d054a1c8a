#include "store/stock/work_area.h"

#include <algorithm>

#include "store/access.h"
#include "store/stock/area_tools.h"

namespace bjadi::store {

KeepCurrentArea::KeepCurrentArea(dbf::Session& session) : session_(session) {
  if (session_.hasCurrent()) alias_ = session_.current().alias();
}

KeepCurrentArea::~KeepCurrentArea() {
  if (!alias_.empty() && session_.find(alias_)) session_.select(alias_);
}

UseOrder::UseOrder(dbf::Area& area, std::string_view keyExpression)
    : area_(area), previous_(area.order()) {
  const int n = detail::orderWithKey(area, keyExpression);
  if (n == 0)
    throw dbf::Error(area.path(), "tidak ada indeks berkunci " + std::string(keyExpression) + " yang terpasang");
  if (n != previous_) area_.setOrder(n);
}

UseOrder::~UseOrder() {
  if (area_.order() != previous_) area_.setOrder(previous_);
}

std::string padToField(dbf::Area& area, std::string_view field, std::string_view value) {
  const int i = area.fieldIndex(field);
  const std::size_t width = i >= 0 ? area.fields()[i].width : value.size();
  std::string out(value.substr(0, std::min(value.size(), width)));
  out.resize(width, ' ');
  return out;
}

bool seekLive(dbf::Area& area, std::string_view key) {
  if (!area.seek(key)) return false;
  while (!area.eof() && area.deleted()) {
    area.skip(1);
    if (area.eof() || area.currentKey().compare(0, key.size(), key) != 0) return false;
  }
  return !area.eof();
}

void lockFresh(dbf::Area& area) {
  // The engine reads the record again once the lock is held, so what is
  // read next is the value in the file (the concurrency test relies on it).
  // Works on any session's area, the journal recovery's own included.
  waitForLock(area, "record " + std::to_string(area.recno()), [&] { return area.lockRecord(); });
}

}  // namespace bjadi::store
