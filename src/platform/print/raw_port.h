// Raw output for a dot-matrix printer: the bytes go unchanged to a device
// (such as /dev/usb/lp0), to a raw CUPS queue ("cups:QUEUE") or to a file.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::print {

class RawPort {
 public:
  explicit RawPort(std::string target);
  ~RawPort();
  RawPort(const RawPort&) = delete;
  RawPort& operator=(const RawPort&) = delete;

  // Opens the port for one run of output (one copy). A file is created anew
  // by the first open of this port and appended to by later ones, so several
  // copies or pages end up in one file; a CUPS queue gets one job per open.
  bool open();
  bool write(std::string_view bytes);
  // Releases the port (sends the job to a CUPS queue).
  bool close();

  const std::string& target() const { return target_; }
  const std::string& error() const { return error_; }

 private:
  std::string target_;
  std::string error_;
  int fd_ = -1;
  bool isOpen_ = false;
  bool openedBefore_ = false;
  std::string pending_;  // bytes for a CUPS job, sent on close
};

}  // namespace bjadi::print
