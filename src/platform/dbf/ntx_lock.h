// The lock every index call holds on its file for the length of the call:
// shared for reads, exclusive for writes, waiting until it is granted.
#pragma once

#include <filesystem>

namespace bjadi::dbf::ntx {

class CallLock {
 public:
  // Throws dbf::Error naming the file when the lock cannot be taken.
  CallLock(int fd, bool exclusive, const std::filesystem::path& file);
  ~CallLock();
  CallLock(const CallLock&) = delete;
  CallLock& operator=(const CallLock&) = delete;

 private:
  int fd_;
};

}  // namespace bjadi::dbf::ntx
