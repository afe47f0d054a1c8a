/*
 * Issues document numbers from SETUP counter rows and checks whether a number is already on file.
 * A branch counter row keeps its prefix in the first six KET characters and its last number after
 * position 30. A plain counter row keeps the number as the whole KET. takeNextNumber reserves a
 * number at once through the save journal. A NumberRules instead proposes a number with
 * fromCounter and later gets from counterStep the step that moves the counter up to the number
 * used. Its onFile and snapshot hooks search the Invoice and Kartu areas in FORM+INVOICE order.
 */
#include "entry/numbering.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "base/value.h"
#include "store/access.h"
#include "store/stock/journalled_save.h"
#include "store/stock/work_area.h"

namespace bjadi::entry {

namespace {
constexpr size_t kCounterPos = 29;  // KET position 30, 0-based
}  // namespace

bool seekBranchRow(dbf::Area& setup, std::string_view branch) {
  std::string key = "CABANG" + std::string(branch);
  return setup.seek(key);
}

std::string branchPrefix(dbf::Area& setup, std::string_view branch) {
  if (!seekBranchRow(setup, branch)) return std::string(6, ' ');
  std::string ket = setup.str("KET");
  ket.resize(6, ' ');
  return ket;
}

long counterOf(std::string_view ket) {
  // A KET of 29 characters or fewer holds no counter and gives 0. Otherwise, 29 characters
  // followed by "   15" give 15.
  if (ket.size() <= kCounterPos) return 0;
  std::string digits = base::trim(ket.substr(kCounterPos));
  return std::strtol(digits.c_str(), nullptr, 10);
}

std::string formatDocumentNumber(std::string_view prefix, long counter) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%07ld", counter);
  return base::trim(prefix) + "-" + buf;
}

std::optional<std::string> takeNextNumber(dbf::Area& setup, std::string_view branch) {
  std::optional<std::string> number;
  // Through the save journal, under its lock: no journalled writer changes
  // the row between the read and the write, and one stopped half way leaves
  // the next start a row to finish, its key included.
  store::saveRecordsJournalledIn(setup.path().parent_path(), 'T', setup, [&] {
    std::vector<store::SaveStep> steps;
    // Without the branch row, no step is written and the number stays empty, so the result is
    // nullopt.
    if (!seekBranchRow(setup, branch)) return steps;
    // The value read before the lock may already be stale: lockFresh reads it
    // again once no other workstation can write the row.
    store::lockFresh(setup);
    const std::string ket = setup.str("KET");
    setup.unlock();
    const long next = counterOf(ket) + 1;
    // The head keeps the first 29 characters, blank-padded, so the counter starts at position 30.
    // The counter itself is written without leading zeros.
    std::string head = ket.substr(0, std::min(ket.size(), kCounterPos));
    head.resize(kCounterPos, ' ');
    steps.push_back(store::writeStep('T', setup.recno(), {{"KET", head + std::to_string(next)}}));
    number = formatDocumentNumber(ket.substr(0, std::min<size_t>(ket.size(), 6)), next);
    return steps;
  });
  return number;
}

namespace {

using store::lockFresh;
using store::padToField;
using store::seekLive;
using store::UseOrder;

// Calls `row` with every live record of the key in the area's FORM+INVOICE order.
template <class F>
void eachOfKey(dbf::Area& area, const std::string& form, const std::string& number, F row) {
  UseOrder order(area, "FORM+INVOICE");
  const std::string key = padToField(area, "FORM", form) + padToField(area, "INVOICE", number);
  // The walk ends at the first record whose key differs, and deleted records are skipped.
  for (bool ok = seekLive(area, key); ok && !area.eof() && area.currentKey() == key; area.skip())
    if (!area.deleted()) row(area);
}

long trailingNumber(std::string_view text) {
  // For "MTS-A-0000042 " the end falls after the 2 and the walk back stops at the hyphen, giving
  // 42. Text that is all blanks, or has no trailing digits, gives 0.
  size_t end = text.find_last_not_of(' ') + 1, begin = end;
  if (end == 0) return 0;
  while (begin > 0 && text[begin - 1] >= '0' && text[begin - 1] <= '9') --begin;
  return begin == end ? 0 : std::strtol(std::string(text.substr(begin, end - begin)).c_str(), nullptr, 10);
}

std::string digits(long value, int width) {
  char buf[32];
  // digits(7, 5) gives "00007"; a value wider than width is printed in full.
  std::snprintf(buf, sizeof buf, "%0*ld", width, value);
  return buf;
}

}  // namespace

std::string movementSnapshot(const std::vector<std::string>& forms, const std::string& number) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  std::string text;
  // The text holds the first form's header records and a newline, then each form's ledger records,
  // each group ending in a newline.
  if (!forms.empty()) eachOfKey(db.select("Invoice"), forms.front(), number, [&](dbf::Area& a) { text += recordText(a); });
  text += '\n';
  for (const std::string& form : forms) {
    eachOfKey(db.select("Kartu"), form, number, [&](dbf::Area& a) { text += recordText(a); });
    text += '\n';
  }
  return text;
}

NumberRules movementNumbering(std::vector<std::string> forms) {
  NumberRules r;
  // The forms are copied into the hook. The search stops at the first live record found.
  r.onFile = [forms](const std::string& number) {
    dbf::Session& db = store::db();
    store::KeepCurrentArea keep(db);
    bool found = false;
    if (!forms.empty()) eachOfKey(db.select("Invoice"), forms.front(), number, [&](dbf::Area&) { found = true; });
    for (const std::string& form : forms)
      if (!found) eachOfKey(db.select("Kartu"), form, number, [&](dbf::Area&) { found = true; });
    return found;
  };
  r.snapshot = [forms](const std::string& number) { return movementSnapshot(forms, number); };
  return r;
}

void useBranchCounter(NumberRules& r, dbf::Area& setup, std::string branch) {
  // The hooks hold setup by reference, so the area must outlive r.
  r.counterTable = &setup;
  r.missing = "Setup CABANG" + branch + " tidak ada, nomor mutasi tidak bisa dibuat";
  // Proposes the next number without writing, so it keeps proposing the same number until a
  // counterStep step has been applied.
  r.fromCounter = [&setup, branch]() -> std::optional<std::string> {
    if (!seekBranchRow(setup, branch)) return std::nullopt;
    lockFresh(setup);
    const std::string ket = setup.str("KET");
    setup.unlock();
    return formatDocumentNumber(ket.substr(0, std::min<size_t>(ket.size(), 6)), counterOf(ket) + 1);
  };
  r.counterStep = [&setup, branch](const std::string& used) -> std::optional<store::SaveStep> {
    if (!seekBranchRow(setup, branch)) return std::nullopt;
    lockFresh(setup);
    const std::string ket = setup.str("KET");
    setup.unlock();
    const long value = trailingNumber(used);
    // With a stored 41, a used "X-0000042" writes 42. A used "X-0000040" writes nothing, so the
    // counter never goes down.
    if (value <= counterOf(ket)) return std::nullopt;
    std::string head = ket.substr(0, std::min(ket.size(), kCounterPos));
    head.resize(kCounterPos, ' ');
    store::SaveStep step;
    step.kind = store::SaveStep::Kind::Write;
    step.role = 'T';
    step.recno = setup.recno();
    step.fields = {{"KET", head + std::to_string(value)}};
    return step;
  };
}

std::string plainCounterProposal(dbf::Area& setup, std::string_view key, int width) {
  long counter = 0;
  // A missing row counts as 0, so width 4 proposes "0001".
  if (seekLive(setup, padToField(setup, "SETUP", key))) counter = std::atol(base::trim(setup.str("KET")).c_str());
  return digits(counter + 1, width);
}

void usePlainCounter(NumberRules& r, dbf::Area& setup, std::string key, int width) {
  r.counterTable = &setup;
  r.fromCounter = [&setup, key, width]() -> std::optional<std::string> {
    // lockFresh rereads the row, and plainCounterProposal then seeks it again to read the counter.
    if (seekLive(setup, padToField(setup, "SETUP", key))) {
      lockFresh(setup);
      setup.unlock();
    }
    return plainCounterProposal(setup, key, width);
  };
  r.counterStep = [&setup, key](const std::string& used) -> std::optional<store::SaveStep> {
    const long value = std::atol(base::trim(used).c_str());
    store::SaveStep step;
    step.role = 'T';
    if (seekLive(setup, padToField(setup, "SETUP", key))) {
      lockFresh(setup);
      const long counter = std::atol(base::trim(setup.str("KET")).c_str());
      setup.unlock();
      // The step only ever raises the counter.
      if (counter >= value) return std::nullopt;
      step.kind = store::SaveStep::Kind::Write;
      step.recno = setup.recno();
      step.fields = {{"KET", std::to_string(value)}};
    } else {
      // With no counter row, the step appends one holding the key and the number used.
      step.kind = store::SaveStep::Kind::Append;
      step.identifying = 1;
      step.fields = {{"SETUP", key}, {"KET", std::to_string(value)}};
    }
    return step;
  };
}

std::string alignedNumber(std::string_view typed, size_t width, char fill) {
  const std::string t = base::trim(typed);
  // " 42" with width 7 and fill '0' gives "0000042". Text that is not all digits, or is longer
  // than width, is kept as typed and only blank-padded to width.
  if (!t.empty() && t.size() <= width && t.find_first_not_of("0123456789") == std::string::npos)
    return std::string(width - t.size(), fill) + t;
  std::string out(typed);
  out.resize(std::max(out.size(), width), ' ');
  return out;
}

}  // namespace bjadi::entry
