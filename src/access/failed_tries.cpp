#include "access/failed_tries.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>

#include "store/stock/journalled_save.h"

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

namespace {

constexpr char kSetupRole = 'T';  // SETUP in the save journal

// The tally's rows change through the save journal, so that a workstation
// stopped between a row and its key leaves nothing the next one must mend
// by hand; `plan` runs under the save lock and reads the rows as they are.
void saveTally(dbf::Area& setup, const std::function<std::vector<store::SaveStep>()>& plan) {
  store::saveRecordsJournalledIn(setup.path().parent_path(), kSetupRole, setup, plan);
}

// The current row as it is in the file now.
FailedTries freshTries(dbf::Area& setup) {
  retry(setup, [&] { return setup.lockRecord(); });  // re-reads what others wrote
  const FailedTries t = parse(setup.str("KET"));
  setup.unlock();
  return t;
}

}  // namespace

void noteFailedTry(dbf::Area& setup, std::string_view nik, long long now) {
  saveTally(setup, [&] {
    std::vector<store::SaveStep> steps;
    eachRow(setup, nik, [&] {
      if (!steps.empty()) return;
      FailedTries t = freshTries(setup);
      ++t.count;
      t.last = now;
      steps.push_back(store::writeStep(kSetupRole, setup.recno(), {{"KET", ketOf(nik, t)}}));
    });
    if (steps.empty())
      steps.push_back(store::appendStep(kSetupRole, 1, {{"SETUP", rowKey(nik)}, {"KET", ketOf(nik, {1, now})}}));
    return steps;
  });
}

void clearFailedTries(dbf::Area& setup, std::string_view nik) {
  // Most sign-ins have nothing to clear: they need not wait for the save lock.
  if (failedTries(setup, nik).count == 0) return;
  saveTally(setup, [&] {
    std::vector<store::SaveStep> steps;
    eachRow(setup, nik, [&] {
      if (freshTries(setup).count != 0)
        steps.push_back(store::writeStep(kSetupRole, setup.recno(), {{"KET", ketOf(nik, {})}}));
    });
    return steps;
  });
}

long long secondsNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace bjadi::access
