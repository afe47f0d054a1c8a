/*
 * Collects each item's net production per month from branch P's ledger for the production
 * evaluation. evaluationRows walks "Kartu" in code order from the start of the range. It keeps
 * rows of the counted forms dated from evaluationStart to the request date, and adds MASUK minus
 * KELUAR into this year's or last year's month. Because the order is by code, consecutive rows of
 * one item add up in one EvaluationRow. openEvaluationTables must succeed before the walk.
 */
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/production_evaluation.h"
#include "store/access.h"
#include "store/stock/stock_kinds.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

bool counted(const std::string& form, bool lastYear) {
  // Production forms match by prefix. RETBL matches exactly and counts only when comparing with
  // last year.
  for (const char* p : {"PROD", "MTSAB", "BPB"})
    if (form.rfind(p, 0) == 0) return true;
  return lastYear && form == "RETBL";
}

}  // namespace

Date sameDayIn(int year, const Date& day) {
  // A day the year lacks, such as 29 February in a common year, becomes the 28th of that month.
  return Date{year, day.month, Date::valid(year, day.month, day.day) ? day.day : 28};
}

// The comparison starts a year earlier, so both years are read in the same pass.
Date evaluationStart(const EvaluationRequest& r) { return Date{r.date.year - (r.lastYear ? 1 : 0), 1, 1}; }

bool openEvaluationTables() {
  return entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE") && entry::openCatalogued("GOLONG", "GOLONG", "URUTAN+KODE") &&
         entry::openCatalogued("STOCKKP", "Kartu", "KODE+GUDANG+DTOS(TANGGAL)");
}

std::vector<EvaluationRow> evaluationRows(const EvaluationRequest& r) {
  dbf::Session& s = store::db();
  store::KeepCurrentArea keep(s);
  dbf::Area& kartu = s.select("Kartu");
  dbf::Area& master = s.select("MASTBRJ");
  store::UseOrder byCode(kartu, "KODE+GUDANG+DTOS(TANGGAL)");
  store::UseOrder items(master, "KODE");
  const std::string from = base::trim(r.fromCode), to = base::trim(r.toCode);
  const Date start = evaluationStart(r), lastYearEnd = sameDayIn(r.date.year - 1, r.date);
  const store::ExcludedKinds none;
  std::vector<EvaluationRow> rows;
  // Either way the walk starts from wherever the order stands. A blank start reads from the first
  // record.
  const bool positioned = from.empty() ? (kartu.goTop(), true) : (kartu.seek(from, true), true);
  for (bool ok = positioned; ok && !kartu.eof(); kartu.skip()) {
    const std::string code = base::trim(kartu.str("KODE"));
    // Codes are cut to the end code's length before comparing. With the end "AB", the walk keeps
    // "AB9" and stops at "AC1".
    if (!to.empty() && code.compare(0, to.size(), to) > 0) break;
    const Date d = kartu.date("TANGGAL");
    // No stock kinds are excluded here, so countsAsStock decides only on its own rules.
    if (d < start || r.date < d || !counted(base::trim(kartu.str("FORM")), r.lastYear) ||
        !store::countsAsStock(kartu, none))
      continue;
    const bool thisYear = d.year == r.date.year;
    if (!thisYear && lastYearEnd < d) continue;  // last year only up to the same day
    // A new row starts whenever the code changes, which relies on the code order above. The master
    // is sought with the untrimmed ledger key.
    if (rows.empty() || rows.back().item.kode != code) {
      EvaluationRow row;
      row.item.kode = code;
      if (store::seekLive(master, kartu.str("KODE"))) {
        row.item.nama = base::trim(master.str("NAMA"));
        row.item.golongan = base::trim(master.str("GOLONGAN"));
        row.item.dos = master.num("DOS");
        row.item.harga4 = master.num("HARGA4");
      }
      rows.push_back(row);
    }
    (thisYear ? rows.back().pieces : rows.back().lastYearPieces)[size_t(d.month - 1)] +=
        kartu.num("MASUK") - kartu.num("KELUAR");
  }
  return rows;
}

}  // namespace bjadi::production
