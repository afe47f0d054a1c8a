// The 80x25 console every screen draws on and reads keys from.
//
// Screens draw into an in-memory model (one code-page-437 byte and one
// attribute byte per cell); the model reaches the real terminal only when
// the program waits for a key (or calls flush()), so a screen built from many
// calls appears at once, without flicker.
//
// The current console is console::screen(). It starts headless (no terminal:
// keys come from a script, used by the tests); the program switches to the
// terminal with console::useTerminal() once at start-up.
//
// Attribute byte: low nibble foreground 0..15, high nibble background 0..15
// in DOS colour order (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 white (light grey), +8 bright). Blinking is off for the whole
// run, so a background of 8..15 is a bright background.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/keys.h"

namespace bjadi::console {

constexpr int ROWS = 25;
constexpr int COLS = 80;
constexpr int MESSAGE_ROW = 24;

constexpr uint8_t makeAttr(int fg, int bg) { return uint8_t(((bg & 15) << 4) | (fg & 15)); }
constexpr int fgOf(uint8_t attr) { return attr & 15; }
constexpr int bgOf(uint8_t attr) { return attr >> 4; }
constexpr uint8_t SHADOW_ATTR = 8;  // dark grey on black

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// A saved rectangle of the screen (clipped to the screen when taken).
// An empty Region restores nothing.
struct Region {
  int top = 0, left = 0, bottom = -1, right = -1;
  std::vector<Cell> cells;  // row by row
  bool empty() const { return cells.empty(); }
  Cell& at(int r, int c) { return cells[size_t((r - top) * (right - left + 1) + (c - left))]; }
};

// ---- colour strings -----------------------------------------------------
// "fg/bg" pairs, comma separated, in the order standard, enhanced, border,
// background, unselected. Letters n b g bg r rb (br) gr (rg) w, or digits
// 0..7 in that order; "+" or "*" after a colour makes it bright (a bright
// background, blinking being off). Letters are case-blind, blanks around a
// pair are ignored, an empty background is black, a pair left empty (",,")
// or missing keeps its previous value.
enum ColorSlot { STANDARD = 0, ENHANCED = 1, BORDER = 2, BACKGROUND = 3, UNSELECTED = 4 };
using ColorSet = std::array<uint8_t, 5>;

constexpr ColorSet DEFAULT_COLORS = {0x07, 0x70, 0x00, 0x00, 0x70};  // "W/N,N/W,N/N,N/N,N/W"

// One pair ("Gr+/r") to an attribute byte.
uint8_t parseColorPair(std::string_view pair);
// Applies a colour string on top of `current`.
ColorSet applyColors(ColorSet current, std::string_view colours);
// The attribute of the first pair of a colour string applied over the
// defaults ("" gives the default standard colour, white on black).
uint8_t colorAttr(std::string_view colours);
// "W+/B" style text of one attribute; parseColorPair(pairText(a)) == a.
std::string pairText(uint8_t attr);
// The five pairs as one colour string; applyColors(x, setText(s)) == s.
std::string setText(const ColorSet& set);

class Backend;

class Console {
 public:
  Console();
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // ---- the screen model (coordinates outside 0..24 x 0..79 are clipped) --
  const Cell& cell(int row, int col) const;
  void put(int row, int col, uint8_t ch, uint8_t attr);
  // Writes CP437 text from (row, col) to the right; cut at column 79.
  void write(int row, int col, std::string_view cp437, uint8_t attr);
  void fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr);
  // Changes the attributes of a rectangle, keeping its characters.
  void paint(int top, int left, int bottom, int right, uint8_t attr);
  Region save(int top, int left, int bottom, int right) const;
  Region saveScreen() const { return save(0, 0, ROWS - 1, COLS - 1); }
  void restore(const Region& region);
  // Whole screen blank in the standard colour, cursor to 0,0.
  void clearScreen();

  // ---- the current colour (what screens draw in when given no colour) ---
  // Applies a colour string (missing pairs keep their value); returns the
  // previous colour as a full colour string, fit to pass back later.
  std::string setColor(std::string_view colours);
  std::string color() const { return setText(colors_); }
  const ColorSet& colors() const { return colors_; }
  uint8_t standard() const { return colors_[STANDARD]; }
  uint8_t enhanced() const { return colors_[ENHANCED]; }

  // Colour or monochrome display: screens pass both choices and get the one
  // that fits. The terminal backend asks the terminal; tests set it.
  bool isColor() const { return colorDisplay_; }
  void setColorDisplay(bool on) { colorDisplay_ = on; }
  std::string_view pick(std::string_view colour, std::string_view mono) const {
    return colorDisplay_ ? colour : mono;
  }

  // ---- cursor ------------------------------------------------------------
  void setCursor(int row, int col);
  int row() const { return curRow_; }
  int col() const { return curCol_; }
  void showCursor(bool visible) { cursorOn_ = visible; }
  bool cursorVisible() const { return cursorOn_; }

  // ---- writing in the current colour --------------------------------------
  // Writes the text at the position in the standard colour (or in the first
  // pair of `colours` when given) and leaves the cursor after it.
  void say(int row, int col, std::string_view cp437);
  void say(int row, int col, std::string_view cp437, std::string_view colours);
  // Blanks a rectangle in the standard colour.
  void clear(int top, int left, int bottom, int right);

  // ---- keys ----------------------------------------------------------------
  // Shows the model, then waits for a key: keys pushed with pushKey() come
  // first, then the keyboard. seconds == 0 waits without limit; returns
  // key::NONE (0) when the time runs out.
  int waitKey(double seconds = 0);
  // The next key if one is waiting, else 0; never waits.
  int pollKey();
  // The key last returned by waitKey/pollKey (timeouts excluded).
  int lastKey() const { return lastKey_; }
  void setLastKey(int code) { lastKey_ = code; }
  // The keyboard queue: pushed keys are read before typed ones, in order.
  void pushKey(int code) { queue_.push_back(code); }
  void clearKeys() { queue_.clear(); }
  // Forgets keys typed on the terminal before now (a message that appears
  // is closed only by a key pressed while it shows). Scripted keys stay.
  void dropTypeahead();
  bool keyWaiting();

  // ---- output ----------------------------------------------------------------
  // Sends the model to the terminal now (waitKey does this itself).
  void flush();
  // A tone; on a terminal the bell. frequency in Hz, duration in clock
  // ticks (1/18.2 s). Silent when the bell is off (setBell, or BJADI_BELL=0).
  void tone(double frequency, double ticks);
  void setBell(bool on) { bellOn_ = on; }
  bool bell() const { return bellOn_; }
  // Echo of line output to the console (the message line switches it off;
  // line-oriented printing reads it).
  void setLineEcho(bool on) { lineEcho_ = on; }
  bool lineEcho() const { return lineEcho_; }

  // ---- dumps (tests, screenshots) ----------------------------------------
  // One row as UTF-8 (CP437 mapped), full 80 columns.
  std::string rowText(int row) const;
  // The whole screen as UTF-8, one line per row, trailing blanks dropped.
  std::string text() const;
  // The raw CP437 bytes of part of a row.
  std::string bytes(int row, int col, int len) const;

  // ---- backend -----------------------------------------------------------
  void setBackend(Backend* backend);  // the console does not own it
  Backend* backend() const { return backend_; }
  // Back to a blank screen, default colours, no queued keys (used when the
  // backend changes and by tests).
  void reset();

 private:
  std::array<Cell, ROWS * COLS> cells_{};
  ColorSet colors_ = DEFAULT_COLORS;
  int curRow_ = 0, curCol_ = 0;
  bool cursorOn_ = true;
  bool colorDisplay_ = true;
  bool bellOn_ = true;
  bool lineEcho_ = true;
  int lastKey_ = 0;
  std::vector<int> queue_;
  Backend* backend_ = nullptr;
};

// What sits behind the model: the real terminal or a test script.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual void present(const Console& console) = 0;
  // A key within `seconds` (0 = no limit), else key::NONE.
  virtual int readKey(double seconds) = 0;
  // A key if one is already waiting, else key::NONE.
  virtual int pollKey() = 0;
  virtual void tone(double frequency, double ticks) = 0;
  // Drops keys typed but not yet read; true when the backend has a real
  // keyboard (keys it handed over early are dropped too).
  virtual bool dropTypeahead() { return false; }
};

// The console of this process.
Console& screen();

class Headless;
// Makes the console headless with an empty key script and a blank screen;
// returns the script to fill. Also the state at process start.
Headless& useHeadless();
// The headless backend when it is current, else nullptr.
Headless* headless();
// Switches the console to the controlling terminal (ncursesw). Throws
// std::runtime_error when there is no terminal. The terminal is restored by
// endTerminal(), at exit, and on fatal signals (then the signal goes on).
void useTerminal();
void endTerminal();

}  // namespace bjadi::console
