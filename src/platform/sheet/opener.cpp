/*
 * Finds a command that shows a file to the user and starts it detached. openerCommand prefers the
 * words of BJADI_OPENER; otherwise it uses xdg-open when a display variable is set and the program
 * is found on PATH. openWithOpener appends the file path as the last argument and launches the
 * command through a double fork.
 */
#include "platform/sheet/opener.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

namespace bjadi::sheet {
namespace {

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  // An unset PATH falls back to /usr/bin and /bin; empty entries are skipped.
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace

std::optional<std::vector<std::string>> openerCommand() {
  if (const char* env = std::getenv("BJADI_OPENER"); env && *env) {
    std::vector<std::string> words;
    std::stringstream in(env);
    for (std::string w; in >> w;) words.push_back(w);
    // A value made only of blanks falls through to the xdg-open check.
    if (!words.empty()) return words;
  }
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  bool hasDisplay = (display && *display) || (wayland && *wayland);
  if (hasDisplay && onPath("xdg-open")) return std::vector<std::string>{"xdg-open"};
  return std::nullopt;
}

bool openWithOpener(const std::filesystem::path& file) {
  auto command = openerCommand();
  if (!command) return false;
  std::vector<std::string> args = *command;
  args.push_back(file.string());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Two forks so the opener outlives us without leaving a zombie; the
  // middle child reports through a pipe whether exec worked.
  int fds[2];
  // With O_CLOEXEC, a successful exec closes the grandchild's write end, so only a failed exec
  // writes a byte.
  if (::pipe2(fds, O_CLOEXEC) != 0) return false;
  pid_t child = ::fork();
  if (child < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return false;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::setsid();
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      int devnull = ::open("/dev/null", O_RDWR);
      if (devnull >= 0) {
        ::dup2(devnull, 0);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      ::execvp(argv[0], argv.data());
      char fail = 1;
      (void)!::write(fds[1], &fail, 1);
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(fds[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  char fail = 0;
  // The parent closed its own write end above, so this read returns only when the grandchild has
  // exec'd (end of file) or written its failure byte.
  ssize_t n = ::read(fds[0], &fail, 1);  // EOF once exec succeeded
  ::close(fds[0]);
  // Success needs the middle child to exit 0, meaning the second fork worked, and no failure byte.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 && n == 0;
}

}  // namespace bjadi::sheet
