// Where every byte-range lock of the program sits: in a table file, in an
// index file and in the save journal. Every copy of the program on every
// workstation uses these offsets, so they never change. Who takes which
// lock, and in what order: doc/locking.md.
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

// In an index file (.ntx): one byte every call on the index holds for its
// length, shared while reading, exclusive while writing.
inline constexpr int64_t kIndexCall = 1'000'000'000;

// In the save journal (SIMPAN.JNL): the save lock, one byte held exclusively
// by a save, cancellation or adjustment (and by recovery) from its first
// write to its last.
inline constexpr int64_t kSaveLock = 1'000'000'000;

}  // namespace bjadi::dbf::lock_layout
