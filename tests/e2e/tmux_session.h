// The real program in a pseudo-terminal: a private tmux server (its own -L
// socket) with one 80x25 window, keys sent with send-keys and the screen
// read with capture-pane.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

class TmuxSession {
 public:
  // Starts `command` in `dir` with the environment variables `env` (NAME=VALUE).
  TmuxSession(const std::filesystem::path& dir, const std::string& command, const std::vector<std::string>& env);
  ~TmuxSession();

  // tmux send-keys with each argument as one key name or text.
  void send(const std::vector<std::string>& keys);
  std::string screen();
  // Waits until the screen contains `text`; false if it never does (the
  // wait is bounded so a broken program cannot hang the suite).
  bool waitFor(const std::string& text);
  // Waits until `text` has left the screen (a window closed); bounded too.
  bool waitGone(const std::string& text);
  // True once the program in the window has ended.
  bool waitForExit();

 private:
  std::string socket_;
  std::filesystem::path doneFile_;
};

// waitFor as a test assertion: a failure names the text and shows the screen.
::testing::AssertionResult shows(TmuxSession& t, const std::string& text);
// Sends `keys`, then waits for `text` as shows() does.
::testing::AssertionResult pressAndSee(TmuxSession& t, const std::vector<std::string>& keys, const std::string& text);
// Escape `escapes` times back out of the menus, answers the question whether
// to leave the program, and waits until it has ended.
::testing::AssertionResult leaveProgram(TmuxSession& t, int escapes);

// Runs a command, returning its exit status and standard output.
int runCommand(const std::string& command, std::string* output = nullptr);
std::string shellQuote(const std::string& s);
