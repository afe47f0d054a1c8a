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

#include "platform/dbf/dbf.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "support/processes.h"

namespace bjadi::test {

namespace {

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
  if (!ready && round.exitCode == 0) round.exitCode = 98;
  return round;
}

bool recoverAfterKill(const std::filesystem::path& root) {
  const bool pending = store::saveJournalPending(root);
  try {
    store::recoverSaves(root);
  } catch (const dbf::Error& e) {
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
  while (series.rounds < rounds && (env || series.rounds < 3 || std::chrono::steady_clock::now() < until)) {
    const int round = series.rounds++;
    const auto cpu = round == 0 ? std::chrono::microseconds(0)
                                : std::chrono::microseconds(1 + random() % (full.count() + 1));
    const KillRound r = runAndKill([&](const std::function<void()>& ready) { work(round, ready); }, cpu);
    if (round == 0) {
      if (r.killed) throw std::runtime_error("the first round was killed");
      full = r.cpu;
    }
    if (!r.killed && r.exitCode != 0)
      throw std::runtime_error("round " + std::to_string(round) + ": the work failed (" + std::to_string(r.exitCode) + ")");
    series.finished += recoverAfterKill(root);
    if (!check(round, r)) break;
  }
  return series;
}

}  // namespace bjadi::test
