// SJGABUNG, CTKGABUNG, CTKBYSJ: the combined delivery notes ("SJ
// Gabungan"): the group entered once, then printed as a recapitulation per
// item and warehouse or as a list by delivery note. No sign-in.
#include <cstdio>

#include "base/dates.h"
#include "base/value.h"
#include "dispatch/combined_forms.h"
#include "dispatch/dispatch.h"
#include "dispatch/document_pick.h"
#include "entry/document_screen.h"
#include "entry/entry_tables.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "reports/report_screen.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::dispatch {

using base::trim;

namespace {

// LCGETFORM: a form some document has.
bool formField(std::string& form) {
  // The typed form is upper-cased and padded to five places before the check. An unknown form
  // shows a message and refuses the field.
  pickDocument(form, {}, DocumentColumn::Form);
  form = base::pad(base::upper(trim(form)), 5);
  if (formKnown(form)) return true;
  ui::PESAN("Form " + trim(form) + " tidak ada");
  return false;
}

// LCGETZNOMOR: the group number; an existing group is loaded.
void groupField(CombinedGroup& group) {
  pickGroup(group.number, group.form);
  group.number = groupNumberText(group.number);
  // The date on screen is saved first, so a group number that does not load still keeps the date
  // that was typed.
  const Date date = group.date;
  if (!loadGroup(group)) group.date = date;
}

struct GroupEntry {
  CombinedGroup group;
  // There are kGroupSlots slots, each twenty blanks to fill the twenty-wide fields on the screen.
  std::vector<std::string> slots = std::vector<std::string>(store::kGroupSlots, std::string(20, ' '));
  bool keep = false;  // a refused save shows the form again as typed
};

void showSlots(GroupEntry& e) {
  // This indexes group.slots up to the size of the screen slots, so the group must hold at least
  // kGroupSlots entries.
  for (size_t i = 0; i < e.slots.size(); ++i) e.slots[i] = base::pad(e.group.slots[i], 20);
}

// LCGETNOMOR: a blank slot, or a document of the form that may join.
bool slotField(GroupEntry& e, size_t i) {
  pickDocument(e.slots[i], e.group.form, DocumentColumn::Invoice);
  e.slots[i] = base::pad(trim(e.slots[i]), 20);
  // The trimmed slot is stored in the group before checkSlot so the check sees the new entry. A
  // refusal with an empty message refuses silently.
  e.group.slots[i] = trim(e.slots[i]);
  const Verdict v = checkSlot(e.group, i);
  if (!v.ok && !v.message.empty()) ui::PESAN(v.message);
  return v.ok;
}

// SIMPANDATA: true when the screen may end (saved, or declined).
bool saveEntry(GroupEntry& e) {
  // Answering no returns true, so the screen ends without saving.
  if (!ui::ASKYT("yakin data akan disimpan (y/t)")) return true;
  for (size_t i = 0; i < e.slots.size(); ++i) e.group.slots[i] = trim(e.slots[i]);
  const GroupSaved saved = saveGroup(e.group);
  // A refused save shows its message unless saveGroup has already shown one. It then sets keep so
  // the next fresh pass leaves the typed form in place.
  if (saved.number) return true;
  if (!saved.told && !saved.message.empty()) ui::PESAN(saved.message);
  e.keep = true;
  return false;
}

// The box of the group prints: form, group number and, for the list by
// delivery note, the lines per page. False on Esc.
bool askGroup(CombinedGroup& group, int* perPage) {
  auto& con = console::screen();
  const std::string box(con.pick("Gr+/b", "W/n"));
  // The box grows one row when the lines-per-page field is shown.
  const int last = perPage ? 11 : 10;
  ui::ISHADOW(5, 21, last + 1, 57, box);
  con.say(6, 22, "            Cetak SJ GABUNGAN      ", box);
  con.say(8, 22, "  Kode Form : .....", box);
  con.say(9, 22, "      Nomor :", box);
  if (perPage) con.say(10, 22, "  Baris/Hal :", box);
  const std::string colour(con.pick("W+/b,Gr+/r", "W/n,W+/n"));
  // The line count is kept as a double for the "99" picture and converted back to int after each
  // READ.
  double lines = perPage ? *perPage : 0;
  std::vector<ui::GetField> f = {
      {8, 36, &group.form, "@!", colour, [&] {
         group.form = base::pad(base::upper(trim(group.form)), 5);
         return true;
       }, {}, 5},
      {9, 36, &group.number, "@!", colour, [&] {
         groupField(group);
         return true;
       }, {}, 10}};
  if (perPage) f.push_back({10, 36, &lines, "99", colour, [&] { return reports::perPageAccepted(lines); }, {}, 0});
  for (;;) {
    if (ui::READ(f) == console::key::ESC) return false;
    if (perPage) *perPage = int(lines);
    // The box is shown again until a group number that exists is entered, or Esc is pressed.
    if (group.found) return true;
    ui::PESAN("Nomor gabungan " + trim(group.number) + " tidak ada");
  }
}

void runGroupPrint(bool bySj) {
  const std::optional<char> branch = combinedBranch();
  if (!branch || !openCombinedTables(*branch)) return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  CombinedGroup group;
  group.form = std::string(5, ' ');
  group.number = std::string(10, ' ');
  int perPage = 50;
  // Each accepted group is printed to the viewer and the screen restored, so several groups can be
  // printed in one run until Esc.
  while (askGroup(group, bySj ? &perPage : nullptr)) {
    int turn = 0;
    auto tick = [&] { ui::TEST(turn, 24, 0); };
    const reports::ViewerLayout layout{bySj ? kBySjWidth : kRecapWidth, " CETAK FORM ", 10, 0, 1, true};
    reports::toViewer(layout, [&](reports::PageSink& sink) {
      if (bySj) groupBySj(group, perPage, sink, tick);
      else groupRecap(group, sink, tick);
    });
    con.restore(screen);
  }
  con.restore(screen);
  entry::closeTables();
}

}  // namespace

void SJGABUNG() {
  const std::optional<char> branch = combinedBranch();
  if (!branch || !openCombinedTables(*branch)) return;
  GroupEntry e;
  entry::DocumentScreen screen;
  const std::string box = "W+/n", colour = "W+/n,Gr+/R";
  screen.frame = [&] {
    auto& con = console::screen();
    con.clearScreen();
    con.say(1, 0, " Daftar Barang Gabungan SJ", box);
    con.say(3, 0, " Form : .....   NOMOR : ..........       TANGGAL :", box);
    const std::string dots(20, '.');
    // Sixty slots are laid out in three columns of twenty. Slot i sits on row 4 + i % 20; for
    // example, slot index 45 (label 46) is on row 9 at column 59.
    for (int r = 0; r < 20; ++r) {
      char line[96];
      std::snprintf(line, sizeof line, "%3d : %s  %2d : %s %2d : %s", r + 1, dots.c_str(), r + 21, dots.c_str(), r + 41,
                    dots.c_str());
      con.say(4 + r, 0, line, box);
    }
  };
  screen.fresh = [&] {
    // keep skips the reset once, so a refused save or missing field shows the form again as typed.
    if (e.keep) {
      e.keep = false;
      return;
    }
    e = GroupEntry{};
    e.group.form = std::string(5, ' ');
    e.group.number = std::string(10, ' ');
    e.group.date = base::today();
  };
  screen.fields = [&] {
    std::vector<ui::GetField> f = {
        {3, 8, &e.group.form, "@!", colour, [&] { return formField(e.group.form); }, {}, 5},
        {3, 24, &e.group.number, "@!", colour, [&] {
           groupField(e.group);
           if (!e.group.found) e.group.date = base::today();
           showSlots(e);
           return true;
         }, {}, 10},
        {3, 51, &e.group.date, "", colour, [&] {
           if (!e.group.date.empty()) return true;
           ui::PESAN("Tanggal harus diisi");
           return false;
         }, {}, 0}};
    for (size_t i = 0; i < e.slots.size(); ++i) {
      const int row = 4 + int(i % 20), col = i < 20 ? 6 : i < 40 ? 33 : 59;
      // i is captured by value so each validator checks its own slot.
      f.push_back({row, col, &e.slots[i], "@!", colour, [&e, i] { return slotField(e, i); }, {}, 20});
    }
    return f;
  };
  screen.formDone = [&](bool esc) {
    // Esc with the form or number blank ends the screen without saving. Esc with both filled still
    // goes on to the save question.
    if (esc && (trim(e.group.number).empty() || trim(e.group.form).empty())) return true;
    if (trim(e.group.form).empty() || trim(e.group.number).empty()) {
      ui::PESAN("Form dan nomor gabungan harus diisi");
      e.keep = true;
      return false;
    }
    return saveEntry(e);
  };
  entry::runDocumentScreen(screen);
}

// Prints the recapitulation per item and warehouse; CTKBYSJ prints the list by delivery note with
// lines-per-page asked.
void CTKGABUNG() { runGroupPrint(false); }
void CTKBYSJ() { runGroupPrint(true); }

}  // namespace bjadi::dispatch
