#include "access/failed_tries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace bjadi::access {
namespace {

constexpr char kFamily = '\xED';
constexpr int kMaxWait = 15 * 60;

std::string padded(std::string_view s, size_t width) {
  std::string out(s.substr(0, std::min(s.size(), width)));
  out.resize(width, ' ');
  return out;
}

std::string rowKey(std::string_view nik) { return kFamily + padded(nik, 9); }

bool rowOf(const dbf::Area& setup, std::string_view nik) { return setup.str("KET").compare(0, 10, padded(nik, 10)) == 0; }

FailedTries parse(const std::string& ket) {
  FailedTries t;
  if (ket.size() >= 25) {
    t.count = std::atoi(ket.substr(11, 3).c_str());
    t.last = std::atoll(ket.substr(15, 10).c_str());
  }
  return t;
}

std::string ketOf(std::string_view nik, const FailedTries& t) {
  char tail[32];
  std::snprintf(tail, sizeof tail, " %3d %10lld", std::min(t.count, 999), t.last);
  return padded(nik, 10) + tail;
}

// Calls `row` on each of the operator's rows (the area stands on it).
template <typename F>
void eachRow(dbf::Area& setup, std::string_view nik, F row) {
  const std::string key = rowKey(nik);
  for (bool ok = setup.seek(key); ok && !setup.eof() && setup.str("SETUP").compare(0, key.size(), key) == 0;
       setup.skip())
    if (rowOf(setup, nik)) row();
}

// Retries a lock or an append that another workstation holds for a moment;
// a lock held for longer than a person would wait is reported, not waited for.
template <typename F>
void retry(dbf::Area& setup, F attempt) {
  for (int i = 0; !attempt(); ++i) {
    if (i >= 200) throw dbf::Error(setup.path(), "baris gagal password terkunci workstation lain");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

int waitAfter(int failures) {
  if (failures < kFreeTries) return 0;
  const int doublings = std::min(failures - kFreeTries + 1, 10);
  return std::min(1 << doublings, kMaxWait);
}

long long secondsLeft(int failures, long long lastFailure, long long now) {
  const long long wait = waitAfter(failures);
  return std::clamp(lastFailure + wait - now, 0LL, wait);
}

FailedTries failedTries(dbf::Area& setup, std::string_view nik) {
  FailedTries sum;
  eachRow(setup, nik, [&] {
    const FailedTries t = parse(setup.str("KET"));
    sum.count += t.count;
    sum.last = std::max(sum.last, t.last);
  });
  return sum;
}

void noteFailedTry(dbf::Area& setup, std::string_view nik, long long now) {
  bool counted = false;
  eachRow(setup, nik, [&] {
    if (counted) return;
    retry(setup, [&] { return setup.lockRecord(); });  // re-reads what others wrote
    FailedTries t = parse(setup.str("KET"));
    ++t.count;
    t.last = now;
    setup.replace("KET", ketOf(nik, t));
    setup.unlock();
    counted = true;
  });
  if (counted) return;
  retry(setup, [&] { return setup.append(); });
  setup.replace("SETUP", rowKey(nik));
  setup.replace("KET", ketOf(nik, {1, now}));
  setup.unlock();
}

void clearFailedTries(dbf::Area& setup, std::string_view nik) {
  eachRow(setup, nik, [&] {
    if (parse(setup.str("KET")).count == 0) return;
    retry(setup, [&] { return setup.lockRecord(); });
    setup.replace("KET", ketOf(nik, {}));
    setup.unlock();
  });
}

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace bjadi::access
