/*
 * Turns the journal's text into its head (whether it is a log, and its boot id) and the saves it
 * holds, builds the head a fresh log starts with, and reads the kernel's boot id once per process.
 * readSaveLog finds saves by their plan lines and marks each done at the first SELESAI after its
 * start. Text that does not open with the log's first line is taken whole as one save left
 * pending.
 */
#include "store/stock/save_log.h"

#include <fstream>

namespace bjadi::store {

namespace {

constexpr const char* kLogFirstLine = "BJADI SIMPAN 5";
constexpr const char* kPlanStart = "BJADI SIMPAN ";
constexpr const char* kBootPrefix = "BOOT ";

}  // namespace

std::string saveLogHead(const std::string& boot) {
  return std::string(kLogFirstLine) + "\n" + kBootPrefix + boot + "\n";
}

SaveLog readSaveLog(const std::string& text) {
  SaveLog log;
  size_t at = 0;
  const auto line = [&](size_t from) {
    const size_t nl = text.find('\n', from);
    return std::string_view(text).substr(from, (nl == std::string::npos ? text.size() : nl) - from);
  };
  if (line(0) == kLogFirstLine) {
    log.logForm = true;
    at = text.find('\n') + 1;
    const std::string_view boot = at < text.size() ? line(at) : std::string_view();
    if (boot.substr(0, 5) == kBootPrefix) {
      log.boot = std::string(boot.substr(5));
      at += boot.size() + 1;
    }
  } else if (!text.empty()) {
    log.saves.push_back({0, text, false});
    return log;
  }
  while (at < text.size()) {
    const std::string_view l = line(at);
    const size_t next = std::min(text.size(), at + l.size() + 1);
    // The log's own first line shares this prefix, so the scan must start past the head, as it
    // does.
    if (l.substr(0, 13) == kPlanStart) {
      log.saves.push_back({at, {}, false});
    } else if (!log.saves.empty() && !log.saves.back().done) {
      if (l == kSaveDoneLine) {
        log.saves.back().done = true;
        log.saves.back().text = text.substr(log.saves.back().at, at - log.saves.back().at);
      }
    }
    at = next;
  }
  // An unfinished save runs up to the next save's start, or to the end: a save at 40 followed by
  // one at 100 gets bytes 40 to 99.
  for (auto& save : log.saves)
    if (!save.done) save.text = text.substr(save.at, (&save == &log.saves.back() ? text.size() : (&save + 1)->at) - save.at);
  return log;
}

const std::string& currentBoot() {
  // Read once, on the first call; an unreadable file leaves the id empty.
  static const std::string boot = [] {
    std::ifstream in("/proc/sys/kernel/random/boot_id");
    std::string id;
    std::getline(in, id);
    return id;
  }();
  return boot;
}

}  // namespace bjadi::store
