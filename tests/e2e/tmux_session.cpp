/*
 * Runs the program under test inside tmux and reads its screen. shellQuote and runCommand build
 * and run every shell command. Each TmuxSession starts a detached tmux server on its own socket,
 * running the command in the given directory at 80x25. send types keys and screen captures the
 * pane. The end of the program is seen through a marker file written after it exits. All waits
 * poll every 100 ms for up to 600 tries, about 60 s, and the assertion helpers wrap them with the
 * screen in the failure message.
 */
#include "tmux_session.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <thread>

std::string shellQuote(const std::string& s) {
  std::string q = "'";
  // Each single quote closes the quoting, adds an escaped quote and reopens it, so it's becomes
  // 'it'\''s'.
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

int runCommand(const std::string& command, std::string* output) {
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return -1;
  std::string out;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int status = ::pclose(p);
  if (output) *output = out;
  // Gives -1 both when popen fails and when the command did not exit normally, such as when a
  // signal killed it.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TmuxSession::TmuxSession(const std::filesystem::path& dir, const std::string& command,
                         const std::vector<std::string>& env) {
  // A server of its own for every session, so one run may start several.
  static int sessions = 0;
  socket_ = "bjadi-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++sessions);
  doneFile_ = dir / ".program-ended";
  std::error_code ignored;
  // Removing a stale marker keeps waitForExit from seeing the end of an earlier session in the
  // same directory.
  std::filesystem::remove(doneFile_, ignored);
  // A later NAME=VALUE replaces an earlier one of the same name.
  std::vector<std::string> merged;
  for (const auto& e : env) {
    // The name keeps its '=', so "BJADI_REPORT_DIR=/a" followed by "BJADI_REPORT_DIR=/b" leaves
    // only /b; an entry without '=' gives an empty name, which removes every earlier entry.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(merged, [&](const std::string& m) { return m.compare(0, name.size(), name) == 0; });
    merged.push_back(e);
  }
  std::string envArgs;
  for (const auto& e : merged) envArgs += " -e " + shellQuote(e);
  // The marker is touched after ';' so it appears however the command ends, and the sleep keeps
  // the pane open so its last screen can still be captured.
  std::string inner = "cd " + shellQuote(dir.string()) + " && " + command + "; touch " + shellQuote(doneFile_.string()) +
                      "; sleep 600";
  // -f /dev/null skips any user tmux configuration, and -d starts the session without attaching.
  runCommand("tmux -L " + socket_ + " -f /dev/null new-session -d -x 80 -y 25" + envArgs + " " + shellQuote(inner));
}

// Killing the server ends the program, if still running, and the trailing sleep.
TmuxSession::~TmuxSession() { runCommand("tmux -L " + socket_ + " kill-server 2>/dev/null"); }

void TmuxSession::send(const std::vector<std::string>& keys) {
  std::string cmd = "tmux -L " + socket_ + " send-keys";
  for (const auto& k : keys) cmd += " " + shellQuote(k);
  runCommand(cmd);
}

std::string TmuxSession::screen() {
  std::string out;
  runCommand("tmux -L " + socket_ + " capture-pane -p", &out);
  return out;
}

bool TmuxSession::waitFor(const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    if (screen().find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool TmuxSession::waitGone(const std::string& text) {
  for (int i = 0; i < 600; ++i) {
    if (screen().find(text) == std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

bool TmuxSession::waitForExit() {
  for (int i = 0; i < 600; ++i) {
    if (std::filesystem::exists(doneFile_)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

::testing::AssertionResult shows(TmuxSession& t, const std::string& text) {
  if (t.waitFor(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" on the screen:\n" << t.screen();
}

::testing::AssertionResult pressAndSee(TmuxSession& t, const std::vector<std::string>& keys, const std::string& text) {
  t.send(keys);
  return shows(t, text);
}

::testing::AssertionResult leaveProgram(TmuxSession& t, int escapes) {
  // The count of Escapes depends on how deep in the menus the caller is, such as 2 from a submenu.
  if (auto asked = pressAndSee(t, std::vector<std::string>(escapes, "Escape"), "Yakin akan keluar dari program ini");
      !asked)
    return asked;
  t.send({"Enter"});
  if (t.waitForExit()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the program did not end:\n" << t.screen();
}
