// bjadi: the finished-goods warehouse program. One run serves one
// workstation and one signed-in operator; it reads no arguments.
#include <cstdio>
#include <exception>
#include <filesystem>

#include "platform/console/console.h"
#include "shell/console_wiring.h"
#include "shell/startup.h"

int main() {
  using namespace bjadi;
  try {
    console::useTerminal();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bjadi: %s\n", e.what());
    return 1;
  }
  int rc = 1;
  try {
    shell::wireConsole();
    rc = shell::MULAI(std::filesystem::current_path());
  } catch (const std::exception& e) {
    console::endTerminal();
    std::fprintf(stderr, "bjadi: %s\n", e.what());
    return 1;
  }
  console::endTerminal();
  return rc;
}
