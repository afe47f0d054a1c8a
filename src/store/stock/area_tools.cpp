#include "store/stock/area_tools.h"

#include <algorithm>
#include <cctype>

#include "store/access.h"

namespace bjadi::store::detail {

KeepCurrentArea::KeepCurrentArea(dbf::Session& session) : session_(session) {
  if (session_.hasCurrent()) alias_ = session_.current().alias();
}

KeepCurrentArea::~KeepCurrentArea() {
  if (!alias_.empty() && session_.find(alias_)) session_.select(alias_);
}

namespace {

std::string squeezeUpper(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int orderWithKey(dbf::Area& area, std::string_view keyExpression) {
  const std::string wanted = squeezeUpper(keyExpression);
  for (int n = 1; n <= area.indexCount(); ++n)
    if (squeezeUpper(area.indexExpression(n)) == wanted) return n;
  return 0;
}

UseOrder::UseOrder(dbf::Area& area, std::string_view keyExpression)
    : area_(area), previous_(area.order()) {
  const int n = orderWithKey(area, keyExpression);
  if (n == 0)
    throw dbf::Error(area.path(), "no index on " + std::string(keyExpression) + " is attached");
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

void appendLocked(dbf::Area& area) {
  waitForLock(area, "kepala tabel", [&] { return area.append(); });
}

void lockWholeTable(dbf::Area& area) {
  waitForLock(area, "tabel", [&] { return area.lockFile(); });
}

void addUnderLock(dbf::Area& area, std::string_view field, double delta) {
  lockFresh(area);
  area.replace(field, area.num(field) + delta);
  area.unlock();
}

}  // namespace bjadi::store::detail
