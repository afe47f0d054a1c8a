/*
 * Takes and releases a one-byte open-file-description lock at the index-call offset, retrying
 * calls that a signal interrupts.
 */
#include "platform/dbf/ntx_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/lock_layout.h"

namespace bjadi::dbf::ntx {
namespace {

int setLock(int fd, short type, bool wait) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = lock_layout::kIndexCall;
  fl.l_len = 1;
  int rc;
  // OFD locks belong to the open file description, so two handles in one process also exclude each
  // other.
  do rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

CallLock::CallLock(int fd, bool exclusive, const std::filesystem::path& file) : fd_(fd) {
  if (setLock(fd, exclusive ? F_WRLCK : F_RDLCK, true) != 0)
    throw Error(file, std::string("tidak dapat mengunci indeks: ") + std::strerror(errno));
}

CallLock::~CallLock() { setLock(fd_, F_UNLCK, false); }

}  // namespace bjadi::dbf::ntx
