// Key codes returned by Console::waitKey: the classic DOS inkey numbering the
// screens of this program compare against. One int per key press.
//
// Printable characters are their code-page-437 byte (32..126, and 128..254
// for accented letters typed through UTF-8). Ctrl+letter is 1..26, which
// overlaps some movement keys by design (Ctrl+S is Left, Ctrl+D Right ...).
//
// Keys most terminals cannot send, and the second key that gives the same code:
//
//   | key                      | code | also given by                         |
//   |--------------------------|------|---------------------------------------|
//   | Ctrl+Enter               |  10  | Ctrl+J, Alt+Enter                      |
//   | Ctrl+Plus (numeric pad)  | 400  | Alt+= and Alt++ (Esc then = or +)      |
//   | Ctrl+Minus (numeric pad) | 398  | Alt+- (Esc then -)                     |
//
// Terminals that report modified keys (xterm modifyOtherKeys, CSI-u) send the
// real Ctrl+Enter and Ctrl+keypad keys too; those decode to the same codes.
// Alt+letter arrives as Esc followed by the letter; a lone Esc is Esc.
#pragma once

namespace bjadi::console::key {

constexpr int NONE = 0;  // waitKey timed out

constexpr int ENTER = 13;
constexpr int ESC = 27;
constexpr int BS = 8;
constexpr int TAB = 9;
constexpr int SH_TAB = 271;
constexpr int SPACE = 32;

constexpr int UP = 5;
constexpr int DOWN = 24;
constexpr int LEFT = 19;
constexpr int RIGHT = 4;
constexpr int HOME = 1;
constexpr int END = 6;
constexpr int PGUP = 18;
constexpr int PGDN = 3;
constexpr int INS = 22;
constexpr int DEL = 7;

constexpr int CTRL_LEFT = 26;
constexpr int CTRL_RIGHT = 2;
constexpr int CTRL_UP = 397;
constexpr int CTRL_DOWN = 401;
constexpr int CTRL_PGUP = 31;
constexpr int CTRL_PGDN = 30;
constexpr int CTRL_HOME = 29;
constexpr int CTRL_END = 23;
constexpr int CTRL_ENTER = 10;
constexpr int CTRL_BS = 127;
constexpr int CTRL_PLUS = 400;   // numeric pad
constexpr int CTRL_MINUS = 398;  // numeric pad

constexpr int ALT_UP = 408;
constexpr int ALT_DOWN = 416;
constexpr int ALT_LEFT = 411;
constexpr int ALT_RIGHT = 413;

constexpr int F1 = 28;
constexpr int F2 = -1;
constexpr int F3 = -2;
constexpr int F4 = -3;
constexpr int F5 = -4;
constexpr int F6 = -5;
constexpr int F7 = -6;
constexpr int F8 = -7;
constexpr int F9 = -8;
constexpr int F10 = -9;
constexpr int F11 = -40;
constexpr int F12 = -41;
// Shift/Ctrl/Alt + F1..F10: SH_F1 - (n-1) etc.
constexpr int SH_F1 = -10;
constexpr int CTRL_F1 = -20;
constexpr int ALT_F1 = -30;
constexpr int SH_F11 = -42, SH_F12 = -43;
constexpr int CTRL_F11 = -44, CTRL_F12 = -45;
constexpr int ALT_F11 = -46, ALT_F12 = -47;

// Ctrl+A .. Ctrl+Z = 1 .. 26.
constexpr int ctrl(char letter) { return (letter | 0x20) - 'a' + 1; }

// Alt+letter: the keyboard scan code + 256, as the DOS keyboard gave it.
constexpr int ALT_Q = 272, ALT_W = 273, ALT_E = 274, ALT_R = 275, ALT_T = 276, ALT_Y = 277,
              ALT_U = 278, ALT_I = 279, ALT_O = 280, ALT_P = 281;
constexpr int ALT_A = 286, ALT_S = 287, ALT_D = 288, ALT_F = 289, ALT_G = 290, ALT_H = 291,
              ALT_J = 292, ALT_K = 293, ALT_L = 294;
constexpr int ALT_Z = 300, ALT_X = 301, ALT_C = 302, ALT_V = 303, ALT_B = 304, ALT_N = 305,
              ALT_M = 306;
// Alt+1 .. Alt+9 = 376 .. 384, Alt+0 = 385.
constexpr int ALT_1 = 376, ALT_0 = 385;

// Code for Alt+letter (either case); 0 for anything else.
int alt(char letter);

// Pushed into the keyboard queue by the pop-up menu so that its handler runs
// once before the first real key.
constexpr int POPUP = 255;

}  // namespace bjadi::console::key

// Keys are written key::Enter everywhere.
namespace bjadi {
namespace key = console::key;
}  // namespace bjadi
