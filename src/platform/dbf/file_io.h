// Every read, write, truncation and sync of the engine's files goes through
// here: the one retry loop for short and interrupted transfers, the list of
// files written since their last sync (see syncWritten() in dbf.h), and the
// hooks of the crash-test mode (crash_test.h).
//
// When each file is synced, and why that is enough: doc/file_formats.md.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bjadi::dbf {

// pread/pwrite of the whole buffer. readFully is false on a short read (end
// of file) or a failure, writeFully on a failure (errno tells which).
bool readFully(int fd, void* buf, size_t len, int64_t offset);
bool writeFully(int fd, const void* buf, size_t len, int64_t offset);

namespace io {

// Reads up to len bytes at `at`: fewer only at the end of the file. Throws
// Error naming the file ("<what>: <reason>") when the read fails.
size_t readAt(int fd, void* buf, size_t len, uint64_t at, const std::filesystem::path& file, const char* what);
// Writes the whole buffer at `at`; throws Error naming the file.
void writeAt(int fd, const void* buf, size_t len, uint64_t at, const std::filesystem::path& file, const char* what);
// Sets the file's length; false on a failure (errno tells which).
bool truncate(int fd, uint64_t length);
// fdatasync; false on a failure. The file counts as synced afterwards.
bool syncData(int fd);
// Syncs the files together: each in a thread of its own, so that their
// waits for the disk overlap (in the crash-test mode one after the other,
// in this order, so that every step stays countable). Throws Error naming
// the first file that cannot be synced, once all have been tried.
void syncTogether(const std::vector<std::pair<int, std::filesystem::path>>& files);
// Runs the jobs as syncTogether runs its syncs; rethrows the first failure
// once every job has ended. Jobs must not open, track or close files.
void runTogether(const std::vector<std::function<void()>>& jobs);

// Names the file behind a descriptor, so that syncWritten() and the crash
// tests can find it. `sync`, when given, replaces the plain fdatasync when
// the file is synced by syncWritten() (an index also tidies its change log).
// `emptyLog`: what emptyIndexLogsWritten() does for it (an index).
void track(int fd, const std::filesystem::path& file, std::function<void()> sync = {},
           std::function<void()> emptyLog = {});
// Closes a descriptor. A file written since its last sync is still synced
// by the next syncWritten(), through its name.
void close(int fd);

// Renames `from` over `to`; false on a failure (errno tells which).
bool rename(const std::filesystem::path& from, const std::filesystem::path& to);

// Opens `file` and syncs it (fsync: a directory's entries or a file's data).
void syncPath(const std::filesystem::path& file);

}  // namespace io
}  // namespace bjadi::dbf
