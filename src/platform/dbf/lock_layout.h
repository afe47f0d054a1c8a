// Where the engine's byte-range locks sit in a table file. Every copy of the
// program on every workstation uses these offsets, so they never change.
//
// The locks lie far beyond any real table data, so they never block a plain
// read. They are open-file-description locks (F_OFD_SETLK): each work area
// opens the file itself, so two areas of one process exclude each other just
// as two processes do.
#pragma once

#include <cstdint>

namespace bjadi::dbf::lock_layout {

// Record n (1-based): one byte at kRecordBase + n.
inline constexpr int64_t kRecordBase = 1'000'000'000;

// The whole table (file lock): kFileLength bytes from kFileStart. It covers
// every record byte and the append lock, so a file lock excludes record
// locks and appends of everyone else.
inline constexpr int64_t kFileStart = 1'000'000'000;
inline constexpr int64_t kFileLength = 1'000'000'000;

// The append lock guards the header's record count (and the memo file's
// next-free-block pointer): one byte where "record 0" would be.
inline constexpr int64_t kAppend = kRecordBase;

// The open-mode byte, just past the file lock's range: a shared opener holds
// a read lock on it, an exclusive opener a write lock, both taken without
// waiting for the whole time the table is open.
inline constexpr int64_t kOpenMode = kFileStart + kFileLength;

inline constexpr int64_t recordOffset(uint32_t recno) { return kRecordBase + recno; }

}  // namespace bjadi::dbf::lock_layout
