/*
 * Runs field entry. READ walks a vector of GetField, skips fields whose `when` is false, and hands
 * each of the others to editField. editField drives an Editor over the field's target, a string,
 * double, Date or bool pointer held in a variant, until an exit key, then stores the buffer and
 * runs `valid`. gUpdated is reset by each READ and set by a store that changes a target. gInsert
 * is toggled by Ins and keeps its state across fields and calls. A refused date or `valid` keeps
 * the cursor in the same field.
 */
#include "ui/get.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <utility>

#include "platform/console/console.h"
#include "ui/message.h"
#include "ui/message_line.h"
#include "base/picture.h"
#include "base/value.h"

namespace bjadi::ui {
namespace {

using console::screen;

// Set only by storeInto when a stored value differs from the target. UPDATED reports it.
bool gUpdated = false;
// Insert mode, shared by every Editor.
bool gInsert = false;

// Template characters not in this set are literals. They are copied into the buffer and skipped by
// the cursor.
bool editablePlace(char m) { return std::string_view("X9#!ANLYxan").find(m) != std::string_view::npos; }

// The text being typed into one field: the buffer with its template of
// editable places and literals, the cursor and the scrolling offset.
class Editor {
 public:
  explicit Editor(const GetField& f) : field_(f), pic_(f.picture) {
    std::visit([this](auto* p) { init(p); }, field_.target);
    pos_ = firstPlace();
  }

  // Stores the buffer into the target; false for text that is no value
  // (an impossible date).
  bool store() {
    return std::visit([this](auto* p) { return storeInto(p); }, field_.target);
  }

  // Applies one editing key; returns true when the cursor ran past the end
  // of the field by typing (the field is then left as with Enter).
  bool key(int k) {
    // Any key ends a pending clear. Only the first key after entry or retype() can replace the
    // text.
    bool firstKey = clearPending_;
    clearPending_ = false;
    switch (k) {
      case key::LEFT: pos_ = prevPlace(pos_); return false;
      case key::RIGHT: pos_ = std::min(nextPlace(pos_), lastPlace()); return false;
      case key::HOME: pos_ = firstPlace(); return false;
      // Example: template "XXXX" with "AB  " puts the cursor at place 2, after the last non-blank.
      case key::END: {
        int end = firstPlace();
        for (int i = 0; i < int(buf_.size()); ++i)
          if (editable(i) && buf_[size_t(i)] != ' ') end = std::min(nextPlace(i), lastPlace());
        pos_ = end;
        return false;
      }
      case key::INS: gInsert = !gInsert; return false;
      case key::DEL: deleteAt(pos_); changed_ = true; return false;
      case key::BS:
        if (pos_ > firstPlace()) {
          pos_ = prevPlace(pos_);
          deleteAt(pos_);
          changed_ = true;
        }
        return false;
      case 25:  // Ctrl+Y: clear to the end
        for (int i = pos_; i < int(buf_.size()); ++i)
          if (editable(i)) buf_[size_t(i)] = ' ';
        changed_ = true;
        return false;
      default: break;
    }
    // Function keys and other values outside the printable range are ignored.
    if (k < 32 || k > 254) return false;
    char ch = char(k);
    // In numbers, '.' jumps past the template's decimal point. Example: "9999.99" moves the cursor
    // to place 5. A ',' only clears a pending text.
    if (type_ == 'N' && (ch == '.' || ch == ',')) {
      if (firstKey) clearAll();
      auto dot = tmpl_.find('.');
      if (dot != std::string::npos && ch == '.') pos_ = std::min(nextPlace(int(dot)), lastPlace());
      return false;
    }
    // A refused character still ends the pending clear without clearing anything.
    if (!accepts(tmpl_[size_t(pos_)], ch)) return false;
    if (firstKey) {
      clearAll();
      pos_ = firstPlace();
    }
    if (shouldUpper(tmpl_[size_t(pos_)])) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    if (type_ == 'L') ch = logicalLetter(ch);
    if (gInsert) insertAt(pos_);
    buf_[size_t(pos_)] = ch;
    changed_ = true;
    int next = nextPlace(pos_);
    // Typing into the last place ends the field. The cursor stays on that place.
    if (next > lastPlace()) return true;
    pos_ = next;
    return false;
  }

  void show(bool editing) const {
    auto& s = screen();
    uint8_t a = colourAttr(editing);
    int shown = width();
    s.write(field_.row, field_.col, std::string(buf_).substr(size_t(offset_), size_t(shown)), a);
    if (editing) s.setCursor(field_.row, field_.col + pos_ - offset_);
  }

  // Keeps the cursor inside the shown window. Example: scroll width 10, cursor 12, offset 0 gives
  // offset 3.
  void follow() {
    int shown = width();
    if (pos_ < offset_) offset_ = pos_;
    if (pos_ >= offset_ + shown) offset_ = pos_ - shown + 1;
  }

  bool changed() const { return changed_; }
  const std::string& text() const { return buf_; }
  // Back to the first place; the next typed key replaces the text.
  void retype() {
    pos_ = firstPlace();
    clearPending_ = true;
  }

 private:
  int width() const {
    int n = int(buf_.size());
    // With a scroll width in the picture, only that many characters are shown at a time.
    return pic_.scroll > 0 ? std::min(pic_.scroll, n) : n;
  }

  uint8_t colourAttr(bool editing) const {
    auto& s = screen();
    if (field_.colour.empty()) return s.standard();
    console::ColorSet set = console::applyColors(s.colors(), field_.colour);
    // The enhanced colour is used only when the colour text has a second part after a comma.
    bool hasSecond = field_.colour.find(',') != std::string::npos;
    return editing && hasSecond ? set[console::ENHANCED] : set[console::STANDARD];
  }

  void init(std::string* p) {
    type_ = 'C';
    // The width comes from the field or, when that is not set, from the current string. The
    // default mask has at least one place.
    int w = field_.width > 0 ? field_.width : int(p->size());
    std::string mask = pic_.mask;
    if (mask.empty()) mask = std::string(size_t(std::max(w, 1)), 'X');
    tmpl_ = mask;
    buf_ = std::string(tmpl_.size(), ' ');
    for (size_t i = 0; i < tmpl_.size(); ++i)
      buf_[i] = editable(int(i)) ? (i < p->size() ? (*p)[i] : ' ') : tmpl_[i];
    if (pic_.has('!'))
      for (char& c : buf_) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The 'K' function makes the first typed key replace the text.
    clearPending_ = pic_.has('K');
  }
  void init(double* p) {
    type_ = 'N';
    // The default mask has ten digits. It takes two decimals when the value has a fraction, e.g.
    // 12.5 gives "9999999.99".
    std::string mask = pic_.numericMask() ? pic_.mask : "9999999999";
    if (!pic_.numericMask() && std::floor(*p) != *p) mask = "9999999.99";
    numMask_ = mask;
    tmpl_ = mask;
    // '#' is edited as a digit place. numMask_ keeps the original mask for formatting.
    for (char& c : tmpl_)
      if (c == '#') c = '9';
    buf_ = base::TRANSFORM(*p, mask);
    // A number is always replaced by the first typed key.
    clearPending_ = true;
  }
  void init(Date* p) {
    type_ = 'D';
    tmpl_ = "99-99-9999";
    buf_ = base::dateText(*p);
    clearPending_ = pic_.has('K');
  }
  void init(bool* p) {
    type_ = 'L';
    yn_ = pic_.mask == "Y" || pic_.has('Y');
    tmpl_ = "L";
    buf_ = base::TRANSFORM(*p, yn_ ? "Y" : "");
  }

  bool storeInto(std::string* p) {
    std::string v = buf_;
    if (v != *p) gUpdated = gUpdated || changed_;
    // Keep the value's length when it was wider than the field.
    if (p->size() > v.size()) v += p->substr(v.size());
    // An untouched string is never written back.
    if (changed_) *p = v;
    return true;
  }
  bool storeInto(double* p) {
    // An untouched number is not reparsed, so its exact value is kept.
    if (!changed_) return true;
    std::string digits, decimals;
    bool negative = false, afterDot = false;
    // Digits before the template's '.' form the whole part and those after it the fraction. A '-'
    // anywhere makes the value negative. Example: "  -12.50" gives -12.5.
    for (size_t i = 0; i < buf_.size(); ++i) {
      char c = buf_[i];
      if (tmpl_[i] == '.') afterDot = true;
      if (c == '-') negative = true;
      if (std::isdigit(static_cast<unsigned char>(c))) (afterDot ? decimals : digits) += c;
    }
    double v = 0;
    for (char c : digits) v = v * 10 + (c - '0');
    double scale = 0.1;
    for (char c : decimals) {
      v += (c - '0') * scale;
      scale /= 10;
    }
    // Rounded to as many decimals as were read, which removes floating-point error from the
    // summing.
    v = base::roundHalfAway(negative ? -v : v, int(decimals.size()));
    if (v != *p) gUpdated = true;
    *p = v;
    // Reformatting through the saved mask shows the value in its picture again, including any
    // commas that plainDigits removed.
    buf_ = base::TRANSFORM(*p, numMask_);
    return true;
  }
  bool storeInto(Date* p) {
    Date d;
    // An impossible date leaves the target untouched and returns false.
    if (!base::parseDate(buf_, d)) return false;
    if (!(d == *p)) gUpdated = true;
    *p = d;
    buf_ = base::dateText(d);
    return true;
  }
  bool storeInto(bool* p) {
    // Only T or Y, in either case, store true.
    char c = char(std::toupper(static_cast<unsigned char>(buf_[0])));
    bool v = c == 'T' || c == 'Y';
    if (v != *p) gUpdated = true;
    *p = v;
    return true;
  }

  char logicalLetter(char ch) const {
    char u = char(std::toupper(static_cast<unsigned char>(ch)));
    bool yes = u == 'Y' || u == 'T';
    return yn_ ? (yes ? 'Y' : 'N') : (yes ? 'T' : 'F');
  }

  bool accepts(char place, char ch) const {
    unsigned char u = static_cast<unsigned char>(ch);
    // Numbers and dates are checked by type, not by the template place.
    if (type_ == 'N') return std::isdigit(u) || ch == '-' || ch == ' ';
    if (type_ == 'D') return std::isdigit(u) || ch == ' ';
    if (type_ == 'L') return std::string_view("YyTtNnFf").find(ch) != std::string_view::npos;
    switch (place) {
      // Digit places of strings also take signs, '.' and blanks.
      case '9': case '#': return std::isdigit(u) || ch == ' ' || ch == '-' || ch == '+' || ch == '.';
      case 'A': case 'a': return std::isalpha(u) || ch == ' ';
      case 'N': case 'n': return std::isalnum(u) || ch == ' ';
      case 'L': case 'Y': return std::string_view("YyTtNnFf").find(ch) != std::string_view::npos;
      default: return true;
    }
  }
  bool shouldUpper(char place) const { return place == '!' || pic_.has('!'); }

  bool editable(int i) const { return i >= 0 && i < int(tmpl_.size()) && editablePlace(tmpl_[size_t(i)]); }
  int firstPlace() const {
    for (int i = 0; i < int(tmpl_.size()); ++i)
      if (editable(i)) return i;
    // Returns 0 when nothing is editable. The same holds for lastPlace.
    return 0;
  }
  int lastPlace() const {
    for (int i = int(tmpl_.size()) - 1; i >= 0; --i)
      if (editable(i)) return i;
    return 0;
  }
  // The next editable place after i (size() when none).
  int nextPlace(int i) const {
    for (int j = i + 1; j < int(tmpl_.size()); ++j)
      if (editable(j)) return j;
    return int(tmpl_.size());
  }
  int prevPlace(int i) const {
    for (int j = i - 1; j >= 0; --j)
      if (editable(j)) return j;
    // Returning i when nothing is before it keeps Left and Backspace at the first place.
    return i;
  }
  void clearAll() {
    if (type_ == 'N') plainDigits();
    for (int i = 0; i < int(buf_.size()); ++i)
      if (editable(i)) buf_[size_t(i)] = ' ';
    changed_ = true;
  }
  // A number typed anew has no group commas between its digits ("24", not
  // "2 4" under "9,999"): the commas' places go to the end as blanks, the
  // digit places keep their count. The value is shown through the picture
  // again when the field is left.
  void plainDigits() {
    std::string plain;
    for (char c : tmpl_)
      if (c != ',') plain += c;
    // Padding keeps tmpl_ and buf_ at their old length, which show() and the place search rely on.
    plain.resize(tmpl_.size(), ' ');
    tmpl_ = plain;
    buf_ = plain;
  }
  void deleteAt(int i) {
    int j = i;
    // Example: template "XX-XX" with "AB-CD", deleting at 0, gives "BC-D ". Characters move left
    // across the literal, and the last place is blanked.
    for (int n = nextPlace(j); n < int(buf_.size()); j = n, n = nextPlace(n)) buf_[size_t(j)] = buf_[size_t(n)];
    if (editable(j)) buf_[size_t(j)] = ' ';
  }
  void insertAt(int i) {
    std::vector<int> places;
    for (int j = i; j < int(buf_.size()); j = nextPlace(j))
      if (editable(j)) places.push_back(j);
    // Each place from i on takes its predecessor's character, and the last place's character is
    // lost.
    for (size_t k = places.size(); k-- > 1;) buf_[size_t(places[k])] = buf_[size_t(places[k - 1])];
  }

  // A reference: an Editor must not outlive the GetField it was made from.
  const GetField& field_;
  base::Picture pic_;
  char type_ = 'C';
  bool yn_ = false;
  std::string tmpl_, buf_, numMask_;
  int pos_ = 0, offset_ = 0;
  bool clearPending_ = false;
  bool changed_ = false;
};

enum class Exit { Next, Prev, End, Escape, First };

Exit exitOf(int k) {
  switch (k) {
    case key::ENTER: case key::DOWN: case key::TAB: return Exit::Next;
    case key::UP: case key::SH_TAB: return Exit::Prev;
    case key::PGDN: case key::PGUP: case key::CTRL_END: return Exit::End;
    case key::CTRL_HOME: return Exit::First;
    case key::ESC: return Exit::Escape;
    // Any other key, including the Enter sent for a filled field, moves on.
    default: return Exit::Next;
  }
}

bool isExitKey(int k) {
  return k == key::ENTER || k == key::DOWN || k == key::TAB || k == key::UP || k == key::SH_TAB || k == key::PGDN ||
         k == key::PGUP || k == key::CTRL_END || k == key::CTRL_HOME || k == key::ESC;
}

// Edits one field until a key leaves it; returns that key (Enter when the
// field was filled to its end by typing).
int editField(GetField& field) {
  auto& s = screen();
  // Kept across a failed store so the typed text survives for correcting.
  std::optional<Editor> kept;  // an impossible date stays as typed
  bool refused = false;
  for (;;) {
    if (!kept) kept.emplace(field);
    Editor& ed = *kept;
    // After a refusal the next typed key starts the text anew (moving the
    // cursor first keeps it for correcting).
    if (std::exchange(refused, false)) ed.retype();
    int k = 0;
    for (;;) {
      ed.follow();
      ed.show(true);
      // Every key is read here, and exit keys end the inner loop before the Editor sees them.
      k = s.waitKey(0);
      noteKeyTyped();
      if (isExitKey(k)) break;
      if (ed.key(k)) {
        noteFieldFilled();
        k = key::ENTER;
        break;
      }
    }
    if (k == key::ESC) {
      // Esc stores nothing. A fresh Editor redraws the unchanged target, so the typed text
      // vanishes.
      Editor(field).show(false);
      return k;
    }
    if (!ed.store()) {
      s.tone(100, 3);
      PESAN("Tanggal " + ed.text() + " tidak ada, ketik dd-mm-yyyy", "gr+/r");
      // The key that closed the message is pushed back and read as typing. After retype() it
      // starts the date anew.
      if (const int typed = takeClosingKey()) s.pushKey(typed);
      ed.retype();
      continue;  // no date: stay in the field with the text typed
    }
    // Reset so the next pass builds an Editor from the stored value.
    kept.reset();
    Editor(field).show(false);
    takeClosingKey();
    // `valid` runs after the store, so a refused value is already in the target.
    if (field.valid && !field.valid()) {
      // The key that closed the refusal was typed as the start of the
      // corrected text: it is not lost.
      if (const int typed = takeClosingKey()) s.pushKey(typed);
      refused = true;
      continue;
    }
    return k;
  }
}

}  // namespace

void showField(const GetField& field) { Editor(field).show(false); }

bool UPDATED() { return gUpdated; }

int READ(std::vector<GetField>& fields) {
  auto& s = screen();
  // Each READ starts with nothing updated.
  gUpdated = false;
  bool cursorBefore = s.cursorVisible();
  s.showCursor(true);
  for (const auto& f : fields) showField(f);
  int n = int(fields.size());
  int i = 0, step = 1, last = key::ENTER;
  int skipped = 0;
  while (i >= 0 && i < n) {
    GetField& f = fields[size_t(i)];
    if (f.when && !f.when()) {
      // Stops when more than n fields in a row are skipped, so fields whose `when` is always false
      // cannot loop forever.
      if (++skipped > n) break;
      int next = i + step;
      // Moving back past the first field turns forward again.
      if (next < 0) { step = 1; next = i + 1; }
      i = next;
      continue;
    }
    skipped = 0;
    last = editField(f);
    // Redraws every field so that each one shows its target's current value.
    for (const auto& g : fields) showField(g);
    Exit e = exitOf(last);
    // Esc, PgUp, PgDn and Ctrl+End end the whole READ.
    if (e == Exit::Escape || e == Exit::End) break;
    if (e == Exit::First) { i = 0; step = 1; continue; }
    if (e == Exit::Prev) {
      step = -1;
      if (i > 0) --i;
      else step = 1;
      continue;
    }
    step = 1;
    // Enter on the last field ends the loop because i becomes n.
    if (i == n - 1 && last == key::DOWN) continue;  // Down on the last field stays there
    ++i;
  }
  // The key that ended the READ is recorded as the screen's last key.
  s.setLastKey(last);
  s.showCursor(cursorBefore);
  return last;
}

int GET(GetField field) {
  // GET is a READ of one field, so it also resets UPDATED.
  std::vector<GetField> one{std::move(field)};
  return READ(one);
}

}  // namespace bjadi::ui
