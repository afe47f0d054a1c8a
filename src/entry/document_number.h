// The number a document is saved under.
//
// A number shown on a new document's form is only proposed. The number is
// taken when the document is saved, under the save lock (documents are
// written under it by every workstation), from what is on file then: the
// proposal when it is still free, else the next free number after it, and
// the screen says which number the document got. A new document without a
// proposal takes the counter's next free number. The counter is raised by
// a step of the same save, so a save cut short leaves no gap and no double.
//
// A document opened for correction is replaced only when what is on file
// for its number is still what was read when it was opened; otherwise the
// save is refused and the operator opens it again.
//
// A save that failed after it was written down (a full disk, say) is
// finished by the next save of any workstation. Retrying it saves the grid
// as a correction of the number that attempt took, so the document is
// saved once, whatever the retry finds done already.
//
// Every screen that proposes or takes a number saves through this routine:
// with a journalled save (hook), or with a save of its own (saveDirect).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"
#include "store/stock/movement_save.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_plan.h"

namespace bjadi::entry {

// How a kind of document is numbered and found on file.
struct NumberRules {
  // True when a live document of that number is on file.
  std::function<bool(const std::string& number)> onFile;
  // Everything on file for the number (header and lines), as text.
  std::function<std::string(const std::string& number)> snapshot;
  // The number to take when none is proposed; nothing refuses the save
  // (with `missing` as the reason). Absent: a number must be typed.
  std::function<std::optional<std::string>()> fromCounter;
  std::string missing;
  // The counter's record after `used` was taken (a step of the save);
  // nothing when the counter already stands at or past it.
  std::function<std::optional<store::SaveStep>(const std::string& used)> counterStep;
  // The table the counter step writes (SETUP), as role 'T'.
  dbf::Area* counterTable = nullptr;
  // The number after `number` (the next one tried when it is taken):
  // its last run of digits counted up (see nextNumberText).
  std::function<std::optional<std::string>(const std::string& number)> after;
  // When set, a number the counter gives that is already on file refuses
  // the save with this text (the counter needs mending by hand) instead of
  // moving on to the next free one.
  std::function<std::string(const std::string& number)> counterTaken;
};

// The next number: the last run of digits counted up, its width kept (a
// blank before it gives room for one more digit): "MTS-P-0000042" gives
// "MTS-P-0000043", "        99" gives "       100". Nothing when the text
// has no digit or no room.
std::optional<std::string> nextNumberText(std::string_view number);

// The text of every field of the current record, for snapshots.
std::string recordText(dbf::Area& area);

class DocumentNumber {
 public:
  // A new document; `proposed` may be blank.
  void startNew(std::string proposed);
  // An existing document opened for correction, with its snapshot as read.
  void opened(std::string number, std::string snapshot);
  bool correcting() const { return correcting_; }
  // The number proposed or opened, and the one the last save used.
  const std::string& number() const { return proposed_; }
  const std::string& saved() const { return saved_; }

  // Fills the hooks of a journalled save (numberUnderLock, planWritten, the
  // counter step in alsoPlan and its table in others).
  void hook(store::MovementSaveHooks& hooks, const NumberRules& rules);
  // After the journalled save returned `saved`: shows what the routine
  // found (the number taken instead of the one proposed, or why the save
  // was refused). True when saved.
  bool after(const std::optional<std::string>& saved);

  // A save of a document outside the stock tables: under the save lock of
  // `dataDir` (`journal`, for the writes to go through), the number is
  // settled and `write` writes the document under it (and the counter, when
  // the rules have one). `refuse`, when given, is asked under the same lock
  // once the number is settled: a text refuses the save and is shown.
  // Returns the number; the message as after().
  std::optional<std::string> saveDirect(const std::filesystem::path& dataDir, const NumberRules& rules,
                                        const std::function<void(const std::string& number,
                                                                 store::SaveJournal& journal)>& write,
                                        const std::function<std::string(const std::string& number)>& refuse = {});

  // Under the save lock: the number to save under, or nothing (refused).
  std::optional<std::string> settle(const NumberRules& rules);
  // Why the last settle refused (until after()).
  const std::string& refusal() const { return refusal_; }

 private:
  std::string proposed_;
  bool correcting_ = false;
  std::string snapshot_;
  std::string claimed_;                 // settled for the save under way
  std::optional<std::string> pending_;  // an attempt written down that did not return
  std::string note_, refusal_;
  std::string saved_;
};

}  // namespace bjadi::entry
