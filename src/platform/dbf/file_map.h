// A read-only shared mapping of a table or index file, so that reads of
// records, index pages and header fields cost no system call.
//
// Only files on a local file system are mapped: there a mapping and pread
// read the same page cache, so every read sees exactly what a pread would
// (other processes' writes included). On a network file system the two may
// cache differently, so such files are never mapped and every read goes to
// pread as before.
//
// A file may shrink while it is mapped (an index rebuilt by another process
// is truncated first). Bytes that vanished are not read: the copy then
// reports failure instead of the process dying of SIGBUS, and the caller
// reads with pread, which reports the short file as it always did.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bjadi::dbf {

class FileMap {
 public:
  explicit FileMap(int fd);
  ~FileMap();
  FileMap(const FileMap&) = delete;
  FileMap& operator=(const FileMap&) = delete;

  // Copies len bytes at offset `at` into dst. False when they cannot be
  // read through the mapping (file not mappable, past its end, or gone).
  bool read(void* dst, size_t len, uint64_t at);
  // Forgets the mapping; the next read maps the file afresh.
  void reset();

 private:
  bool cover(uint64_t end);

  int fd_;
  bool usable_;
  char* base_ = nullptr;
  size_t length_ = 0;  // mapped, usually past the end of the file
  uint64_t size_ = 0;  // the file's size when last looked at; reads stay below it
};

}  // namespace bjadi::dbf
