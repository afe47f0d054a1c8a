// The terminal backend: ncursesw on the controlling terminal. Keys are read
// as raw bytes and decoded by key_decoder; cells are drawn as the Unicode
// glyphs of their CP437 bytes in 16 colours (8 colours + bold where the
// terminal has no more, attributes only on a monochrome terminal).
#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/console_internal.h"
#include "platform/console/cp437.h"
#include "platform/console/key_decoder.h"
#include "platform/console/keyboard.h"

namespace bjadi::console {
namespace {

// Holds the curses colour for the low three bits of a 16-colour index. Sixteen mode adds bit 8 for
// the bright half.
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
constexpr const char* kTooSmall = "Layar terlalu kecil: perlu 80x25";
constexpr int kEscWaitMs = 40;  // how long the rest of an Esc sequence may take

enum class ColourMode { Sixteen, Eight, None };

// Set by SIGWINCH; the key loop looks at it between reads.
volatile std::sig_atomic_t gResized = 0;
void onWindowChange(int) { gResized = 1; }

// Takes a pending size change into ncurses; true when there was one.
bool takeResize() {
  if (!gResized) return false;
  gResized = 0;
  struct winsize ws;
  // A failed size query still counts as a change, so the caller redraws anyway.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) resizeterm(ws.ws_row, ws.ws_col);
  return true;
}

class Terminal : public Backend {
 public:
  // Sixteen needs 257 pairs, one pair per foreground and background combination from 1 to 256.
  // Eight uses 64 pairs and makes white on black the default.
  Terminal() {
    mode_ = ColourMode::None;
    if (has_colors()) {
      start_color();
      if (COLORS >= 16 && COLOR_PAIRS >= 257) {
        mode_ = ColourMode::Sixteen;
      } else if (COLOR_PAIRS >= 64) {
        mode_ = ColourMode::Eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
      }
    }
    // The vector covers the highest pair number of either mode. Each pair is set up on its first
    // use.
    pairReady_.assign(257, false);
  }

  bool colour() const { return mode_ != ColourMode::None; }

  void present(const Console& console) override {
    // Kept so that a resize can repaint at once.
    last_ = &console;
    if (tooSmall()) {
      showTooSmall();
      return;
    }
    cchar_t line[COLS];
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < COLS; ++c) {
        const Cell& cell = console.cell(r, c);
        wchar_t wch[2] = {wchar_t(cp437ToUnicode(cell.ch)), 0};
        short pair = 0;
        attr_t attrs = attributes(cell.attr, pair);
        setcchar(&line[c], wch, attrs, pair, nullptr);
      }
      mvadd_wchnstr(r, 0, line, COLS);
    }
    // The cursor is placed only when it is visible and inside the row; otherwise it is hidden.
    if (console.cursorVisible() && console.col() < COLS) {
      curs_set(1);
      move(console.row(), console.col());
    } else {
      curs_set(0);
    }
    refresh();
    // Lets a later shrink show the message again.
    shownSmall_ = false;
  }

  int readKey(double seconds) override {
    using clock = std::chrono::steady_clock;
    // With seconds at zero or below, the deadline is never checked. Reads then go in 200 ms
    // slices, which lets resizes be handled between them.
    auto deadline = clock::now() + std::chrono::milliseconds(long(seconds * 1000));
    for (;;) {
      int slice = 200;
      if (seconds > 0) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) return key::NONE;
        slice = int(std::min<long long>(left, 200));
      }
      int code = nextKey(slice);
      if (code == kResized) continue;
      // Keys typed while the window is too small are discarded.
      if (code != key::NONE && !tooSmall()) return code;
    }
  }

  int pollKey() override {
    int code = nextKey(0);
    // Never blocks. A resize or a too-small window reports no key.
    return code == kResized || tooSmall() ? key::NONE : code;
  }

  bool dropTypeahead() override {
    flushinp();
    // Undecoded bytes already read are dropped too.
    pending_.clear();
    return true;
  }

  void tone(double, double) override {
    beep();
    refresh();
  }

 private:
  // Sits far below every key code, including the negative F-key codes.
  static constexpr int kResized = -100000;

  // LINES and ::COLS are the terminal's size as ncurses last saw it.
  bool tooSmall() const { return LINES < ROWS || ::COLS < console::COLS; }

  void showTooSmall() {
    if (shownSmall_) return;
    erase();
    curs_set(0);
    std::string size = std::to_string(::COLS) + "x" + std::to_string(LINES);
    int row = LINES / 2;
    // The message goes one row above the middle and the size on the middle row. Each is centred
    // and clipped to the width.
    mvaddnstr(row > 0 ? row - 1 : 0, std::max(0, (::COLS - int(std::strlen(kTooSmall))) / 2), kTooSmall, ::COLS);
    std::string now = "Sekarang: " + size;
    mvaddnstr(row, std::max(0, (::COLS - int(now.size())) / 2), now.c_str(), ::COLS);
    refresh();
    shownSmall_ = true;
  }

  // After a size change: the message, or the whole screen again.
  void resized() {
    shownSmall_ = false;
    if (tooSmall()) {
      showTooSmall();
    } else if (last_) {
      // clear() makes the next refresh repaint every cell.
      clear();
      present(*last_);
    }
  }

  int readByte(int ms) {
    // A resize is checked both before and after the read. getch may also report one as KEY_RESIZE.
    if (takeResize()) return kResized;
    timeout(ms);
    int ch = getch();
    if (ch == KEY_RESIZE || takeResize()) return kResized;
    return ch == ERR ? -1 : ch & 0xff;
  }

  // One key within `ms` milliseconds; key::NONE when none came.
  int nextKey(int ms) {
    // Bytes left over from an earlier read are decoded before anything new is read.
    if (pending_.empty()) {
      int b = readByte(ms);
      if (b == kResized) {
        resized();
        return kResized;
      }
      if (b < 0) return key::NONE;
      pending_ += char(b);
    }
    for (;;) {
      DecodedKey k = decodeKey(pending_, false);
      if (k.used == 0) {
        // An incomplete sequence gets kEscWaitMs for its next byte. If nothing comes, or a resize
        // interrupts, what is there is decoded as final, so a lone Esc becomes Esc.
        int b = readByte(kEscWaitMs);
        if (b >= 0) {
          pending_ += char(b);
          continue;
        }
        if (b == kResized) resized();
        k = decodeKey(pending_, true);
      }
      pending_.erase(0, k.used);
      if (k.code != 0) return k.code;
      // Bytes that gave no key are dropped, and any remaining bytes are decoded in turn.
      if (pending_.empty()) return key::NONE;
    }
  }

  attr_t attributes(uint8_t attr, short& pair) {
    int fg = fgOf(attr), bg = bgOf(attr);
    switch (mode_) {
      case ColourMode::Sixteen: {
        // For example, fg 7 on bg 1 is pair 1 + 16 + 7 = 24. A bright fg of 12 becomes COLOR_RED +
        // 8.
        pair = short(1 + bg * 16 + fg);
        if (!pairReady_[size_t(pair)]) {
          init_pair(pair, short(kCursesColour[fg & 7] + (fg & 8)), short(kCursesColour[bg & 7] + (bg & 8)));
          pairReady_[size_t(pair)] = true;
        }
        return A_NORMAL;
      }
      case ColourMode::Eight: {
        // Storing 7 - fg puts white on black at pair 0, the default set in the constructor, so it
        // needs no init_pair. Bit 8 of the foreground becomes bold.
        pair = short((bg & 7) * 8 + (7 - (fg & 7)));
        if (pair != 0 && !pairReady_[size_t(pair)]) {
          init_pair(pair, kCursesColour[fg & 7], kCursesColour[bg & 7]);
          pairReady_[size_t(pair)] = true;
        }
        return (fg & 8) ? A_BOLD : A_NORMAL;
      }
      case ColourMode::None:
      default: {
        pair = 0;
        attr_t a = (fg & 8) ? A_BOLD : A_NORMAL;
        // On a monochrome terminal, a black foreground on a coloured background is drawn reversed.
        if ((bg & 7) != 0 && (fg & 7) == 0) a |= A_REVERSE;
        return a;
      }
    }
  }

  ColourMode mode_;
  std::vector<bool> pairReady_;
  std::string pending_;
  bool shownSmall_ = false;
  const Console* last_ = nullptr;
};

Terminal* gTerminal = nullptr;
SCREEN* gScreen = nullptr;

void onFatalSignal(int sig) {
  // Restores the terminal, then re-raises the signal with its default action so the process ends
  // by that signal.
  if (gScreen) endwin();
  gScreen = nullptr;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void installSignalHandlers() {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = onFatalSignal;
  sa.sa_flags = SA_RESETHAND;
  sigemptyset(&sa.sa_mask);
  for (int sig : {SIGSEGV, SIGABRT, SIGTERM, SIGINT, SIGHUP, SIGBUS, SIGFPE, SIGQUIT}) sigaction(sig, &sa, nullptr);
}

void ensureUtf8Locale() {
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  // Cells are drawn as wide characters. A non-UTF-8 environment therefore has LC_CTYPE alone
  // switched to one of two common UTF-8 locales.
  if (codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0)) return;
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "en_US.UTF-8");
}

}  // namespace

void useTerminal() {
  if (gScreen) return;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) throw std::runtime_error("no terminal on standard input/output");
  ensureUtf8Locale();
  gScreen = newterm(nullptr, stdout, stdin);
  if (!gScreen) throw std::runtime_error("the terminal type is unknown (TERM)");
  set_term(gScreen);
  // raw delivers Ctrl+C, Ctrl+S and the like as bytes, and nonl keeps Enter as 13. With keypad
  // off, escape sequences are left to key_decoder. meta passes 8-bit bytes through for UTF-8.
  raw();
  noecho();
  nonl();
  keypad(stdscr, FALSE);
  meta(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  static bool once = false;
  // endTerminal is registered with atexit only once, however often the terminal is started.
  if (!once) {
    once = true;
    std::atexit(endTerminal);
  }
  installSignalHandlers();
  struct sigaction winch;
  std::memset(&winch, 0, sizeof winch);
  winch.sa_handler = onWindowChange;
  sigemptyset(&winch.sa_mask);
  sigaction(SIGWINCH, &winch, nullptr);
  gTerminal = new Terminal;
  Console& c = screen();
  c.setColorDisplay(gTerminal->colour());
  c.setBackend(gTerminal);
  markTerminalCurrent();
}

void endTerminal() {
  if (!gScreen) return;
  curs_set(1);
  endwin();
  gScreen = nullptr;
  // The console returns to headless only while this terminal is still its backend.
  if (screen().backend() == gTerminal) returnToHeadless();
  // The Terminal object is kept: a pointer to it may still be held by a caller.
}

}  // namespace bjadi::console

namespace bjadi::console {

// True only when the console draws through the Terminal made by the latest useTerminal.
bool typedByPerson(const Console& console) { return console.backend() && console.backend() == gTerminal; }

}  // namespace bjadi::console
