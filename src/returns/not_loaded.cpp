/*
 * Loads, checks, saves and prints the register of goods not loaded, which EXPED7 keeps as one
 * record per line under a ten-character NOMOR. loadRegister turns the records into grid lines,
 * adds a trailing blank line, and gives DocumentNumber a text snapshot of the records.
 * saveRegister passes DocumentNumber the number rules, a check callback built on registerRefusal
 * and a write callback. The write callback reuses the register's existing records in order,
 * deletes the surplus, appends the rest and raises the SETUP counter. registerForm prints the
 * filled lines as one page. The functions work through the session's current area, so most of them
 * re-select their area before each step.
 */
#include "returns/not_loaded.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "base/dates.h"
#include "returns/list_output.h"
#include "store/access.h"
#include "returns/return_tables.h"
#include "store/stock/journalled_save.h"
#include "store/stock/work_area.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "entry/stock_rules.h"
#include "base/value.h"

namespace bjadi::returns {

using namespace entry;
using store::lockFresh;
using store::padToField;
using store::seekLive;

// Elements follow RegisterCol order: position, SJ (20), code (10), name (20), box, quantity, form
// (5), dos and relation (9). Text elements start as blanks of their width.
Line registerBlankLine(int n) {
  return Line{double(n), std::string(20, ' '), std::string(10, ' '), std::string(20, ' '), 0.0, 0.0,
              std::string(5, ' '), 0.0, std::string(9, ' ')};
}

// Only one to ten digits are right-aligned, so "42" becomes eight spaces followed by "42".
// Anything else, including blank text or more than ten digits, is padded to ten as it was typed.
std::string registerNumberText(std::string_view typed) {
  const std::string t = base::trim(typed);
  if (!t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); }))
    return std::string(10 - t.size(), ' ') + t;
  return base::pad(typed, 10);
}

namespace {

// Every live record of the register, as text.
std::string registerSnapshot(const std::string& number) {
  dbf::Area& exped = store::db().select("EXPED7");
  const std::string key = padToField(exped, "NOMOR", number);
  std::string text;
  // The walk stops at the first record with a different key. The snapshot joins every record's
  // text, so a change to any field of any line changes it.
  for (bool ok = seekLive(exped, key); ok && !exped.eof() && exped.currentKey() == key; exped.skip(1))
    text += recordText(exped);
  return text;
}

}  // namespace

Register loadRegister(const std::string& number, const Date& today) {
  Register reg;
  reg.number = registerNumberText(number);
  reg.date = today;
  reg.relasi = std::string(9, ' ');
  dbf::Area& exped = store::db().select("EXPED7");
  const std::string key = padToField(exped, "NOMOR", reg.number);
  // A blank number, or one with no live record, gives a new register. The number is blanked and
  // numbering starts fresh, while today's date and a blank relation are kept.
  if (base::trim(reg.number).empty() || !seekLive(exped, key)) {
    reg.number = std::string(10, ' ');
    reg.numbering.startNew("");
  } else {
    // The header's date and relation come from the first record found. The RELASI of later records
    // is kept only on their own lines.
    reg.relasi = exped.str("RELASI");
    reg.date = exped.date("TANGGAL");
    for (; !exped.eof() && exped.currentKey() == key; exped.skip(1)) {
      Line l = registerBlankLine(int(reg.lines.size()) + 1);
      const ItemFacts item = itemFacts(exped.str("KODE"));
      setAt(l, RSJ, base::pad(exped.str("INVOICE"), 20));
      setAt(l, RKODE, base::pad(exped.str("KODE"), 10));
      setAt(l, RNAMA, item.name);
      // Boxes are derived from QUANTITY and the item's dos by wholeDiv; the stored CARTON is not
      // read.
      setAt(l, RBOX, wholeDiv(exped.num("QUANTITY"), item.dos));
      setAt(l, RQTY, exped.num("QUANTITY"));
      setAt(l, RFORM, base::pad(exped.str("FORM"), 5));
      setAt(l, RDOS, item.dos);
      setAt(l, RRELASI, base::pad(exped.str("RELASI"), 9));
      reg.lines.push_back(std::move(l));
      // EXPED7 is re-selected so that the skip in the loop header moves the register area,
      // whatever area the item lookup left current.
      store::db().select("EXPED7");
    }
    // The snapshot taken at load lets the numbering detect, at save time, a register changed
    // elsewhere.
    reg.numbering.opened(reg.number, registerSnapshot(reg.number));
  }
  // The blank line is appended in both branches, so the grid always has an empty line to type
  // into.
  reg.lines.push_back(registerBlankLine(int(reg.lines.size()) + 1));
  return reg;
}

namespace {

NumberRules registerNumbering() {
  NumberRules r;
  r.onFile = [](const std::string& number) {
    dbf::Area& exped = store::db().select("EXPED7");
    // A number counts as taken when any live EXPED7 record carries it.
    return seekLive(exped, padToField(exped, "NOMOR", number));
  };
  r.snapshot = registerSnapshot;
  r.missing = "nomerator belum disetup";
  // The next number is the counter in KET plus one, formatted like a typed number. A missing
  // counter row gives nullopt, which the numbering reports with the missing text.
  r.fromCounter = []() -> std::optional<std::string> {
    dbf::Area& setup = store::db().select("SETUP");
    if (!seekLive(setup, padToField(setup, "SETUP", kRegisterCounter))) return std::nullopt;
    // The row is locked only while KET is read; the counter is written later, by raiseCounter,
    // inside the save.
    lockFresh(setup);
    const long counter = base::countOf(setup.str("KET"));
    setup.unlock();
    return registerNumberText(std::to_string(counter + 1));
  };
  return r;
}

// The counter raised to the number used, through the journal whose lock
// the caller holds (a write cut short is finished, its key included).
void raiseCounter(store::SaveJournal& journal, const std::string& number) {
  dbf::Area& setup = store::db().select("SETUP");
  if (!seekLive(setup, padToField(setup, "SETUP", kRegisterCounter))) return;
  lockFresh(setup);
  // The counter only moves up. A number at or below it, such as a reopened register's own number,
  // leaves KET unchanged.
  const bool below = base::countOf(setup.str("KET")) < base::countOf(number);
  setup.unlock();
  if (below) store::saveRecordsJournalled(journal, 'T', setup, {store::writeStep('T', setup.recno(), {{"KET", number}})});
}

// The fields of a register line as stored (NOMOR first: it tells an
// appended record apart).
store::FieldList lineFields(const Register& reg, const Line& l) {
  return {{"NOMOR", reg.number},
          {"TANGGAL", reg.date},
          {"INVOICE", textAt(l, RSJ)},
          {"RELASI", textAt(l, RRELASI)},
          {"KODE", textAt(l, RKODE)},
          {"CARTON", numAt(l, RBOX)},
          {"QUANTITY", numAt(l, RQTY)},
          {"FORM", textAt(l, RFORM)}};
}

// The register's role in the save journal (as in a return's plan).
constexpr char kRegisterRole = 'E';

// The lines under reg.number: the register's records reused in order,
// surplus ones deleted, further lines appended; one save through the
// journal whose lock the caller holds.
void writeRegister(store::SaveJournal& journal, const Register& reg) {
  dbf::Session& db = store::db();
  dbf::Area& exped = db.select("EXPED7");
  const std::string key = padToField(exped, "NOMOR", reg.number);
  std::vector<uint32_t> records;
  for (bool ok = seekLive(exped, key); ok && !exped.eof() && exped.currentKey() == key; exped.skip(1))
    records.push_back(exped.recno());
  std::vector<store::SaveStep> steps;
  for (size_t i = 0; i < records.size(); ++i) {
    // A record whose line is missing or has a blank SJ is written with no fields and the '*' mark,
    // which deletes it. For example, with five records and three filled lines plus the trailing
    // blank, records 0 to 2 are rewritten and records 3 and 4 are deleted.
    if (i < reg.lines.size() && !blankAt(reg.lines[i], RSJ))
      steps.push_back(store::writeStep(kRegisterRole, records[i], lineFields(reg, reg.lines[i])));
    else
      steps.push_back(store::writeStep(kRegisterRole, records[i], {}, '*'));
  }
  // Lines beyond the existing records are appended; blank ones, including the trailing line, are
  // skipped.
  for (size_t i = records.size(); i < reg.lines.size(); ++i)
    if (!blankAt(reg.lines[i], RSJ))
      steps.push_back(store::appendStep(kRegisterRole, 1, lineFields(reg, reg.lines[i])));
  // All rewrites, deletions and appends go into a single journalled save under the register role.
  store::saveRecordsJournalled(journal, kRegisterRole, exped, std::move(steps));
}

}  // namespace

// Pieces of the item the delivery note shipped (its live rows in "Kartu").
double shippedOn(const std::string& form, const std::string& invoice, const std::string& kode) {
  dbf::Area& kartu = store::db().select("Kartu");
  store::UseOrder order(kartu, "FORM+INVOICE+KODE");
  double sent = 0;
  eachWithKey(kartu,
              padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", invoice) + padToField(kartu, "KODE", kode),
              [&](dbf::Area& row) {
                // Every ledger row under FORM+INVOICE+KODE is summed except rows marked BATAL. A
                // note that ships the item on two rows therefore counts both rows.
                if (!row.logical("BATAL")) sent += row.num("KELUAR");
              });
  return sent;
}

std::string registerRefusal(const Register& reg) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& exped = db.select("EXPED7");
  // Quantities are formatted with thousands separators and trimmed for the messages.
  auto text = [](double n) { return base::trim(base::TRANSFORM(n, "9,999,999")); };
  // What the branch returns counted stays on its record: the line now in
  // that place must be the same delivery note and item, and hold at least that.
  if (!base::trim(reg.number).empty()) {
    store::UseOrder byNumber(exped, "NOMOR");
    const std::string key = padToField(exped, "NOMOR", reg.number);
    size_t i = 0;
    // Stored records are paired with lines by position i. A record without REALISASI is skipped,
    // but the loop's increment still runs, so it still takes its position.
    for (bool ok = seekLive(exped, key); ok && !exped.eof() && exped.currentKey() == key; exped.skip(1), ++i) {
      if (exped.deleted() || exped.num("REALISASI") == 0) continue;
      const bool same = i < reg.lines.size() && sameCode(textAt(reg.lines[i], RSJ), exped.str("INVOICE")) &&
                        sameCode(textAt(reg.lines[i], RKODE), exped.str("KODE"));
      // For example, a record with REALISASI 30 refuses a line in its place that holds 25, and it
      // refuses any line there for a different note or item.
      if (!same || numAt(reg.lines[i], RQTY) < exped.num("REALISASI"))
        return "SJ " + base::trim(exped.str("INVOICE")) + " kode " + base::trim(exped.str("KODE")) +
               " sudah kembali " + text(exped.num("REALISASI")) + ", jumlahnya tidak boleh kurang";
    }
  }
  // All registers of a delivery note and item together hold at most what it shipped.
  std::map<std::pair<std::string, std::string>, double> mine;
  // Quantities are summed per trimmed note and item across all lines, so the same note and item on
  // two lines is checked as one total.
  for (const Line& l : reg.lines)
    if (!blankAt(l, RSJ)) mine[{base::trim(textAt(l, RSJ)), base::trim(textAt(l, RKODE))}] += numAt(l, RQTY);
  store::UseOrder byNote(exped, "INVOICE+KODE");
  for (const auto& [note, qty] : mine) {
    // The last matching line is kept; only its FORM is used, to look up the shipped quantity.
    const Line* line = nullptr;
    for (const Line& l : reg.lines)
      if (!blankAt(l, RSJ) && base::trim(textAt(l, RSJ)) == note.first && base::trim(textAt(l, RKODE)) == note.second)
        line = &l;
    double others = 0;
    eachWithKey(exped, padToField(exped, "INVOICE", note.first) + padToField(exped, "KODE", note.second),
                [&](dbf::Area& r) {
                  // Records under any other number count as other registers. For a new register
                  // with a blank number, every record counts.
                  if (base::trim(r.str("NOMOR")) != base::trim(reg.number) || base::trim(reg.number).empty())
                    others += r.num("QUANTITY");
                });
    const double sent = shippedOn(textAt(*line, RFORM), note.first, note.second);
    // For example, with 100 shipped, 40 held by another register and 70 on these lines, the total
    // of 110 exceeds 100. The message names the 100 shipped and the 40 held elsewhere.
    if (others + qty > sent)
      return "Jumlah melebihi kiriman SJ " + note.first + " kode " + note.second + " : " + text(sent) +
             (others > 0 ? " (register lain " + text(others) + ")" : std::string());
  }
  return {};
}

std::optional<std::string> saveRegister(Register& reg, std::string* refusal) {
  dbf::Session& db = store::db();
  // The caller's current area is restored when the save returns.
  store::KeepCurrentArea keep(db);
  // A number typed over the one loaded starts a new register.
  if (base::trim(reg.numbering.number()) != base::trim(reg.number)) reg.numbering.startNew(reg.number);
  // The journal lives in the directory of MASTBRJ's file. Both callbacks receive the settled
  // number and work on a copy of reg that carries it, so the check and the write see the same
  // number.
  return reg.numbering.saveDirect(db.select("MASTBRJ").path().parent_path(), registerNumbering(),
                                  [&](const std::string& number, store::SaveJournal& journal) {
                                    Register settled = reg;
                                    settled.number = number;
                                    writeRegister(journal, settled);
                                    // The counter is raised after the lines are written, in the
                                    // same journal.
                                    raiseCounter(journal, number);
                                  },
                                  [&](const std::string& number) {
                                    Register settled = reg;
                                    settled.number = number;
                                    std::string why = registerRefusal(settled);
                                    // The reason is copied to `refusal` even when it is empty, so
                                    // a caller's earlier text is overwritten.
                                    if (refusal) *refusal = why;
                                    return why;
                                  });
}

void registerForm(reports::PageSink& sink, const Register& reg) {
  const std::string rule(71, '-');
  sink.beginPage(1);
  // Each output line pairs its text with a flag string for the sink; lines with empty text are
  // spacers.
  auto put = [&](const std::string& lap, const char* detek) { sink.write({lap, detek}); };
  put("", "");
  put("DAFTAR BARANG TIDAK TERMUAT EXPEDISI", "N");
  put(std::string(49, ' ') + "NOMOR   : " + reg.number, "BHN");
  put(std::string(49, ' ') + "TANGGAL : " + base::DTOC(reg.date), "N");
  put(std::string(49, ' ') + "RELASI  : " + reg.relasi, "N");
  put(rule, "N");
  put("NO  SURAT JALAN          KODE       NAMA                  BOX       QTY", "N");
  put(rule, "H");
  double boxes = 0, qty = 0;
  for (const Line& l : reg.lines) {
    // Blank lines, such as the trailing one, are neither printed nor counted in the totals.
    if (blankAt(l, RSJ)) continue;
    // The column widths match the heading: 3 for NO, 20 for SJ, 10 for the code and 20 for the
    // name, followed by the box and quantity pictures.
    put(base::TRANSFORM(numAt(l, RNO), "999") + " " + fit(textAt(l, RSJ), 20) + " " + fit(textAt(l, RKODE), 10) + " " +
            fit(textAt(l, RNAMA), 20) + base::TRANSFORM(numAt(l, RBOX), " 9999") +
            base::TRANSFORM(numAt(l, RQTY), " 9,999,999"),
        "N");
    boxes += numAt(l, RBOX);
    qty += numAt(l, RQTY);
  }
  put(rule, "N");
  put(std::string(50, ' ') + "Jumlah" + base::TRANSFORM(boxes, " 9999") + base::TRANSFORM(qty, " 9,999,999"), "N");
  put("", "");
  put("      Mengetahui          Yang Menyerahkan          Yang Menerima      ", "N");
  for (int i = 0; i < 3; ++i) put("", "");
  put(" (................)     (..................)     (..................)  ", "N");
  sink.endPage();
}

}  // namespace bjadi::returns
