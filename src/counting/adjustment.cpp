/*
 * Plans a stock-count adjustment as one journalled save. runAdjustment builds a Run and hands its
 * planAll to saveJournalled. planAll walks the item master and compares each counted quantity with
 * the book quantity per warehouse, adding a 'K' row for every nonzero difference. It then adds the
 * header, the count date in SETUP, the summed balance changes and the tables, counting rows in
 * result along the way.
 */
#include "counting/adjustment.h"

#include <vector>

#include "base/dates.h"
#include "counting/book_stock.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/journalled_save.h"
#include "entry/numbering.h"
#include "base/value.h"

namespace bjadi::counting {
namespace {

using store::detail::padToField;
using store::detail::UseOrder;

// The whole adjustment planned as one journalled save, under the save lock
// (no document is saved meanwhile): its rows, their net change of every
// balance and item total, its header and the recorded count date.
struct Run {
  const AdjustmentRequest& request;
  store::ExcludedKinds excluded;
  NoteRules notes;
  // kdcb is the branch prefix read from SETUP; number is the document number shared by every row
  // and the header.
  std::string kdcb, number;
  AdjustmentResult result;
  store::SavePlan plan;
  // Net difference per trimmed (warehouse, item) pair, turned into balance steps at the end.
  store::BalanceChanges change;

  void append(char role, size_t identifying, store::FieldList fields) {
    plan.steps.push_back(store::appendStep(role, identifying, std::move(fields)));
  }

  void writeRow(const std::string& kode, const std::string& gudang, double difference) {
    append('K', 4,
           {{"FORM", std::string(ADJUSTMENT_FORM)},
            {"INVOICE", number},
            {"KODE", kode},
            {"GUDANG", gudang},
            {"TANGGAL", request.date},
            {"MASUK", difference},
            {"KELUAR", 0.0},
            {"KDCB", kdcb},
            {"OP", std::string("SO")},
            {"KTR", "Stock Opnam " + common::DTOC(request.date)},
            {"AUDIT", common::today()},
            {"CODE_ID", std::string("0")},
            {"OPERATOR", request.operatorNik}});
    change[{ui::rtrim(gudang), ui::rtrim(kode)}] += difference;
    ++result.rows;
  }

  // One item and warehouse: counted - book becomes a row.
  void adjust(const std::string& kode, const std::string& gudang, bool hasBalance) {
    const double counted = CJUMLAH2(kode, gudang);
    // Without a balance record the book quantity is 0, so the whole count becomes the row. With 12
    // counted and 15 in the book, the row has MASUK -3.
    const double book = hasBalance ? bookQuantity(kode, gudang, request.date, excluded, notes).upTo : 0;
    if (counted - book != 0) writeRow(kode, gudang, counted - book);
  }

  // The warehouses of the item's balance records that pass the filter.
  std::vector<std::string> balancesOf(const std::string& kode, bool& any) {
    dbf::Area& stock = store::db().select("Stock");
    UseOrder order(stock, "KODE+GUDANG");
    const std::string key = padToField(stock, "KODE", kode);
    const std::string filter = ui::trim(request.gudang);
    std::vector<std::string> out;
    any = false;
    for (bool ok = stock.seek(key); ok && !stock.eof() && stock.currentKey().compare(0, key.size(), key) == 0;
         stock.skip()) {
      // Any balance record sets this, even one the filter rejects. Such an item then gets no rows,
      // rather than a row at a blank warehouse.
      any = true;
      const std::string gudang = stock.str("GUDANG");
      // The trimmed request warehouse acts as a prefix, and an empty one accepts every warehouse.
      if (gudang.compare(0, filter.size(), filter) == 0) out.push_back(gudang);
    }
    return out;
  }

  void header() {
    dbf::Area& heads = store::db().select("Invoice");
    UseOrder order(heads, "INVOICE");
    // The number depends only on the date, so an existing header for that date is reused rather
    // than appended again.
    if (heads.seek(padToField(heads, "INVOICE", number))) return;
    append('I', 2,
           {{"FORM", std::string(ADJUSTMENT_FORM)},
            {"INVOICE", number},
            {"TANGGAL", request.date},
            {"KTR1", std::string("Stock Opname ")},
            {"KTR2", common::DTOC(request.date)},
            {"OP", std::string("SO")},
            {"KDCB", kdcb},
            {"AUDIT", common::today()},
            {"CODE_ID", std::string("0")},
            {"OPERATOR", request.operatorNik}});
    result.headerWritten = true;
  }

  void recordDate() {
    dbf::Area& setup = store::db().select("SETUP");
    UseOrder order(setup, "SETUP");
    const std::string ket = common::DTOC(request.date);
    // A missing ADJUSTMENT record is appended; an existing one only has its KET rewritten.
    if (!setup.seek(padToField(setup, "SETUP", "ADJUSTMENT"))) {
      append('T', 1, {{"SETUP", std::string("ADJUSTMENT")}, {"KET", ket}});
      return;
    }
    plan.steps.push_back(store::writeStep('T', setup.recno(), {{"KET", ket}}));
  }

  std::vector<std::string> items() {
    dbf::Area& master = store::db().select("MASTBRJ");
    UseOrder order(master, "KODE");
    const std::string filter = ui::trim(request.kode);
    std::vector<std::string> out;
    for (bool ok = filter.empty() ? (master.goTop(), !master.eof()) : master.seek(filter);
         ok && !master.eof() && master.str("KODE").compare(0, filter.size(), filter) == 0; master.skip())
      if (out.empty() || out.back() != master.str("KODE")) out.push_back(master.str("KODE"));
    return out;
  }

  store::SavePlan planAll(store::SaveAreas& areas, const std::function<void(const std::string&)>& progress) {
    plan.document = std::string(ADJUSTMENT_FORM) + " " + number;
    for (const std::string& kode : items()) {
      if (progress) progress(kode);
      bool anyBalance = false;
      const std::vector<std::string> warehouses = balancesOf(kode, anyBalance);
      if (!anyBalance) {
        adjust(kode, std::string(4, ' '), false);
        continue;
      }
      for (const std::string& gudang : warehouses) {
        if (progress) progress(kode + " " + gudang);
        adjust(kode, gudang, true);
      }
    }
    // The header is added only when at least one row was planned; the count date is recorded
    // either way.
    if (result.rows > 0) header();
    recordDate();
    store::addBalanceSteps(plan, change);
    for (char role : {'I', 'K', 'S', 'M', 'T'}) store::addTable(plan, role, areas.byRole(role));
    return std::move(plan);
  }
};

}  // namespace

// The form code plus the date's dtos text, so all adjustments on one date share a number.
std::string adjustmentNumber(const Date& date) { return std::string(ADJUSTMENT_FORM) + date.dtos(); }

AdjustmentResult runAdjustment(const AdjustmentRequest& request,
                               const std::function<void(const std::string&)>& progress) {
  dbf::Session& db = store::db();
  store::detail::KeepCurrentArea keep(db);
  const std::string branch = request.branch == ' ' ? "" : std::string(1, request.branch);
  // The braces follow Run's field order: request, excluded kinds, notes, kdcb and number, then an
  // empty result, plan and change.
  Run run{request, excludedKinds(), varianceNotes(request.branch),
          ui::entry::branchPrefix(db.select("SETUP"), branch), adjustmentNumber(request.date), {}, {}, {}};
  store::SaveAreas areas{db, &db.select("Invoice"), db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"),
                         {{'T', &db.select("SETUP")}}};
  store::saveJournalled(areas, [&]() -> std::optional<store::SavePlan> { return run.planAll(areas, progress); });
  // result holds the counts that planAll made.
  return run.result;
}

}  // namespace bjadi::counting
