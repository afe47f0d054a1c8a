/*
 * Routes progress texts to an installed sink or, by default, to a console sink. The console sink
 * writes each text at once but flushes the terminal at most once every 100 milliseconds.
 */
#include "output/progress.h"

#include <chrono>

#include "platform/console/console.h"

namespace bjadi::output {
namespace {

class ConsoleProgress : public ProgressSink {
 public:
  void show(int row, int col, std::string_view text, std::string_view colour) override {
    auto& con = console::screen();
    con.write(row, col, text, console::colorAttr(colour));
    const auto now = std::chrono::steady_clock::now();
    // A text written within 100 ms of the last flush stays unsent until a later call flushes.
    if (now - sent_ < std::chrono::milliseconds(100)) return;
    sent_ = now;
    con.flush();
  }

 private:
  std::chrono::steady_clock::time_point sent_{};
};

ProgressSink* installed = nullptr;

}  // namespace

void setProgressSink(ProgressSink* sink) { installed = sink; }

void PROGRESS(int row, int col, std::string_view text, std::string_view colour) {
  // The console sink is built on first use and kept for the rest of the run.
  static ConsoleProgress console;
  ProgressSink& sink = installed ? *installed : static_cast<ProgressSink&>(console);
  sink.show(row, col, text, colour);
}

}  // namespace bjadi::output
