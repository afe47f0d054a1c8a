/*
 * Sends bytes unchanged to a character device, a FIFO, a file, or a CUPS queue named with a
 * "cups:" prefix. For devices and files, write goes straight to the descriptor. For a queue, the
 * bytes collect in pending_ and close submits them as one raw job. The order is open, write,
 * close. write on a closed port returns false, and open on a port already open does nothing.
 */
#include "platform/print/raw_port.h"

#include <cups/cups.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace bjadi::print {
namespace {

constexpr std::string_view kCupsPrefix = "cups:";

// rfind starting at position 0 is a prefix test.
bool isCupsQueue(const std::string& target) { return target.rfind(kCupsPrefix, 0) == 0; }

bool isDevice(const std::string& path) {
  struct stat st {};
  // Character devices and FIFOs are opened as they are. Anything else, including a path that does
  // not exist yet, is treated as a file.
  return ::stat(path.c_str(), &st) == 0 && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode));
}

}  // namespace

RawPort::RawPort(std::string target) : target_(std::move(target)) {}

RawPort::~RawPort() {
  if (isOpen_) close();
}

bool RawPort::open() {
  if (isOpen_) return true;
  error_.clear();
  if (isCupsQueue(target_)) {
    pending_.clear();
    isOpen_ = true;
    return true;
  }
  int flags = O_WRONLY | O_CLOEXEC;
  // The first open truncates a file and later opens of the same port append to it, so repeated
  // runs end up in one file.
  if (!isDevice(target_)) flags |= O_CREAT | (openedBefore_ ? O_APPEND : O_TRUNC);
  fd_ = ::open(target_.c_str(), flags, 0644);
  if (fd_ < 0) {
    error_ = target_ + ": " + std::strerror(errno);
    return false;
  }
  isOpen_ = true;
  openedBefore_ = true;
  return true;
}

bool RawPort::write(std::string_view bytes) {
  if (!isOpen_) return false;
  if (isCupsQueue(target_)) {
    pending_.append(bytes);
    return true;
  }
  while (!bytes.empty()) {
    // Partial writes drop the written prefix and loop; EINTR retries the same bytes.
    ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = target_ + ": " + std::strerror(errno);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool RawPort::close() {
  if (!isOpen_) return true;
  // The flag is cleared before submitting, so a failed job still leaves the port closed. pending_
  // then keeps its bytes until the next open clears them.
  isOpen_ = false;
  if (!isCupsQueue(target_)) {
    bool ok = ::close(fd_) == 0;
    fd_ = -1;
    return ok;
  }
  std::string queue = target_.substr(kCupsPrefix.size());
  int job = cupsCreateJob(CUPS_HTTP_DEFAULT, queue.c_str(), "bjadi", 0, nullptr);
  if (job <= 0) {
    error_ = queue + ": " + cupsLastErrorString();
    return false;
  }
  // The job is created with no options, and the buffered bytes go as one raw document in a single
  // write.
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, queue.c_str(), job, "bjadi", CUPS_FORMAT_RAW, 1) !=
          HTTP_STATUS_CONTINUE ||
      cupsWriteRequestData(CUPS_HTTP_DEFAULT, pending_.data(), pending_.size()) !=
          HTTP_STATUS_CONTINUE ||
      cupsFinishDocument(CUPS_HTTP_DEFAULT, queue.c_str()) != IPP_STATUS_OK) {
    error_ = queue + ": " + cupsLastErrorString();
    return false;
  }
  pending_.clear();
  return true;
}

}  // namespace bjadi::print
