#include "platform/dbf/ntx_lock.h"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/lock_layout.h"

namespace bjadi::dbf::ntx {
namespace {

int setLock(int fd, short type, bool wait, int64_t at = lock_layout::kIndexCall) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = at;
  fl.l_len = 1;
  int rc;
  do rc = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &fl);
  while (rc != 0 && errno == EINTR);
  return rc;
}

}  // namespace

bool openAlone(int fd) { return setLock(fd, F_WRLCK, false, lock_layout::kIndexOpen) == 0; }

void shareOpen(int fd, const std::filesystem::path& file) {
  if (setLock(fd, F_RDLCK, true, lock_layout::kIndexOpen) != 0)
    throw Error(file, std::string("tidak dapat mengunci indeks: ") + std::strerror(errno));
}

CallLock::CallLock(int fd, bool exclusive, const std::filesystem::path& file) : fd_(fd) {
  if (setLock(fd, exclusive ? F_WRLCK : F_RDLCK, true) != 0)
    throw Error(file, std::string("tidak dapat mengunci indeks: ") + std::strerror(errno));
}

CallLock::~CallLock() { setLock(fd_, F_UNLCK, false); }

}  // namespace bjadi::dbf::ntx
