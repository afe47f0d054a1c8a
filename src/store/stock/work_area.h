// What the operation modules need to work on a table of the store: keeping
// the caller's current area, seeking on a named key whatever order is active,
// padding a key to its field and locking a record as it is in the file.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

// Remembers the current area and makes it current again on scope exit.
class KeepCurrentArea {
 public:
  explicit KeepCurrentArea(dbf::Session& session);
  ~KeepCurrentArea();
  KeepCurrentArea(const KeepCurrentArea&) = delete;
  KeepCurrentArea& operator=(const KeepCurrentArea&) = delete;

 private:
  dbf::Session& session_;
  std::string alias_;
};

// Makes the attached index with the given key expression the controlling
// order for the scope ("GUDANG+KODE"; compared without case and blanks), so
// a seek works whichever order the caller left active. Throws dbf::Error
// naming the table when no such index is attached.
class UseOrder {
 public:
  UseOrder(dbf::Area& area, std::string_view keyExpression);
  ~UseOrder();
  UseOrder(const UseOrder&) = delete;
  UseOrder& operator=(const UseOrder&) = delete;

 private:
  dbf::Area& area_;
  int previous_;
};

// The value blank-padded (or cut) to the width of the area's field.
std::string padToField(dbf::Area& area, std::string_view field, std::string_view value);

// Seeks the exact key in the controlling order and settles on the first
// record with that key that is not marked deleted (deleted records are
// visible while a save replays a document). False when there is none.
bool seekLive(dbf::Area& area, std::string_view key);

// Locks the current record (waiting as store::waitForLock does); the engine reads the
// record again under the lock, so what is read next is the value in the file.
void lockFresh(dbf::Area& area);

}  // namespace bjadi::store
