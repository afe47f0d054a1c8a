#include "ui/message.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <utility>

#include "platform/console/console.h"
#include "platform/console/keyboard.h"
#include "ui/draw.h"
#include "ui/message_line.h"
#include "base/value.h"

namespace bjadi::ui {
namespace {

using console::screen;

MessageLookup& lookup() {
  static MessageLookup l;
  return l;
}

using Clock = std::chrono::steady_clock;
int gClosingKey = 0;
Clock::time_point gFilledAt{};
// How long after a field filled up an Enter still belongs to the typing,
// not to a message that appeared meanwhile: shorter than anyone reads a
// message, longer than the gap between two typed keys.
constexpr auto kTypingMoment = std::chrono::milliseconds(400);

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    size_t semi = text.find(';', start);
    lines.emplace_back(text.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  return lines;
}

// Lines wider than `width` are broken at their last blank that fits (or cut
// hard when they have none), so no word is lost at the box edge.
std::vector<std::string> wrapLines(const std::vector<std::string>& lines, int width) {
  std::vector<std::string> out;
  for (std::string rest : lines) {
    while (int(rest.size()) > width) {
      size_t cut = rest.rfind(' ', size_t(width));
      if (cut == std::string::npos || cut == 0) cut = size_t(width);
      out.push_back(rest.substr(0, cut));
      rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
    }
    out.push_back(rest);
  }
  return out;
}

}  // namespace

int takeClosingKey() { return std::exchange(gClosingKey, 0); }

void noteFieldFilled() { gFilledAt = Clock::now(); }

void noteKeyTyped() { gFilledAt = Clock::time_point{}; }

int PESAN(std::string_view text, std::string_view colour, bool show) {
  auto& s = screen();
  std::string colourBefore = s.color();
  console::Region line = s.save(console::MESSAGE_ROW, 0, console::MESSAGE_ROW, console::COLS - 1);
  const bool cursorBefore = s.cursorVisible();
  const int rowBefore = s.row(), colBefore = s.col();
  s.showCursor(false);
  s.setLineEcho(false);
  if (show) {
    s.setColor(colour);
    s.clear(console::MESSAGE_ROW, 0, console::MESSAGE_ROW, console::COLS - 1);
    const std::string shown = fitToRow(text, console::COLS);
    const int width = text.size() > size_t(console::COLS) ? int(shown.size()) : int(text.size());
    s.write(console::MESSAGE_ROW, centredColumn(width), shown, s.standard());
    s.setColor(colourBefore);
  }
  // Keys typed before the message showed are not its answer: a terminal's
  // are dropped (a script's keys stay). So is the Enter a person types out
  // of habit in the moment after a field filled up by typing, when it comes
  // only after the message showed.
  const bool person = console::typedByPerson(s);
  const Clock::time_point filledAt = std::exchange(gFilledAt, Clock::time_point{});
  bool habitEnter = person && Clock::now() - filledAt < kTypingMoment;
  if (person) {
    for (int early; (early = s.pollKey()) != key::NONE;)
      if (early == key::ENTER) habitEnter = false;  // it came early and is dropped
  }
  s.dropTypeahead();
  int code = s.waitKey(0);
  if (habitEnter && code == key::ENTER && Clock::now() - filledAt < kTypingMoment) code = s.waitKey(0);
  gClosingKey = code > ' ' && code < 127 ? code : 0;
  s.restore(line);
  // The cursor comes back as it was (a screen that hid it keeps it hidden).
  s.setCursor(rowBefore, colBefore);
  s.showCursor(cursorBefore);
  s.setColor(colourBefore);
  return code;
}

char upperKey(int code) {
  gClosingKey = 0;  // an answer, not the start of a corrected text
  if (code < 1 || code > 255) return 0;
  return char(std::toupper(code));
}

bool ASKYT(std::string_view question, std::string_view colour) { return upperKey(PESAN(question, colour)) == 'Y'; }

void setMessageLookup(MessageLookup l) { lookup() = std::move(l); }

std::string ERR(std::string_view key) { return lookup() ? base::trim(lookup()(key)) : std::string{}; }

int ALERT(std::string_view message, const std::vector<std::string>& choices, std::string_view colour) {
  auto& s = screen();
  std::vector<std::string> lines = wrapLines(splitLines(message), console::COLS - 6);
  std::vector<std::string> buttons;
  for (const auto& c : choices) buttons.push_back(" " + c + " ");
  if (buttons.empty()) buttons.push_back(" Ok ");
  int buttonsWidth = 0;
  for (const auto& b : buttons) buttonsWidth += int(b.size()) + 2;
  buttonsWidth -= 2;
  int inner = buttonsWidth;
  for (const auto& l : lines) inner = std::max(inner, int(l.size()));
  inner = std::min(inner, console::COLS - 6);
  int width = inner + 4;
  int height = int(lines.size()) + 4;
  int top = std::max(0, (console::ROWS - height) / 2 - 1);
  int left = (console::COLS - width) / 2;
  int bottom = top + height - 1, right = left + width - 1;

  console::ColorSet set = console::applyColors(s.colors(), colour);
  uint8_t boxAttr = set[console::STANDARD], selAttr = set[console::ENHANCED];
  console::Region under = s.save(top, left, bottom + 1, right + 2);
  std::string colourBefore = s.color();
  bool cursorBefore = s.cursorVisible();
  s.showCursor(false);
  s.dropTypeahead();

  ISHADOW(top, left, bottom, right, console::pairText(boxAttr), true, false, false);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string l = lines[i].substr(0, size_t(inner));
    s.write(top + 1 + int(i), left + 2 + (inner - int(l.size())) / 2, l, boxAttr);
  }
  int buttonRow = bottom - 1;
  int buttonLeft = left + 2 + (inner - buttonsWidth) / 2;
  int current = 0, result = 0;
  for (;;) {
    int c = buttonLeft;
    for (size_t i = 0; i < buttons.size(); ++i) {
      s.write(buttonRow, c, buttons[i], int(i) == current ? selAttr : boxAttr);
      c += int(buttons[i].size()) + 2;
    }
    int k = s.waitKey(0);
    int n = int(buttons.size());
    if (k == key::ESC) break;
    if (k == key::ENTER) {
      result = current + 1;
      break;
    }
    if (k == key::RIGHT || k == key::TAB || k == key::DOWN) current = (current + 1) % n;
    else if (k == key::LEFT || k == key::SH_TAB || k == key::UP) current = (current + n - 1) % n;
    else if (char u = upperKey(k); u > ' ') {
      for (int i = 0; i < n; ++i)
        if (upperKey(static_cast<unsigned char>(base::trim(buttons[size_t(i)])[0])) == u) {
          result = i + 1;
          break;
        }
      if (result) break;
    }
  }
  s.restore(under);
  s.setColor(colourBefore);
  s.showCursor(cursorBefore);
  return result;
}

}  // namespace bjadi::ui
