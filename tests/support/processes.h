// Workstations in tests: each one a child process of the test, running a
// body and ending with its exit code, so that two of them meet on the same
// files the way two programs do.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bjadi::testing {

// The exit code of a child whose body threw (its message goes to stderr).
inline constexpr int kBodyThrew = 98;

// Starts body in a child process that ends with what body returns. The
// child never returns into the test: no gtest state of the parent is touched.
inline pid_t startProcess(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = kBodyThrew;
  try {
    code = body();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "child %d: %s\n", int(::getpid()), e.what());
  } catch (...) {
    std::fprintf(stderr, "child %d: unknown exception\n", int(::getpid()));
  }
  ::_exit(code);
}

// Exit code of an ended process; -1 when a signal ended it.
inline int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Waits for the process to end: its wait status (WIFSIGNALED, ...). Throws
// when there is no such child to wait for.
inline int waitStatus(pid_t pid) {
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid) throw std::runtime_error("no child process " + std::to_string(pid));
  return status;
}

// Waits for the process to end: its exit code, or -1 when a signal ended it.
inline int waitProcess(pid_t pid) { return exitCodeOf(waitStatus(pid)); }

// The exit code when the process has ended, nothing while it still runs.
inline std::optional<int> pollProcess(pid_t pid) {
  int status = 0;
  const pid_t ended = ::waitpid(pid, &status, WNOHANG);
  if (ended == 0) return std::nullopt;
  if (ended != pid) throw std::runtime_error("no child process " + std::to_string(pid));
  return exitCodeOf(status);
}

// Ends the process with the signal and waits for it: as waitProcess.
inline int killProcess(pid_t pid, int signal) {
  ::kill(pid, signal);
  return waitProcess(pid);
}

// Runs work(0) .. work(n - 1) in n processes at once; their exit codes, in
// the order of i.
inline std::vector<int> runProcesses(int n, const std::function<int(int)>& work) {
  std::vector<pid_t> pids;
  for (int i = 0; i < n; ++i) pids.push_back(startProcess([&work, i] { return work(i); }));
  std::vector<int> codes;
  for (pid_t pid : pids) codes.push_back(waitProcess(pid));
  return codes;
}

// Holds processes at one line until all of them are there, then lets them
// go at once: each child calls arrive(); the test calls letGo(n).
class StartingGate {
 public:
  StartingGate() {
    if (::pipe(ready_) != 0 || ::pipe(go_) != 0) throw std::runtime_error("no pipe for the starting gate");
  }
  ~StartingGate() {
    for (int fd : {ready_[0], ready_[1], go_[0], go_[1]}) ::close(fd);
  }
  StartingGate(const StartingGate&) = delete;
  StartingGate& operator=(const StartingGate&) = delete;

  // In a child: says it is there and waits to be let go; false when the
  // test is gone.
  bool arrive() {
    char c = 'r';
    return ::write(ready_[1], &c, 1) == 1 && ::read(go_[0], &c, 1) == 1;
  }
  // In the test: waits until n children arrived, then lets them all go;
  // false when one of them never came.
  bool letGo(int n) {
    char c = 0;
    for (int i = 0; i < n; ++i)
      if (::read(ready_[0], &c, 1) != 1) return false;
    const std::string go(size_t(n), 'g');
    return ::write(go_[1], go.data(), go.size()) == ssize_t(go.size());
  }

 private:
  int ready_[2] = {-1, -1};
  int go_[2] = {-1, -1};
};

inline bool allSucceeded(const std::vector<int>& codes) {
  for (int c : codes)
    if (c != 0) return false;
  return true;
}

}  // namespace bjadi::testing
