#include "platform/dbf/file_map.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace bjadi::dbf {
namespace {

// Extra room mapped past the file's end, so that appends by this or other
// processes are covered without mapping again at every new record.
constexpr uint64_t kGrowth = 16u << 20;

// File systems whose mappings share the page cache with pread.
bool localFileSystem(int fd) {
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // f2fs
    case 0x2FC12FC1:  // zfs
      return true;
    default:
      return false;
  }
}

// A copy from a mapping that may meet a page the file no longer has.
thread_local sigjmp_buf* tGuard = nullptr;
struct sigaction gPrevious;
std::once_flag gInstalled;

void onSigbus(int sig, siginfo_t* info, void*) {
  if (tGuard) siglongjmp(*tGuard, 1);
  // Not a guarded copy: whoever handled SIGBUS before handles it now.
  sigaction(SIGBUS, &gPrevious, nullptr);
  if (info->si_code <= 0) raise(sig);  // sent by someone, not a fault that recurs on return
}

void installHandler() {
  std::call_once(gInstalled, [] {
    struct sigaction sa {};
    sa.sa_sigaction = onSigbus;
    // Not blocked inside the handler, so leaving it by siglongjmp (which
    // restores no mask, to spare a system call) leaves SIGBUS unblocked.
    sa.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGBUS, &sa, &gPrevious);
  });
}

bool guardedCopy(void* dst, const char* src, size_t len) {
  sigjmp_buf jump;
  if (sigsetjmp(jump, 0) != 0) {
    tGuard = nullptr;
    return false;
  }
  tGuard = &jump;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(dst, src, len);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tGuard = nullptr;
  return true;
}

}  // namespace

FileMap::FileMap(int fd) : fd_(fd), usable_(localFileSystem(fd)) {
  if (usable_) installHandler();
}

FileMap::~FileMap() { reset(); }

void FileMap::reset() {
  if (base_) munmap(base_, length_);
  base_ = nullptr;
  length_ = 0;
  size_ = 0;
}

bool FileMap::cover(uint64_t end) {
  struct stat st {};
  if (fstat(fd_, &st) != 0 || end > uint64_t(st.st_size)) return false;
  if (uint64_t(st.st_size) <= length_) {
    size_ = uint64_t(st.st_size);
    return true;
  }
  reset();
  const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
  const uint64_t want = (uint64_t(st.st_size) + uint64_t(st.st_size) / 2 + kGrowth + page - 1) / page * page;
  void* p = mmap(nullptr, size_t(want), PROT_READ, MAP_SHARED, fd_, 0);
  if (p == MAP_FAILED) {
    usable_ = false;
    return false;
  }
  base_ = static_cast<char*>(p);
  length_ = size_t(want);
  size_ = uint64_t(st.st_size);
  return true;
}

bool FileMap::read(void* dst, size_t len, uint64_t at) {
  if (!usable_) return false;
  const uint64_t end = at + len;
  if (end > size_ && !cover(end)) return false;
  if (guardedCopy(dst, base_ + at, len)) return true;
  size_ = 0;  // the file has shrunk: look at its size again next time
  return false;
}

}  // namespace bjadi::dbf
