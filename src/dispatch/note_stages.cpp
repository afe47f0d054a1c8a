/*
 * Answers point lookups about one delivery note: its line on a memo stage, its header in Invoice,
 * its box total in Kartu, and whether PIUTANG still holds a nonzero DEBET for it. Each function
 * selects its tables from the shared session under a KeepCurrentArea guard and switches them to
 * the index it seeks on. It then builds a padded key from the trimmed note and scans the run of
 * records whose current key equals it, skipping deleted ones.
 */
#include "dispatch/note_stages.h"

#include "base/value.h"
#include "store/access.h"
#include "store/stock/memo_check.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

// Walks each live line of the stage's lines table that carries this note and looks up its header
// by KDCB+NOMOR. found is overwritten on every match, so the result is the last such line in index
// order; lines without a live header are skipped.
std::optional<StageLine> stageLine(int kind, const std::string& note) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  const auto& stage = store::memoStage(kind);
  dbf::Area& l = db.select(std::string(stage.lines));
  dbf::Area& h = db.select(std::string(stage.header));
  store::UseOrder byNote(l, "INVOICE");
  store::UseOrder byNumber(h, "KDCB+NOMOR");
  // The trimmed note is padded to the INVOICE field's width so that it compares equal to
  // currentKey() in the loop.
  const std::string key = padToField(l, "INVOICE", trim(note));
  std::optional<StageLine> found;
  for (bool ok = seekLive(l, key); ok && !l.eof() && l.currentKey() == key; l.skip(1)) {
    if (l.deleted()) continue;
    // The header key is the untrimmed KDCB and NOMOR joined together, matching the KDCB+NOMOR
    // order set on h.
    if (!seekLive(h, l.str("KDCB") + l.str("NOMOR"))) continue;
    StageLine s;
    s.kdcb = trim(l.str("KDCB"));
    s.number = trim(l.str("NOMOR"));
    s.date = h.date("TANGGAL");
    s.terkirim = l.logical("TERKIRIM");
    s.tgKirim = l.date("TG_KIRIM");
    s.carton = l.num("CARTON");
    s.notes = trim(l.str("NOTES"));
    s.sopir = trim(h.str("SOPIR"));
    s.armada = trim(h.str("ARMADA"));
    found = s;
  }
  return found;
}

std::optional<NoteDocument> noteDocument(const std::string& note) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& inv = db.select("Invoice");
  store::UseOrder order(inv, "INVOICE");
  if (!seekLive(inv, padToField(inv, "INVOICE", trim(note)))) return std::nullopt;
  return NoteDocument{inv.str("FORM"), trim(inv.str("RELASI")), trim(inv.str("SALES")), inv.date("TANGGAL"),
                      inv.num("DISCOUNT"), inv.num("DISCOUNT2")};
}

// The key is the padded form followed by the padded note. With no matching Kartu rows the sum
// stays 0.
double noteBoxes(const std::string& form, const std::string& note) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& k = db.select("Kartu");
  store::UseOrder order(k, "FORM+INVOICE");
  const std::string key = padToField(k, "FORM", form) + padToField(k, "INVOICE", trim(note));
  double boxes = 0;
  for (bool ok = seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1))
    if (!k.deleted()) boxes += k.num("I_BOX");
  return boxes;
}

// Returns at the first live PIUTANG row of the note whose DEBET is not 0. A note with no rows
// counts as not open.
bool receivableOpen(const std::string& note) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& p = db.select("PIUTANG");
  store::UseOrder order(p, "NOTA");
  const std::string key = padToField(p, "NOTA", trim(note));
  for (bool ok = seekLive(p, key); ok && !p.eof() && p.currentKey() == key; p.skip(1))
    if (!p.deleted() && p.num("DEBET") != 0) return true;
  return false;
}

}  // namespace bjadi::dispatch
