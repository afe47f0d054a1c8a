// How every routine opens tables, appends and locks records: the open with
// its operator-abandonable retry, the header-marker repair, and the
// append/lock retries. All work areas of the process live in one session.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

// The work areas of this process.
dbf::Session& db();

// Opens table `name` (no extension) into a new, current work area. With a
// directory the file is directory\name and the search path is not used; an
// empty alias gives the file name. While another opener holds the file in a
// conflicting way, shows "Mencoba membuka file : ..." on row 24 (once) and
// retries after each wait of `waitSeconds` or any key; Esc gives false.
// A missing or unreadable table throws dbf::Error naming the file.
bool BUKAFILE(std::string_view name, bool exclusive = false, double waitSeconds = 5,
              std::string_view alias = {}, std::string_view directory = {});

// Puts the standard version byte back (toMarker false: 0x67 -> 0x03,
// 0xE7 -> 0x83) or the reverse; files that cannot be opened are skipped.
bool PROTEC(bool toMarker, const std::vector<std::string>& files);

// Tries `attempt` (a lock or an append on `area`) until it succeeds. No wait
// is without end: after BJADI_LOCK_WAIT seconds (default 60) it throws a
// dbf::Error naming the table and `what` is locked and what the user can do.
void waitForLock(dbf::Area& area, const std::string& what, const std::function<bool()>& attempt);

// Appends a blank record to the current area and leaves it current and
// locked, retrying while the table header is locked elsewhere.
bool APP_REC();
// Locks the current record of the current area, retrying until it is free.
bool LOCK_REC();

}  // namespace bjadi::store
