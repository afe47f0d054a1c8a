// The lock every index call holds on its file for the length of the call:
// shared for reads, exclusive for writes, waiting until it is granted.
#pragma once

#include <filesystem>

namespace bjadi::dbf::ntx {

// The open lock a writable handle holds for its whole life. Every writer
// of the index, alive, keeps what it wrote in the file as the system holds
// it (a kill leaves every finished change whole); a power cut ends every
// writer at once. So a writer that opens the index while no other writer
// has it open cannot tell a kill from a power cut and settles every change
// the change log holds, and one that finds other writers beside it need
// only finish a change cut short.
//
// True when this handle is alone: it then holds the byte exclusively until
// shareOpen(), so that later openers wait for what it settles.
bool openAlone(int fd);
// Holds the byte shared from now on (waits while an opener settles).
// Throws dbf::Error naming the file when it cannot be taken.
void shareOpen(int fd, const std::filesystem::path& file);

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
