// Killing a workstation in the middle of its work and starting the next
// one, for the tests of journalled saves: a child process does the work and
// is killed after a chosen amount of its own processor time (so the moment
// falls as often inside the work on a busy machine as on an idle one), then
// the parent finishes what the save journal holds as the next opening of
// the tables would.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bjadi::test {

struct KillRound {
  bool killed = false;  // false: the work ended by itself first
  int exitCode = 0;     // of a work that ended by itself (0: no error)
  std::chrono::microseconds cpu{0};  // processor time from ready to its own end
};

// Forks; the child runs `work`, which calls `ready()` once it is set up (its
// tables open). From ready on, the child is ended by a signal it cannot
// handle after `cpu` of processor time (zero: never), as abruptly as by
// SIGKILL. Call with every table of the parent's own session closed.
KillRound runAndKill(const std::function<void(const std::function<void()>& ready)>& work,
                     std::chrono::microseconds cpu);

// The next start: finishes a save left in the journal of `root`. An index a
// killed writer left half-changed is rebuilt first with `bjadi-admin
// reindex`, as the operator would. True when a save was pending.
bool recoverAfterKill(const std::filesystem::path& root);

// The usual series of rounds on the installation at `root`: each round runs
// `work` in a child (see runAndKill), then recoverAfterKill, then `check`.
// The first round runs to its end and times the work; every later one is
// killed after a random share of that processor time. Rounds stop after a
// few seconds (at least three) unless BJADI_KILL_ROUNDS sets their number,
// or when `check` returns false. Throws when a work fails by itself.
struct KillSeries {
  int rounds = 0;
  int finished = 0;  // saves the next start found pending and finished
};
KillSeries runKillRounds(const std::filesystem::path& root, unsigned seed,
                         const std::function<void(int round, const std::function<void()>& ready)>& work,
                         const std::function<bool(int round, const KillRound& r)>& check);

// Documents a workstation handles one after the other, `done` per document
// in that order: those done come first, and all of them are done when the
// workstation was not killed. What is out of turn, or "" when nothing is.
std::string outOfTurn(const std::vector<bool>& done, bool killed);

// Stopping a workstation at one chosen step of the engine's writes (each
// write, truncation and sync of a table, memo, index or the save journal
// is a step): killed there, the write failing with a full disk, or the
// power cut there (what was not synced is lost: all of it, or a random part).
enum class Stop { Kill, NoSpace, PowerCutAll, PowerCutSome };
const char* stopName(Stop stop);

// Which steps a series stops at, per kind of stop: every step of the work
// for `everyStep` (when it takes more than `everyUpTo`, that many spread
// evenly over it), for the others `perKind` steps spread evenly (the first
// and the last among them).
struct StopPlan {
  Stop everyStep = Stop::Kill;
  std::vector<Stop> strided = {Stop::NoSpace, Stop::PowerCutAll, Stop::PowerCutSome};
  uint64_t perKind = 4;
  uint64_t everyUpTo = 24;
};
// A short series for the work of one document: every step killed (at most
// 12 of them), two of each other kind.
StopPlan shortStopPlan();

// A series of rounds on the installation at `root`: the first runs `work`
// to its end, counting its steps, the others stop it at the planned steps.
// After each: the journal is finished as the next start would (no reindex),
// `bjadi-admin check --files-only` must find nothing (every table and
// index), then `check`
// runs (r.killed: the work was stopped before it ended; a work that ended
// by itself has returned from every save). `work` calls ready() once its
// tables are open; the steps are counted from there.
KillSeries runStopRounds(const std::filesystem::path& root, const StopPlan& plan,
                         const std::function<void(int round, const std::function<void()>& ready)>& work,
                         const std::function<bool(int round, Stop stop, const KillRound& r)>& check);

}  // namespace bjadi::test
