/*
 * Builds a return form from the REALHIS listing of an archive form and saves it back into the REAL
 * records the listing points to. readArchiveForm finds each listed line in the current REAL table
 * or, failing that, in the closed month's archive opened as RealLama, recording which record and
 * which unit factors it used in a sources entry parallel to lines. saveArchiveReturn saves the
 * movement and, in the same save plan, writes each line's received quantity, split back into
 * units, onto that recorded REAL record. The form must be read before it is saved, and RealLama
 * must still be open when a line came from it.
 */
#include "production/archive_return_rules.h"

#include <cmath>

#include "base/value.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "production/archive.h"
#include "production/line_position.h"
#include "store/access.h"
#include "store/stock/save_plan.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

const std::vector<std::string> kClosedTables = {"REAL", "JOB"};
const std::vector<std::vector<std::string>> kClosedIndexes = {{"real", "Realjob1"}, {"Job"}};
const std::vector<std::string> kClosedAliases = {"RealLama", "JobLama"};

// A zero factor counts as 1, so an unset conversion leaves quantities unchanged.
double factor(double f) { return f == 0 ? 1 : f; }

// The REAL record of the line in `area`, made current; false when absent.
bool seekReal(dbf::Area& area, const ArchiveKind& kind, const std::string& number, int position) {
  // The key is FORM and NO_FORM padded to their fields, followed by the line position's text.
  store::UseOrder order(area, "FORM+NO_FORM+NO_URUT");
  return store::seekLive(area, store::padToField(area, "FORM", kind.code) +
                                   store::padToField(area, "NO_FORM", base::trim(number)) + linePosition(position));
}

}  // namespace

// With 2 boxes, 3 packs, 4 pieces, 12 per box and 10 per pack: (2*12+3)*10+4 = 274 pieces.
double piecesOf(double units1, double units2, double units3, double perUnit1, double perUnit2) {
  return (units1 * factor(perUnit1) + units2) * factor(perUnit2) + units3;
}

// Inverse of piecesOf: 274 pieces with 12 and 10 give 4 pieces, 27 packs in total, then 3 packs
// and 2 boxes.
Units unitsOf(double pieces, double perUnit1, double perUnit2) {
  const double k12 = factor(perUnit1), k23 = factor(perUnit2);
  Units u;
  u.units3 = std::fmod(pieces, k23);
  const double t = std::floor(pieces / k23);
  u.units2 = std::fmod(t, k12);
  u.units1 = std::floor(t / k12);
  return u;
}

// Stops at the first table that fails to open; tables opened before it are left open.
bool openArchiveTables() {
  return entry::openCatalogued("REALHIS", "RealHis", "FORM+NO_FORM") &&
         entry::openCatalogued("REAL", "Real", "FORM+NO_FORM+NO_URUT") &&
         entry::openCatalogued("JOB", "Job", "NO_JOB") && entry::openCatalogued("JOS", "Jos", "NO_JOS") &&
         entry::openCatalogued("STOBRJ", "StoBrj", "KODE+NO_JOB");
}

void closeClosedMonth() { TUTUPSEJARAH(kClosedTables, kClosedIndexes, kClosedAliases); }

ArchiveForm readArchiveForm(const ArchiveKind& kind, const std::string& number) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  ArchiveForm form;
  struct Listed {
    int position;
    std::string item, job;
    Date jobDate, formDate;
  };
  std::vector<Listed> listed;
  {
    dbf::Area& his = db.select("RealHis");
    store::UseOrder order(his, "FORM+NO_FORM");
    const std::string key =
        store::padToField(his, "FORM", kind.code) + store::padToField(his, "NO_FORM", base::trim(number));
    // Walks every REALHIS record whose key equals the form's key, in FORM+NO_FORM order.
    for (bool ok = his.seek(key); ok && !his.eof() && his.currentKey() == key; his.skip())
      listed.push_back({std::atoi(his.str("NO_URUT").c_str()), his.str("KODE"), his.str("NO_JOB"),
                        his.date("TGL_JOB"), his.date("TGL_FORM")});
  }
  form.listed = !listed.empty();
  // An archive left open by an earlier form is closed, so the directory is chosen anew for this
  // form.
  closeClosedMonth();
  bool closedOpen = false;
  for (const Listed& l : listed) {
    ArchiveSource src;
    dbf::Area* real = &db.select("Real");
    if (!seekReal(*real, kind, number, l.position)) {
      // The archive is tried once per call, from the first line missing in Real, by its form date
      // or else its job date; if it cannot be opened, every later missing line is skipped too.
      if (!closedOpen) {
        form.closedDirectory = closedArchiveDirectory(l.formDate.empty() ? l.jobDate : l.formDate);
        closedOpen = BUKASEJARAH(form.closedDirectory, kClosedTables, kClosedIndexes, kClosedAliases);
      }
      real = closedOpen ? &db.select("RealLama") : nullptr;
      // A line found in neither table is dropped, so lines and sources stay the same length but
      // may be fewer than the listing.
      if (!real || !seekReal(*real, kind, number, l.position)) continue;
      src.closedMonth = true;
    }
    // The record number is what saveArchiveReturn writes to later.
    src.record = real->recno();
    NoteLine line;
    line.position = l.position;
    line.job = base::pad(l.job, 10);
    line.noteDate = l.jobDate;
    line.produced = base::pad(real->str("KODE").substr(0, 10), 10);
    line.boxes = real->num("JUMLAH1");
    line.packs = real->num("JUMLAH2");
    line.pieces = real->num("JUMLAH3");
    line.remark = base::pad(real->str("BAGIAN").substr(0, 20), 20);
    dbf::Area& factors = db.select("StoBrj");
    {
      store::UseOrder order(factors, "KODE+NO_JOB");
      // When no StoBrj record matches, src keeps its initial factors.
      if (store::seekLive(factors, store::padToField(factors, "KODE", base::trim(line.produced)) + "9999999999")) {
        src.perUnit1 = factor(factors.num("KONV1_2"));
        src.perUnit2 = factor(factors.num("KONV2_3"));
      }
    }
    line.total = piecesOf(line.boxes, line.packs, line.pieces, src.perUnit1, src.perUnit2);
    line.received = line.produced;
    // The quantity starts as the full realised total in pieces.
    line.quantity = line.total;
    line.price = entry::itemFacts(base::trim(line.produced)).harga;
    form.lines.push_back(std::move(line));
    form.sources.push_back(src);
  }
  matchBooked(kArchiveReturnForm, number, form.lines, true);
  return form;
}

void openArchiveReturn(const std::string& number, entry::DocumentNumber& docNumber) {
  const std::string shown = base::trim(number);
  docNumber.opened(shown, entry::movementSnapshot({kArchiveReturnForm}, shown));
}

std::optional<std::string> saveArchiveReturn(const std::string& number, const Date& date, const ArchiveForm& form,
                                             const std::string& operatorNik, entry::DocumentNumber& docNumber,
                                             store::MovementSaveHooks hooks) {
  dbf::Session& db = store::db();
  const std::string kdcb = entry::branchPrefix(db.select("SETUP"), "P");
  store::MovementDocument doc =
      realisationDocument({kArchiveReturnForm, "Retur PMBBJ", "P-"}, number, date, form.lines, kdcb, operatorNik);
  dbf::Area& real = db.select("Real");
  dbf::Area* closed = db.find("RealLama");
  // The letters 'R' and 'Q' name Real and RealLama in the save plan; RealLama is added only when
  // it is open.
  hooks.others.push_back({'R', &real});
  if (closed) hooks.others.push_back({'Q', closed});
  // Every REAL record gets what this realisation received, in the same save.
  hooks.alsoPlan = [&, also = hooks.alsoPlan](store::SavePlan& plan) -> std::string {
    if (also)
      if (std::string why = also(plan); !why.empty()) return why;
    store::addTable(plan, 'R', real);
    if (closed) store::addTable(plan, 'Q', *closed);
    for (size_t i = 0; i < form.lines.size(); ++i) {
      const NoteLine& l = form.lines[i];
      const ArchiveSource& src = form.sources[i];
      // A line read from the closed month cannot be saved once RealLama has been closed; the save
      // fails with this reason.
      if (src.closedMonth && !closed) return "Arsip bulan lalu " + form.closedDirectory.string() + " tidak terbuka";
      // The quantity in pieces is split back into units with the same factors that were used to
      // read it.
      const Units u = unitsOf(l.quantity, src.perUnit1, src.perUnit2);
      plan.steps.push_back(store::writeStep(src.closedMonth ? 'Q' : 'R', src.record,
                                            {{"KDBRG", base::trim(l.received)},
                                             {"REAL", u.units1},
                                             {"REAL1", u.units2},
                                             {"REAL2", u.units3},
                                             {"TGL_REAL", date},
                                             {"HARGA", l.price}}));
    }
    return {};
  };
  docNumber.hook(hooks, entry::movementNumbering({kArchiveReturnForm}));
  return store::saveMovement(std::move(doc), hooks);
}

}  // namespace bjadi::production
