/*
 * Implements the in-memory 80x25 screen model and its key queue. Drawing calls clip to the screen
 * and change only cells_, which reach the backend when waitKey or flush calls present. Keys in
 * queue_ come before any backend key, and keyWaiting moves a polled backend key into the queue so
 * it is not lost. screen() creates the one console with a headless backend on first use.
 * useHeadless, markTerminalCurrent and returnToHeadless change which backend it uses, tracked by
 * two function-local statics.
 */
#include "platform/console/console.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console/cp437.h"
#include "platform/console/console_internal.h"
#include "platform/console/headless.h"

namespace bjadi::console {
namespace {

bool bellFromEnvironment() {
  const char* v = std::getenv("BJADI_BELL");
  // The bell is on unless BJADI_BELL is exactly "0" or "off"; unset or any other value keeps it
  // on.
  return !(v && (std::strcmp(v, "0") == 0 || std::strcmp(v, "off") == 0));
}

// cell() returns this blank cell for off-screen coordinates, so it can hand back a reference for
// any input.
const Cell kOffScreen{};

}  // namespace

Console::Console() : bellOn_(bellFromEnvironment()) { cells_.fill(Cell{}); }
Console::~Console() = default;

const Cell& Console::cell(int row, int col) const {
  if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return kOffScreen;
  return cells_[size_t(row * COLS + col)];
}

void Console::put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 0 || row >= ROWS || col < 0 || col >= COLS) return;
  cells_[size_t(row * COLS + col)] = Cell{ch, attr};
}

void Console::write(int row, int col, std::string_view cp437, uint8_t attr) {
  // Each byte goes through put, so bytes past column 79 or on a row outside 0..24 are dropped one
  // by one.
  for (size_t i = 0; i < cp437.size(); ++i) put(row, col + int(i), static_cast<uint8_t>(cp437[i]), attr);
}

void Console::fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr) {
  for (int r = std::max(top, 0); r <= std::min(bottom, ROWS - 1); ++r)
    for (int c = std::max(left, 0); c <= std::min(right, COLS - 1); ++c) put(r, c, ch, attr);
}

void Console::paint(int top, int left, int bottom, int right, uint8_t attr) {
  for (int r = std::max(top, 0); r <= std::min(bottom, ROWS - 1); ++r)
    for (int c = std::max(left, 0); c <= std::min(right, COLS - 1); ++c) cells_[size_t(r * COLS + c)].attr = attr;
}

Region Console::save(int top, int left, int bottom, int right) const {
  Region region;
  region.top = std::max(top, 0);
  region.left = std::max(left, 0);
  region.bottom = std::min(bottom, ROWS - 1);
  region.right = std::min(right, COLS - 1);
  // A rectangle wholly off screen gives an empty Region, which restore skips.
  if (region.top > region.bottom || region.left > region.right) return Region{};
  for (int r = region.top; r <= region.bottom; ++r)
    for (int c = region.left; c <= region.right; ++c) region.cells.push_back(cells_[size_t(r * COLS + c)]);
  return region;
}

void Console::restore(const Region& region) {
  if (region.empty()) return;
  size_t i = 0;
  // Cells are read back in the same row-by-row order in which save pushed them.
  for (int r = region.top; r <= region.bottom; ++r)
    for (int c = region.left; c <= region.right; ++c, ++i) put(r, c, region.cells[i].ch, region.cells[i].attr);
}

void Console::clearScreen() {
  fill(0, 0, ROWS - 1, COLS - 1, ' ', standard());
  setCursor(0, 0);
}

std::string Console::setColor(std::string_view colours) {
  std::string previous = color();
  // Slots that the string leaves empty or missing keep their values; the previous full colour
  // string is returned.
  colors_ = applyColors(colors_, colours);
  return previous;
}

void Console::setCursor(int row, int col) {
  curRow_ = std::clamp(row, 0, ROWS - 1);
  // The column may be 80, one past the last, so the cursor can sit just after text that ends at
  // column 79.
  curCol_ = std::clamp(col, 0, COLS);
}

void Console::say(int row, int col, std::string_view cp437) {
  write(row, col, cp437, standard());
  setCursor(row, col + int(cp437.size()));
}

void Console::say(int row, int col, std::string_view cp437, std::string_view colours) {
  // A given colour string is applied over the current colours, not the defaults, so ",N/W" writes
  // in the current standard colour.
  write(row, col, cp437, colours.empty() ? standard() : applyColors(colors_, colours)[STANDARD]);
  setCursor(row, col + int(cp437.size()));
}

void Console::clear(int top, int left, int bottom, int right) { fill(top, left, bottom, right, ' ', standard()); }

int Console::pollKey() {
  int code = 0;
  if (!queue_.empty()) {
    code = queue_.front();
    queue_.erase(queue_.begin());
  } else if (backend_) {
    code = backend_->pollKey();
  }
  // A code of 0 means no key, and lastKey_ keeps the key before it.
  if (code != 0) lastKey_ = code;
  return code;
}

bool Console::keyWaiting() {
  if (!queue_.empty()) return true;
  int code = backend_ ? backend_->pollKey() : 0;
  if (code == 0) return false;
  // The polled key is queued, so the next pollKey or waitKey returns it.
  queue_.push_back(code);
  return true;
}

int Console::waitKey(double seconds) {
  // A queued key returns at once, without presenting the screen.
  if (!queue_.empty()) return pollKey();
  flush();
  // Negative seconds are treated as 0, a wait without limit. With no backend, key::ESC comes back
  // at once.
  int code = backend_ ? backend_->readKey(seconds < 0 ? 0 : seconds) : key::ESC;
  if (code != 0) lastKey_ = code;
  return code;
}

void Console::dropTypeahead() {
  // Pushed keys are cleared only when the backend's dropTypeahead returns true.
  if (backend_ && backend_->dropTypeahead()) queue_.clear();
}

void Console::flush() {
  if (backend_) backend_->present(*this);
}

void Console::tone(double frequency, double ticks) {
  if (bellOn_ && backend_) backend_->tone(frequency, ticks);
}

std::string Console::rowText(int row) const { return cp437ToUtf8(bytes(row, 0, COLS)); }

std::string Console::text() const {
  std::string out;
  for (int r = 0; r < ROWS; ++r) {
    std::string line = bytes(r, 0, COLS);
    // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line
    // is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += cp437ToUtf8(line);
    out += '\n';
  }
  return out;
}

std::string Console::bytes(int row, int col, int len) const {
  std::string out;
  // Stops at column 80; for a row off the screen, cell() supplies blanks.
  for (int c = col; c < col + len && c < COLS; ++c) out += char(cell(row, c).ch);
  return out;
}

void Console::setBackend(Backend* backend) { backend_ = backend; }

// The bell, the colour-display flag and the backend are left as they are.
void Console::reset() {
  cells_.fill(Cell{});
  colors_ = DEFAULT_COLORS;
  curRow_ = curCol_ = 0;
  cursorOn_ = true;
  lineEcho_ = true;
  lastKey_ = 0;
  queue_.clear();
}

namespace {
Headless*& headlessSlot() {
  static Headless* h = nullptr;
  return h;
}
bool& headlessCurrent() {
  static bool current = true;
  return current;
}
}  // namespace

Console& screen() {
  static Console* console = [] {
    auto* c = new Console;  // lives until exit: fatal-signal handlers may still use it
    headlessSlot() = new Headless;
    c->setBackend(headlessSlot());
    return c;
  }();
  return *console;
}

Headless& useHeadless() {
  Console& c = screen();
  // The fresh backend is attached before the old one is deleted, so the console is not left
  // pointing at a deleted one here.
  auto* fresh = new Headless;
  c.setBackend(fresh);
  delete headlessSlot();
  headlessSlot() = fresh;
  // endTerminal runs only when the terminal was current. The fresh backend is then set once more
  // and the model reset.
  if (!headlessCurrent()) endTerminal();
  headlessCurrent() = true;
  c.setBackend(fresh);
  c.reset();
  return *fresh;
}

// Returns nullptr while the terminal is current.
Headless* headless() { return headlessCurrent() ? headlessSlot() : nullptr; }

void markTerminalCurrent() { headlessCurrent() = false; }

void returnToHeadless() {
  headlessCurrent() = true;
  screen().setBackend(headlessSlot());
}

}  // namespace bjadi::console
