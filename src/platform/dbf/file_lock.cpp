/*
 * Takes and drops byte-range locks with one non-waiting open-file-description fcntl call: a signal
 * interruption retries it, a conflicting holder gives false, and any other error throws.
 */
#include "platform/dbf/file_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <system_error>

namespace bjadi::dbf {
namespace {

bool setLock(int fd, short type, int64_t start, int64_t length) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  fl.l_pid = 0;  // required for OFD locks
  for (;;) {
    if (fcntl(fd, F_OFD_SETLK, &fl) == 0) return true;
    if (errno == EINTR) continue;
    // POSIX lets a refused non-blocking lock report either errno.
    if (errno == EAGAIN || errno == EACCES) return false;
    throw std::system_error(errno, std::generic_category(), "fcntl(F_OFD_SETLK)");
  }
}

}  // namespace

bool tryLockRange(int fd, int64_t start, int64_t length, LockKind kind) {
  return setLock(fd, kind == LockKind::Read ? F_RDLCK : F_WRLCK, start, length);
}

// The result is dropped because releasing a range meets no conflict.
void unlockRange(int fd, int64_t start, int64_t length) { setLock(fd, F_UNLCK, start, length); }

}  // namespace bjadi::dbf
