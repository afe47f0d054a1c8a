/*
 * Settles, under the save lock, the number a document is saved under. A DocumentNumber is primed
 * by startNew or opened. settle then runs under the lock, through the hooks filled by hook or
 * inside saveDirect, and after turns the outcome into a message and clears the per-save texts.
 * pending_ ties an attempt that was written down to its retry, so settle returns that number again
 * instead of searching.
 */
#include "entry/document_number.h"

#include <cctype>

#include "base/value.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "ui/message.h"

namespace bjadi::entry {

namespace {

// An empty view counts as blank too.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string shown(std::string_view number) {
  const size_t b = number.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : base::rtrim(number.substr(b));
}

// Enough tries to pass any run of numbers taken by hand.
constexpr int kMaxTries = 100000;

}  // namespace

// Example: "X 99" turns both nines to zeros, finds a blank before them and gives "X100". "A-99"
// has no blank before its digits and gives nothing.
std::optional<std::string> nextNumberText(std::string_view number) {
  std::string s = base::rtrim(number);
  size_t end = s.size(), begin = end;
  while (begin > 0 && std::isdigit(static_cast<unsigned char>(s[begin - 1]))) --begin;
  if (begin == end) return std::nullopt;
  std::string digits = s.substr(begin, end - begin);
  size_t i = digits.size();
  while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
  if (i > 0) {
    ++digits[i - 1];
  } else if (begin > 0 && s[begin - 1] == ' ') {
    digits.insert(0, "1");
    --begin;  // the blank before the digits gives the room
  } else {
    return std::nullopt;
  }
  return s.substr(0, begin) + digits;
}

// The deletion flag comes first and a unit separator follows each field, so a change in any field
// or in the flag changes the text.
std::string recordText(dbf::Area& area) {
  std::string text = area.deleted() ? "*" : " ";
  for (const dbf::Field& f : area.fields()) text += area.str(f.name) + '\x1F';
  return text;
}

void DocumentNumber::startNew(std::string proposed) {
  *this = DocumentNumber{};
  proposed_ = base::rtrim(proposed);
}

void DocumentNumber::opened(std::string number, std::string snapshot) {
  *this = DocumentNumber{};
  proposed_ = base::rtrim(number);
  correcting_ = true;
  snapshot_ = std::move(snapshot);
}

std::optional<std::string> DocumentNumber::settle(const NumberRules& rules) {
  note_.clear();
  refusal_.clear();
  if (pending_) {
    // An attempt that was written down: it is on file now (finished by
    // this save's lock or by another workstation's), so the grid replays it.
    claimed_ = *pending_;
    return claimed_;
  }
  if (correcting_) {
    // Without a snapshot rule, the correction is taken without comparing.
    if (rules.snapshot && rules.snapshot(proposed_) != snapshot_) {
      refusal_ = "Nomor " + shown(proposed_) +
                 " sudah diubah di komputer lain sejak dibuka; tidak disimpan, buka nomornya lagi";
      return std::nullopt;
    }
    claimed_ = proposed_;
    return claimed_;
  }
  std::optional<std::string> candidate = proposed_;
  if (blank(proposed_)) {
    candidate = rules.fromCounter ? rules.fromCounter() : std::nullopt;
    if (!candidate) {
      refusal_ = rules.missing.empty() ? "Nomor harus diisi" : rules.missing;
      return std::nullopt;
    }
    if (rules.counterTaken && rules.onFile && rules.onFile(*candidate)) {
      refusal_ = rules.counterTaken(*candidate);
      return std::nullopt;
    }
  }
  // Without onFile, the candidate is taken untried. Example: proposal INV-0041 on file and
  // INV-0042 free gives INV-0042 plus a note.
  for (int tries = 0; rules.onFile && rules.onFile(*candidate); ++tries) {
    std::optional<std::string> next = rules.after ? rules.after(*candidate) : nextNumberText(*candidate);
    if (!next || tries >= kMaxTries) {
      refusal_ = "Nomor " + shown(*candidate) + " sudah dipakai dokumen lain; tidak disimpan, ketik nomor lain";
      return std::nullopt;
    }
    candidate = next;
  }
  // Only a typed proposal that moved raises the note; a counter number never does.
  if (!blank(proposed_) && *candidate != proposed_)
    note_ = "Nomor " + shown(proposed_) + " sudah dipakai dokumen lain; disimpan dengan nomor " + shown(*candidate);
  claimed_ = *candidate;
  return claimed_;
}

void DocumentNumber::hook(store::MovementSaveHooks& hooks, const NumberRules& rules) {
  hooks.numberUnderLock = [this, rules] { return settle(rules); };
  // Once the plan is written, the claimed number is kept so that a retry of this save replays it.
  hooks.planWritten = [this] { pending_ = claimed_; };
  if (!rules.counterStep || !rules.counterTable) return;
  hooks.others.emplace_back('T', rules.counterTable);
  // Runs any alsoPlan that was set before, and its refusal stops here. The counter table is added
  // only if the plan has no role 'T' table yet.
  hooks.alsoPlan = [this, rules, also = hooks.alsoPlan](store::SavePlan& plan) -> std::string {
    if (also)
      if (std::string refusal = also(plan); !refusal.empty()) return refusal;
    std::optional<store::SaveStep> step = rules.counterStep(claimed_);
    if (!step) return {};
    bool listed = false;
    for (const auto& t : plan.tables) listed |= t.role == 'T';
    if (!listed) store::addTable(plan, 'T', *rules.counterTable);
    plan.steps.push_back(std::move(*step));
    return {};
  };
}

bool DocumentNumber::after(const std::optional<std::string>& saved) {
  pending_.reset();
  // Both texts are moved out and cleared before any message is shown, so the next settle starts
  // empty.
  const std::string note = std::move(note_), refusal = std::move(refusal_);
  note_.clear();
  refusal_.clear();
  if (!saved) {
    if (!refusal.empty()) ui::PESAN(refusal, "gr+/r");
    return false;
  }
  saved_ = *saved;
  if (!note.empty()) ui::PESAN(note);
  return true;
}

std::optional<std::string> DocumentNumber::saveDirect(const std::filesystem::path& dataDir, const NumberRules& rules,
                                                      const std::function<void(const std::string&, store::SaveJournal&)>& write,
                                                      const std::function<std::string(const std::string&)>& refuse) {
  std::optional<std::string> number;
  {
    store::SaveJournal journal(dataDir);
    store::finishLeftOverSave(journal);
    number = settle(rules);
    if (number && refuse) {
      if (std::string why = refuse(*number); !why.empty()) {
        refusal_ = std::move(why);
        number.reset();
      }
    }
    if (number) {
      pending_ = number;  // a write cut short is taken up again under this number
      write(*number, journal);
    }
  }
  after(number);
  return number;
}

}  // namespace bjadi::entry
