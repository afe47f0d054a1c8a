/*
 * Turns a save plan and its step notes into line-based journal text and reads it back. encodePlan
 * writes a header whose version reflects the features used, then DOKUMEN, TABEL and step lines
 * closed by AKHIR with the step count; during the save, stepNote lines (LANGKAH) are added.
 * decodeJournal reads those lines in that order and accepts the plan only once AKHIR confirms the
 * count; from then on it collects notes. Texts go through putPct/unpct so that no token holds a
 * space, and fields use a type letter after '='. Table paths are written relative to the journal
 * directory through a per-process cache of resolved paths.
 */
#include "store/stock/journal_text.h"

#include <algorithm>
#include <charconv>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <sstream>
#include <stdexcept>

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {

// Printable ASCII other than space, DEL, bytes above it and the three marker characters; every
// other byte is escaped, so an encoded token never holds whitespace.
bool plainChar(unsigned char c) { return c > ' ' && c < 0x7F && c != '%' && c != '=' && c != '@'; }

// The texts are written straight onto the end of the plan: a save writes
// a few dozen of them.
void putPct(std::string& out, std::string_view s) {
  // A text that is literally "%" is written as "%25", so a lone % can only mean the empty text.
  if (s.empty()) {
    out += '%';  // a lone % stands for the empty text
    return;
  }
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Each pass copies one run of plain characters in a single append, then escapes the byte that
  // ends it, e.g. "A B" becomes "A%20B".
  for (size_t at = 0; at < s.size();) {
    size_t plain = at;
    while (plain < s.size() && plainChar(uint8_t(s[plain]))) ++plain;
    out.append(s.substr(at, plain - at));
    if (plain == s.size()) break;
    const auto c = uint8_t(s[plain]);
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
    at = plain + 1;
  }
}


std::string unpct(std::string_view s) {
  // Mirrors putPct's marker for the empty text.
  if (s == "%") return {};
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      // Two hex digits after '%' make one byte; a '%' followed by fewer than two characters is
      // kept as it stands.
      out += char(std::stoi(std::string(s.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The shortest text that reads back as the same number.
void putNumber(std::string& out, double v) {
  char buf[40];
  // to_chars without a precision gives the shortest form that reads back to the same double, e.g.
  // 0.1 as "0.1".
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec == std::errc()) out.append(buf, end);
}

std::string number(double v) {
  std::string out;
  putNumber(out, v);
  return out;
}

// Writes NAME=Tvalue, e.g. KODE holding "AB 1" as "KODE=SAB%201" and true as "LT".
void putField(std::string& out, const std::string& name, const FieldValue& value) {
  putPct(out, name);
  out += '=';
  struct {
    std::string& out;
    void operator()(const std::string& s) const {
      out += 'S';
      putPct(out, s);
    }
    void operator()(double d) const {
      out += 'N';
      putNumber(out, d);
    }
    void operator()(const Date& d) const {
      out += 'D';
      putPct(out, d.dtos());
    }
    void operator()(bool b) const { out += b ? "LT" : "LF"; }
  } put{out};
  std::visit(put, value);
}

std::pair<std::string, FieldValue> decodeField(const std::string& token) {
  const size_t eq = token.find('=');
  // The type letter must follow '='; a token without one is refused, as is an unknown letter
  // below.
  if (eq == std::string::npos || eq + 1 >= token.size()) throw std::invalid_argument("field");
  const std::string name = unpct(token.substr(0, eq));
  const char type = token[eq + 1];
  const std::string text = token.substr(eq + 2);
  switch (type) {
    case 'S': return {name, unpct(text)};
    case 'N': return {name, std::stod(text)};
    case 'D': return {name, Date::fromDtos(unpct(text))};
    // Any text other than "T" reads as false.
    case 'L': return {name, text == "T"};
    default: throw std::invalid_argument("field type");
  }
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  // Extraction splits at whitespace; since encoded texts hold none, each token is one whole item.
  for (std::string t; in >> t;) out.push_back(t);
  return out;
}

// The file's path from the directory, both with their links resolved;
// nothing when they cannot be.
std::optional<std::string> resolvedRelativeTo(const fs::path& file, const fs::path& dir) {
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(fs::absolute(file), ec);
  if (ec) return std::nullopt;
  const fs::path b = fs::weakly_canonical(fs::absolute(dir), ec);
  if (ec) return std::nullopt;
  // lexically_relative is empty when no relative path exists (for example a different root); the
  // resolved absolute path is then written instead.
  const fs::path rel = a.lexically_relative(b);
  return (rel.empty() ? a : rel).generic_string();
}

// Resolving a path takes a system call for each of its parts, and a plan
// names the same score of tables and indexes save after save: each is
// resolved once per process. A path that cannot be resolved is written
// whole, as it is.
std::string relativeTo(const fs::path& file, const fs::path& dir) {
  static std::mutex guard;
  static std::unordered_map<std::string, std::string> known;
  std::string key = file.native();
  // A path cannot contain NUL, so the separator keeps every (file, dir) pair a distinct key.
  key += '\0';
  key += dir.native();
  // The map is static and shared by every caller, so lookups and inserts happen under the lock.
  const std::lock_guard<std::mutex> hold(guard);
  if (const auto it = known.find(key); it != known.end()) return it->second;
  const auto resolved = resolvedRelativeTo(file, dir);
  // This fallback is not stored, so the next call tries to resolve the path again.
  if (!resolved) return fs::absolute(file).lexically_normal().generic_string();
  return known.emplace(std::move(key), *resolved).first->second;
}

fs::path fromJournal(const std::string& token, const fs::path& dir) {
  const fs::path p = unpct(token);
  // Relative tokens are joined to the journal directory; an absolute one is kept as it is.
  return p.is_absolute() ? p : (dir / p).lexically_normal();
}
// 5 is the log form of the whole file (save_log.h).
constexpr int kLatestVersion = 5;

}  // namespace

std::string journalNumber(double v) { return number(v); }

StepSeen parseSeen(const std::string& seen) {
  const std::vector<std::string> t = tokens(seen);
  StepSeen s;
  // The note's letter is the first character of its first token; an empty note stays '-'.
  if (!t.empty()) s.kind = t[0][0];
  if (s.kind == 'R') {
    for (size_t i = 1; i < t.size(); ++i) {
      auto [name, value] = decodeField(t[i]);
      // Only text values are kept, matching earlierSeen, which writes each stored field as an S
      // field.
      if (const auto* text = std::get_if<std::string>(&value)) s.earlier.emplace_back(name, *text);
    }
  } else if (t.size() > 1) {
    // A note such as "B 3" gives value 3.
    s.value = std::stod(t[1]);
  }
  return s;
}

// Produces "R NAME=Svalue ..." that parseSeen reads back into the same pairs.
std::string earlierSeen(const StoredFields& earlier) {
  std::string out = "R";
  for (const auto& [name, text] : earlier) {
    out += ' ';
    putField(out, name, text);
  }
  return out;
}

std::string encodePlan(const SavePlan& plan, const fs::path& dir) {
  // Version 2 marks a plan that writes tables of further roles, so that a
  // program knowing only the first four never takes one for another.
  // Version 3 the same for a plan with a NILAI step.
  bool further = false, field = false;
  // Any role letter outside I, K, S and M marks a further role.
  for (const auto& t : plan.tables) further |= std::string_view("IKSM").find(t.role) == std::string_view::npos;
  for (const SaveStep& s : plan.steps) field |= s.kind == SaveStep::Kind::AddToField;
  // Version 4 the same for a plan whose steps say what they will find.
  bool expects = false;
  for (const SaveStep& s : plan.steps) expects |= !s.expected.empty();
  // The highest feature present decides the number, e.g. a plan with a NILAI step but no expected
  // findings is version 3 whatever its tables.
  const char* version = expects ? "4" : field ? "3" : further ? "2" : "1";
  std::string out;
  out.reserve(4096);
  out += std::string("BJADI SIMPAN ") + version + "\nDOKUMEN ";
  putPct(out, plan.document);
  out += '\n';
  // Each text after a space of its own.
  const auto text = [&out](std::string_view t) {
    out += ' ';
    putPct(out, t);
  };
  const auto num = [&out](double v) {
    out += ' ';
    putNumber(out, v);
  };
  for (const auto& t : plan.tables) {
    out += std::string("TABEL ") + t.role;
    text(relativeTo(t.dbf, dir));
    for (const auto& ix : t.indexes) text(relativeTo(ix, dir));
    out += '\n';
  }
  for (const SaveStep& s : plan.steps) {
    switch (s.kind) {
      case SaveStep::Kind::Write:
        // For example "TULIS K 12 *" deletes record 12 of the ledger; mark is one character.
        out += std::string("TULIS ") + s.role + " " + std::to_string(s.recno) + " " + s.mark;
        break;
      case SaveStep::Kind::Append:
        out += std::string("TAMBAH ") + s.role + " " + std::to_string(s.identifying);
        break;
      case SaveStep::Kind::Balance:
        out += "SALDO";
        text(s.gudang);
        text(s.kode);
        num(s.delta);
        break;
      case SaveStep::Kind::ItemTotal:
        out += "TOTAL";
        text(s.kode);
        num(s.delta);
        break;
      case SaveStep::Kind::AddToField:
        out += std::string("NILAI ") + s.role;
        text(s.order);
        text(s.field);
        num(s.delta);
        text(s.key);
        break;
    }
    // '@' is never a plain character, so this token cannot be taken for an encoded field, which
    // always begins with its escaped name.
    if (!s.expected.empty()) {
      out += " @";
      putPct(out, s.expected);
    }
    for (const auto& [name, value] : s.fields) {
      out += ' ';
      putField(out, name, value);
    }
    out += '\n';
  }
  // The count lets the reader refuse a plan whose step lines were cut short.
  out += "AKHIR " + std::to_string(plan.steps.size()) + "\n";
  return out;
}

bool journalOfLaterVersion(const std::string& text) {
  // Only the first line is examined; without a newline, the whole text is.
  const std::vector<std::string> t = tokens(text.substr(0, text.find('\n')));
  if (t.size() != 3 || t[0] != "BJADI" || t[1] != "SIMPAN" || t[2].find_first_not_of("0123456789") != std::string::npos)
    return false;
  // A number of more than one digit counts as later, e.g. "12"; a single digit is compared with
  // kLatestVersion.
  return t[2].size() > 1 || t[2][0] - '0' > kLatestVersion;
}

std::string stepNote(size_t step, const std::string& seen) { return "LANGKAH " + std::to_string(step) + " " + seen; }

std::optional<JournalState> decodeJournal(const std::string& text, const fs::path& dir) {
  JournalState state;
  bool complete = false;
  size_t at = 0;
  bool first = true;
  bool expects = false;
  // Only lines ending in '\n' are read, so a last line cut before its newline is ignored.
  for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1) {
    std::vector<std::string> t = tokens(text.substr(at, nl - at));
    try {
      if (first) {
        if (t.size() != 3 || t[0] != "BJADI" || t[1] != "SIMPAN" || (t[2] != "1" && t[2] != "2" && t[2] != "3" && t[2] != "4"))
          return std::nullopt;
        first = false;
        // Only version 4 lines may carry an @ token.
        expects = t[2] == "4";
        continue;
      }
      if (t.empty()) continue;
      if (!complete) {
        SaveStep s;
        size_t fieldsFrom = 0;
        // What the step expects stands right after its fixed part.
        std::string expected;
        // The @ token is taken out before the token counts below are checked, so "SALDO g k 5 @A"
        // still matches the four-token form.
        for (size_t i = 1; expects && i < t.size(); ++i)
          if (t[i][0] == '@') {
            expected = unpct(t[i].substr(1));
            t.erase(t.begin() + long(i));
            break;
          }
        if (t[0] == "DOKUMEN" && t.size() == 2) {
          state.plan.document = unpct(t[1]);
          continue;
        } else if (t[0] == "TABEL" && t.size() >= 3) {
          SavePlan::Table table{t[1].at(0), fromJournal(t[2], dir), {}};
          for (size_t i = 3; i < t.size(); ++i) table.indexes.push_back(fromJournal(t[i], dir));
          state.plan.tables.push_back(std::move(table));
          continue;
        } else if (t[0] == "TULIS" && t.size() >= 4) {
          s = writeStep(t[1].at(0), uint32_t(std::stoul(t[2])), {}, t[3].at(0));
          fieldsFrom = 4;
        } else if (t[0] == "TAMBAH" && t.size() >= 3) {
          s = appendStep(t[1].at(0), std::stoul(t[2]), {});
          fieldsFrom = 3;
        } else if (t[0] == "SALDO" && t.size() == 4) {
          s.kind = SaveStep::Kind::Balance;
          s.gudang = unpct(t[1]);
          s.kode = unpct(t[2]);
          s.delta = std::stod(t[3]);
          fieldsFrom = 4;
        } else if (t[0] == "TOTAL" && t.size() == 3) {
          s.kind = SaveStep::Kind::ItemTotal;
          s.kode = unpct(t[1]);
          s.delta = std::stod(t[2]);
          fieldsFrom = 3;
        } else if (t[0] == "NILAI" && t.size() == 6) {
          s = addToFieldStep(t[1].at(0), unpct(t[2]), unpct(t[5]), unpct(t[3]), std::stod(t[4]));
          fieldsFrom = 6;
        } else if (t[0] == "AKHIR" && t.size() == 2) {
          // A count that disagrees with the steps read means the plan is incomplete.
          if (std::stoul(t[1]) != state.plan.steps.size()) return std::nullopt;
          complete = true;
          continue;
        } else {
          return std::nullopt;
        }
        for (size_t i = fieldsFrom; i < t.size(); ++i) s.fields.push_back(decodeField(t[i]));
        s.expected = std::move(expected);
        state.plan.steps.push_back(std::move(s));
      } else if (t[0] == "LANGKAH" && t.size() >= 3) {
        const size_t step = std::stoul(t[1]);
        // A note naming a step beyond the plan is skipped.
        if (step >= state.plan.steps.size()) continue;
        std::string seen = t[2];
        // The note's tokens are joined again with single spaces.
        for (size_t i = 3; i < t.size(); ++i) seen += " " + t[i];
        // begun follows the last LANGKAH line read, and a later note for a step replaces an
        // earlier one.
        state.begun = step;
        state.seen[step] = std::move(seen);
      }
    } catch (const std::exception&) {
      // Once AKHIR is read, a note that fails to parse is skipped; a failure inside the plan makes
      // the whole journal unreadable.
      if (!complete) return std::nullopt;  // a note cut short is no note
    }
  }
  if (!complete) return std::nullopt;
  return state;
}

}  // namespace bjadi::store
