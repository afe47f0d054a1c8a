/*
 * Runs a workstation's work in a forked child, stops it part way, then does in the parent what the
 * next start would. runAndKill ends the child with SIGPROF after a chosen amount of its own
 * processor time, counted from ready(). runAndStop instead arms the engine's crash-test mode at a
 * chosen write step. Each child reports through a pipe, and both series time or count a full first
 * round, plan later stops from it, and recover and check after every round.
 */
#include "kill_rounds.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

#include "platform/dbf/crash_test.h"
#include "platform/dbf/dbf.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "support/processes.h"

namespace bjadi::test {

namespace {

// Sums user and system time in microseconds: 1.2 s user plus 0.9 s system gives 1,000,000 +
// 200,000 + 900,000 = 2,100,000.
int64_t cpuMicros() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return int64_t(u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

}  // namespace

KillRound runAndKill(const std::function<void(const std::function<void()>& ready)>& work,
                     std::chrono::microseconds cpu) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  // The child writes one byte at ready(). It writes its processor time since then only if the work
  // returns, so a child killed by the timer writes nothing more.
  const pid_t pid = bjadi::testing::startProcess([&] {
    close(pipeFds[0]);
    int64_t start = 0;
    work([&] {
      [[maybe_unused]] auto n = write(pipeFds[1], "!", 1);
      // SIGPROF's default action ends the process at once; nothing here
      // handles it.
      signal(SIGPROF, SIG_DFL);
      start = cpuMicros();
      if (cpu.count() > 0) {
        // A one-shot profiling timer counting user and system time: 1,500,000 µs becomes 1 s plus
        // 500,000 µs.
        itimerval t{};
        t.it_value.tv_sec = cpu.count() / 1'000'000;
        t.it_value.tv_usec = cpu.count() % 1'000'000;
        setitimer(ITIMER_PROF, &t, nullptr);
      }
    });
    const int64_t used = cpuMicros() - start;
    [[maybe_unused]] auto n = write(pipeFds[1], &used, sizeof used);
    return 0;
  });
  if (pid < 0) throw std::runtime_error("fork");
  // Closing the parent's write end lets read() see end of file once the child ends, instead of
  // blocking on a descriptor the parent still holds.
  close(pipeFds[1]);
  KillRound round;
  char byte;
  const bool ready = read(pipeFds[0], &byte, 1) == 1;
  int64_t used = 0;
  if (ready && read(pipeFds[0], &used, sizeof used) == sizeof used) round.cpu = std::chrono::microseconds(used);
  close(pipeFds[0]);
  const int status = bjadi::testing::waitStatus(pid);
  round.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGPROF;
  round.exitCode = bjadi::testing::exitCodeOf(status);
  // A child that exited 0 without reaching ready() did no work; 98 makes the series treat it as a
  // failed round.
  if (!ready && round.exitCode == 0) round.exitCode = 98;
  return round;
}

bool recoverAfterKill(const std::filesystem::path& root) {
  // Asked before recoverSaves runs, so it reflects the state the kill left.
  const bool pending = store::saveJournalPending(root);
  try {
    store::recoverSaves(root);
  } catch (const dbf::Error& e) {
    // Only an error whose message holds "terputus" leads to a rebuild; any other propagates.
    // bjadi-admin reindex runs from BJADI_BUILD_DIR, or else the current directory, and recovery
    // is then tried once more.
    if (std::string(e.what()).find("terputus") == std::string::npos) throw;
    const char* build = std::getenv("BJADI_BUILD_DIR");
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" +
                            (std::filesystem::path(build ? build : ".") / "bjadi-admin").string() + "' reindex '" +
                            root.string() + "' > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("reindex failed: " + cmd);
    store::recoverSaves(root);
  }
  return pending;
}

KillSeries runKillRounds(const std::filesystem::path& root, unsigned seed,
                         const std::function<void(int, const std::function<void()>&)>& work,
                         const std::function<bool(int, const KillRound&)>& check) {
  std::mt19937 random(seed);
  std::chrono::microseconds full{0};
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 40;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  KillSeries series;
  // With BJADI_KILL_ROUNDS set, that many rounds run unless check stops them. Otherwise up to 40
  // run, ending after 4 seconds once 3 have run.
  while (series.rounds < rounds && (env || series.rounds < 3 || std::chrono::steady_clock::now() < until)) {
    const int round = series.rounds++;
    // Round 0 arms no timer and times the whole work. Later rounds draw 1 to full + 1 µs; for
    // example, full = 2000 gives 1..2001, and a draw near the end may let the work finish by
    // itself.
    const auto cpu = round == 0 ? std::chrono::microseconds(0)
                                : std::chrono::microseconds(1 + random() % (full.count() + 1));
    const KillRound r = runAndKill([&](const std::function<void()>& ready) { work(round, ready); }, cpu);
    if (round == 0) {
      if (r.killed) throw std::runtime_error("the first round was killed");
      full = r.cpu;
    }
    if (!r.killed && r.exitCode != 0)
      throw std::runtime_error("round " + std::to_string(round) + ": the work failed (" + std::to_string(r.exitCode) + ")");
    // Recovery follows every round, killed or not; finished grows by one when a save was pending.
    series.finished += recoverAfterKill(root);
    if (!check(round, r)) break;
  }
  return series;
}

std::string outOfTurn(const std::vector<bool>& done, bool killed) {
  size_t first = 0;  // the first one not done
  while (first < done.size() && done[first]) ++first;
  // Anything done after the first undone document is out of turn: {done, done, not, done} reports
  // document 3 after 2. With no kill, {done, not, not} gives "1 of 3 done".
  for (size_t n = first; n < done.size(); ++n)
    if (done[n]) return "document " + std::to_string(n) + " done after " + std::to_string(first) + ", which is not";
  if (!killed && first != done.size())
    return std::to_string(first) + " of " + std::to_string(done.size()) + " done, though nothing was killed";
  return "";
}

StopPlan shortStopPlan() {
  return {.everyStep = Stop::Kill,
          .strided = {Stop::NoSpace, Stop::PowerCutAll, Stop::PowerCutSome},
          .perKind = 2,
          .everyUpTo = 12};
}

const char* stopName(Stop stop) {
  switch (stop) {
    case Stop::Kill: return "kill";
    case Stop::NoSpace: return "disk full";
    case Stop::PowerCutAll: return "power cut (all unsynced lost)";
    case Stop::PowerCutSome: return "power cut (some unsynced lost)";
  }
  return "?";
}

namespace {

// Arms the engine's crash-test mode in the child (at = 0: only counts).
void arm(Stop stop, uint64_t at, uint32_t seed) {
  namespace ct = dbf::crashtest;
  switch (stop) {
    case Stop::Kill: return ct::armFault(ct::Fault::Kill, at);
    case Stop::NoSpace: return ct::armFault(ct::Fault::NoSpace, at);
    case Stop::PowerCutAll: return ct::armPowerCut(at, ct::Loss::All, seed);
    case Stop::PowerCutSome: return ct::armPowerCut(at, ct::Loss::Some, seed);
  }
}

struct StopRound {
  KillRound round;
  uint64_t steps = 0;  // steps the work took (when it ended by itself)
};

StopRound runAndStop(const std::function<void(const std::function<void()>& ready)>& work, Stop stop, uint64_t at,
                     uint32_t seed) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
  // A plain fork ended by _exit, so the child never returns into the test framework or runs the
  // parent's exit handlers.
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    close(pipeFds[0]);
    int status = 0;
    try {
      work([&] { arm(stop, at, seed); });
      // Steps are written only when the work returns; a stopped child writes none, and r.steps
      // stays 0.
      const uint64_t steps = dbf::crashtest::stepsTaken();
      [[maybe_unused]] auto n = write(pipeFds[1], &steps, sizeof steps);
    } catch (const std::exception& e) {
      // Any exception ends the child with status 1, and a full-disk stop is expected to end this
      // way, so only other failures are printed.
      if (stop != Stop::NoSpace) std::fprintf(stderr, "workstation: %s\n", e.what());
      status = 1;
    }
    _exit(status);
  }
  close(pipeFds[1]);
  StopRound r;
  uint64_t steps = 0;
  if (read(pipeFds[0], &steps, sizeof steps) == sizeof steps) r.steps = steps;
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // -1 means the child was ended by a signal. A round counts as stopped when its fault took
  // effect: SIGKILL, the power-cut exit code, or status 1 under a full disk.
  r.round.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  const bool cut = r.round.exitCode == dbf::crashtest::kPowerCutExit;
  const bool full = stop == Stop::NoSpace && r.round.exitCode == 1;
  r.round.killed = killed || cut || full;
  return r;
}

// bjadi-admin check of every table and index of the installation (the
// tests check the stock themselves).
std::string adminCheck(const std::filesystem::path& root) {
  const char* build = std::getenv("BJADI_BUILD_DIR");
  const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" +
                          (std::filesystem::path(build ? build : ".") / "bjadi-admin").string() + "' check --files-only '" +
                          root.string() + "' 2>&1";
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) throw std::runtime_error("popen");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  // Empty when the check exits with 0; otherwise its combined output.
  return pclose(p) == 0 ? std::string() : out;
}

}  // namespace

KillSeries runStopRounds(const std::filesystem::path& root, const StopPlan& plan,
                         const std::function<void(int, const std::function<void()>&)>& work,
                         const std::function<bool(int, Stop, const KillRound&)>& check) {
  KillSeries series;
  // After each round, a failure with no planned stop throws. A recovery error is rethrown naming
  // the round, stop kind and step, and a non-empty admin check throws before check runs.
  auto finish = [&](int round, Stop stop, uint64_t at, const KillRound& r) {
    const std::string what = "round " + std::to_string(round) + ", " + stopName(stop) + " at step " + std::to_string(at);
    if (!r.killed && r.exitCode != 0) throw std::runtime_error(what + ": the work failed (" + std::to_string(r.exitCode) + ")");
    series.finished += store::saveJournalPending(root);
    try {
      store::recoverSaves(root);
    } catch (const std::exception& e) {
      throw std::runtime_error(what + ": the next start failed: " + e.what());
    }
    if (const std::string problems = adminCheck(root); !problems.empty())
      throw std::runtime_error(what + ": bjadi-admin check:\n" + problems);
    return check(round, stop, r);
  };
  // At step 0 nothing fires but steps are counted, so this round must end by itself and gives the
  // total the plan is spread over.
  const StopRound first = runAndStop([&](const std::function<void()>& ready) { work(0, ready); }, plan.everyStep, 0, 0);
  series.rounds = 1;
  if (first.round.killed || first.steps == 0) throw std::runtime_error("the first round did not end by itself");
  if (!finish(0, plan.everyStep, 0, first.round)) return series;
  const uint64_t steps = first.steps;
  std::printf("the work takes %ju steps\n", uintmax_t(steps));
  struct Planned {
    Stop stop;
    uint64_t at;
  };
  std::vector<Planned> rounds;
  auto spread = [&](Stop stop, uint64_t count) {
    const uint64_t n = std::min(count, steps);
    // Spreads stops evenly from step 1 to the last. steps = 100 with count = 4 gives 1, 34, 67,
    // 100; steps = 5 with count = 12 gives every step from 1 to 5.
    for (uint64_t k = 0; k < n; ++k) rounds.push_back({stop, n == 1 ? steps : 1 + k * (steps - 1) / (n - 1)});
  };
  spread(plan.everyStep, plan.everyUpTo);
  for (Stop stop : plan.strided) spread(stop, plan.perKind);
  for (const Planned& p : rounds) {
    const int round = series.rounds++;
    const StopRound r = runAndStop([&](const std::function<void()>& ready) { work(round, ready); }, p.stop, p.at,
                                   uint32_t(20261214 + round));
    if (!finish(round, p.stop, p.at, r.round)) break;
  }
  return series;
}

}  // namespace bjadi::test
