/*
 * Turns terminal input bytes into key codes, one key per call. decodeKey looks at the first byte.
 * A UTF-8 lead byte goes to decodeUtf8, and any other byte except Esc stands for itself. Esc plus
 * one byte is an Alt key. Esc [ or Esc O starts a sequence that decodeSequence splits into numeric
 * parameters and a final byte, then maps through cursorKey, tildeKey, functionKey, keypadKey or
 * modifiedChar. The returned byte count tells the caller what to drop; zero means wait for more
 * bytes, unless decoding is final.
 */
#include "platform/console/key_decoder.h"

#include <cctype>
#include <string>

#include "platform/console/cp437.h"
#include "platform/console/keys.h"

namespace bjadi::console {
namespace {

constexpr char ESC = 0x1b;

// Modifier parameter of xterm sequences: 1 + (shift 1, alt 2, ctrl 4).
struct Mods {
  bool shift = false, alt = false, ctrl = false;
};
// Parameters 0 and 1 both mean no modifier. For example, 5 gives bits 4, which is Ctrl alone; 6
// gives bits 5, which is Shift and Ctrl.
Mods modsOf(int param) {
  Mods m;
  if (param > 1) {
    int bits = param - 1;
    m.shift = bits & 1;
    m.alt = bits & 2;
    m.ctrl = bits & 4;
  }
  return m;
}

int cursorKey(char final, Mods m) {
  switch (final) {
    // Ctrl wins over Alt, and Shift alone leaves an arrow unchanged. For example, ESC [ 1 ; 5 A
    // gives CTRL_UP (397).
    case 'A': return m.ctrl ? key::CTRL_UP : m.alt ? key::ALT_UP : key::UP;
    case 'B': return m.ctrl ? key::CTRL_DOWN : m.alt ? key::ALT_DOWN : key::DOWN;
    case 'C': return m.ctrl ? key::CTRL_RIGHT : m.alt ? key::ALT_RIGHT : key::RIGHT;
    case 'D': return m.ctrl ? key::CTRL_LEFT : m.alt ? key::ALT_LEFT : key::LEFT;
    case 'H': return m.ctrl ? key::CTRL_HOME : key::HOME;
    case 'F': return m.ctrl ? key::CTRL_END : key::END;
    case 'E': return 0;  // keypad 5
    case 'Z': return key::SH_TAB;
    default: return 0;
  }
}

// F1..F12 (n = 1..12) with modifiers.
int functionKey(int n, Mods m) {
  // Codes for F1..F10 run downward from each base, with Alt checked before Ctrl and Ctrl before
  // Shift. Alt+F3 is ALT_F1 - 2 = -32 and plain F3 is -(3 - 1) = -2. Plain F1 alone breaks the
  // pattern, at 28.
  if (n >= 1 && n <= 10) {
    int base = n == 1 ? 0 : -(n - 1);  // offset from the plain code
    if (m.alt) return key::ALT_F1 - (n - 1);
    if (m.ctrl) return key::CTRL_F1 - (n - 1);
    if (m.shift) return key::SH_F1 - (n - 1);
    return n == 1 ? key::F1 : base;
  }
  if (n == 11) return m.alt ? key::ALT_F11 : m.ctrl ? key::CTRL_F11 : m.shift ? key::SH_F11 : key::F11;
  if (n == 12) return m.alt ? key::ALT_F12 : m.ctrl ? key::CTRL_F12 : m.shift ? key::SH_F12 : key::F12;
  return 0;
}

// Keys of the "CSI n ~" form.
int tildeKey(int n, Mods m) {
  switch (n) {
    case 1: case 7: return m.ctrl ? key::CTRL_HOME : key::HOME;
    case 4: case 8: return m.ctrl ? key::CTRL_END : key::END;
    case 2: return key::INS;
    case 3: return key::DEL;
    case 5: return m.ctrl ? key::CTRL_PGUP : key::PGUP;
    case 6: return m.ctrl ? key::CTRL_PGDN : key::PGDN;
    // The xterm numbers skip 16 and 22: 11..15 are F1..F5, 17..21 are F6..F10 (17 - 11 = 6), and
    // 23 and 24 are F11 and F12.
    case 11: case 12: case 13: case 14: case 15: return functionKey(n == 15 ? 5 : n - 10, m);
    case 17: case 18: case 19: case 20: case 21: return functionKey(n - 11, m);
    case 23: case 24: return functionKey(n - 12, m);
    default: return 0;
  }
}

// Numeric-pad keys in application mode (SS3 j..y, M).
int keypadKey(char final, Mods m) {
  switch (final) {
    case 'k': return m.ctrl ? key::CTRL_PLUS : '+';
    case 'm': return m.ctrl ? key::CTRL_MINUS : '-';
    case 'j': return '*';
    case 'o': return '/';
    case 'n': return '.';
    case 'M': return m.ctrl ? key::CTRL_ENTER : key::ENTER;
    case 'P': case 'Q': case 'R': case 'S': return functionKey(final - 'P' + 1, m);
    default:
      // SS3 p..y are the digits, so 'p' gives '0' and 'y' gives '9'. Any other final byte is read
      // as a cursor key.
      if (final >= 'p' && final <= 'y') return '0' + (final - 'p');
      return cursorKey(final, m);
  }
}

// A plain character typed with modifiers (modifyOtherKeys / CSI-u).
int modifiedChar(int ch, Mods m) {
  // Enter reported with Ctrl or Alt becomes CTRL_ENTER (10). Ctrl+= counts as Ctrl+Plus, as Esc
  // then = does in altByte.
  if (ch == 13) return m.ctrl || m.alt ? key::CTRL_ENTER : key::ENTER;
  if (m.ctrl && (ch == '+' || ch == '=')) return key::CTRL_PLUS;
  if (m.ctrl && ch == '-') return key::CTRL_MINUS;
  // Ctrl is tested before Alt, so Ctrl+Alt+letter gives the Ctrl code.
  if (m.ctrl && std::isalpha(ch)) return key::ctrl(char(ch));
  if (m.alt && std::isalpha(ch)) return key::alt(char(ch));
  if (ch == 9) return m.shift ? key::SH_TAB : key::TAB;
  if (ch == 127 || ch == 8) return m.ctrl ? key::CTRL_BS : key::BS;
  if (ch == 27) return key::ESC;
  // Code points of 256 and above have no key code and are dropped.
  return ch < 256 ? ch : 0;
}

// The key of Esc followed by one plain byte.
int altByte(unsigned char b) {
  // Both cases of a letter give the same Alt code. A byte that no branch matches is consumed with
  // no key.
  if (std::isalpha(b)) return key::alt(char(b));
  if (b >= '1' && b <= '9') return key::ALT_1 + (b - '1');
  if (b == '0') return key::ALT_0;
  if (b == '=' || b == '+') return key::CTRL_PLUS;
  if (b == '-') return key::CTRL_MINUS;
  if (b == '\r' || b == '\n') return key::CTRL_ENTER;
  if (b == ESC) return key::ESC;
  return 0;
}

// A single byte without Esc.
int plainByte(unsigned char b) {
  // Terminals commonly send 127 for Backspace. Other bytes already follow the keys.h numbering.
  if (b == 127) return key::BS;
  return b;  // Ctrl+letters 1..26, Tab 9, Enter 13, Ctrl+J 10, printable
}

DecodedKey decodeUtf8(std::string_view bytes, bool final) {
  unsigned char b = static_cast<unsigned char>(bytes[0]);
  // The lead byte gives the length: 110xxxxx means two bytes, 1110xxxx three, 11110xxx four. A
  // stray continuation byte or any other lead gives 1 and is skipped with no key.
  size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
  if (n == 1) return {1, 0};
  if (bytes.size() < n) return final ? DecodedKey{bytes.size(), 0} : DecodedKey{0, 0};
  std::string cp = utf8ToCp437(bytes.substr(0, n));
  unsigned char c = cp.empty() ? '?' : static_cast<unsigned char>(cp[0]);
  // A '?' or an empty conversion counts as no key, so the bytes are still consumed.
  return {n, c == '?' ? 0 : int(c)};
}

// CSI or SS3 sequence starting at bytes[0] == ESC, bytes[1] == '[' or 'O'.
DecodedKey decodeSequence(std::string_view bytes, bool final) {
  bool ss3 = bytes[1] == 'O';
  size_t i = 2;
  // Linux console F1..F5: ESC [ [ A..E
  if (!ss3 && i < bytes.size() && bytes[i] == '[') {
    if (i + 1 >= bytes.size()) return final ? DecodedKey{bytes.size(), 0} : DecodedKey{0, 0};
    char f = bytes[i + 1];
    // Consumes ESC [ [ and one more byte. Only A..E, which give F1..F5, make a key.
    return {i + 2, (f >= 'A' && f <= 'E') ? functionKey(f - 'A' + 1, {}) : 0};
  }
  int params[4] = {0, 0, 0, 0};
  int count = 0;
  bool any = false;
  for (; i < bytes.size(); ++i) {
    char c = bytes[i];
    if (c >= '0' && c <= '9') {
      // Only four parameters are kept. Semicolons after the fourth keep appending digits to the
      // last one, and the clamp stops long digit runs from overflowing.
      params[count] = params[count] * 10 + (c - '0');
      if (params[count] > 100000) params[count] = 100000;
      any = true;
    } else if (c == ';') {
      if (count < 3) ++count;
    } else if (c == '<' || c == '?' || c == '>') {
      // private parameters (mouse reports): decoded as nothing
    } else if (c >= 0x40 && c <= 0x7e) {
      size_t used = i + 1;
      int n = params[0];
      // The modifier is the last parameter given. For ESC O 5 k, params[0] = 5 means Ctrl, which
      // gives CTRL_PLUS (400).
      if (ss3) {
        // SS3 with a modifier digit: ESC O 5 k
        return {used, keypadKey(c, modsOf(any ? params[count] : 1))};
      }
      // CSI carries the modifier second: ESC [ 1 ; 3 B is Alt+Down (416).
      Mods m = modsOf(count >= 1 ? params[1] : 1);
      switch (c) {
        case '~':
          // modifyOtherKeys sends 27 ; modifier ; character ~. For example, ESC [ 27 ; 5 ; 13 ~
          // gives CTRL_ENTER.
          if (n == 27 && count >= 2) return {used, modifiedChar(params[2], modsOf(params[1]))};
          return {used, tildeKey(n, m)};
        case 'u': return {used, modifiedChar(n, modsOf(count >= 1 ? params[1] : 1))};
        case 'P': case 'Q': case 'R': case 'S': return {used, functionKey(c - 'P' + 1, m)};
        case 'k': case 'm': case 'j': case 'o': case 'n': case 'M':
          // Only the form ESC [ 1 ; n M, with '1' as the third byte, counts as keypad Enter.
          if (c == 'M' && bytes[2] != '1') return {used, 0};  // mouse reports end in M
          return {used, keypadKey(c, m)};
        default: return {used, cursorKey(c, m)};
      }
    } else {
      // Any other byte ends an unknown sequence, which is consumed up to and including that byte.
      return {i + 1, 0};  // not a sequence we know
    }
  }
  // The bytes ran out before a final byte arrived.
  return final ? DecodedKey{bytes.size(), 0} : DecodedKey{0, 0};
}

}  // namespace

DecodedKey decodeKey(std::string_view bytes, bool final) {
  if (bytes.empty()) return {0, 0};
  unsigned char b = static_cast<unsigned char>(bytes[0]);
  if (b >= 0x80) return decodeUtf8(bytes, final);
  if (b != ESC) return {1, plainByte(b)};
  // A lone Esc may begin a sequence, so it becomes Esc only when no more bytes are coming.
  if (bytes.size() == 1) return final ? DecodedKey{1, key::ESC} : DecodedKey{0, 0};
  char second = bytes[1];
  if (second == '[' || second == 'O') {
    if (bytes.size() == 2) {
      // Alt+[ / Alt+O typed alone arrive like this too; take them as keys
      // only when nothing follows.
      if (!final) return {0, 0};
      return {2, second == 'O' ? key::ALT_O : 0};
    }
    return decodeSequence(bytes, final);
  }
  if (second == ESC) return {1, key::ESC};  // the first Esc alone; the second starts anew
  return {2, altByte(static_cast<unsigned char>(second))};
}

std::vector<int> decodeKeys(std::string_view bytes) {
  std::vector<int> out;
  while (!bytes.empty()) {
    DecodedKey k = decodeKey(bytes, true);
    if (k.used == 0) break;
    // Bytes that give no key, such as mouse reports, add nothing to the result.
    if (k.code != 0) out.push_back(k.code);
    bytes.remove_prefix(k.used);
  }
  return out;
}

}  // namespace bjadi::console

namespace bjadi::console::key {

int alt(char letter) {
  static const int codes[26] = {ALT_A, ALT_B, ALT_C, ALT_D, ALT_E, ALT_F, ALT_G, ALT_H, ALT_I,
                                ALT_J, ALT_K, ALT_L, ALT_M, ALT_N, ALT_O, ALT_P, ALT_Q, ALT_R,
                                ALT_S, ALT_T, ALT_U, ALT_V, ALT_W, ALT_X, ALT_Y, ALT_Z};
  // OR-ing in 0x20 lowercases an ASCII capital. The table follows the alphabet, not the order of
  // the code values.
  char l = char(letter | 0x20);
  return l >= 'a' && l <= 'z' ? codes[l - 'a'] : 0;
}

}  // namespace bjadi::console::key
