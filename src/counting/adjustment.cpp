#include "counting/adjustment.h"

#include <vector>

#include "base/dates.h"
#include "counting/book_stock.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "entry/numbering.h"
#include "base/value.h"

namespace bjadi::counting {
namespace {

using store::detail::padToField;
using store::detail::UseOrder;

void waitForFileLock(dbf::Area& area) {
  while (!area.lockFile()) {
  }
}

struct Run {
  const AdjustmentRequest& request;
  store::ExcludedKinds excluded;
  NoteRules notes;
  std::string kdcb, number;
  AdjustmentResult result;

  // Appends the adjustment row and applies it to the balance and item total.
  void writeRow(const std::string& kode, const std::string& gudang, double difference) {
    dbf::Area& kartu = store::db().select("Kartu");
    store::APP_REC();
    store::writeFields(kartu, {{"FORM", std::string(ADJUSTMENT_FORM)},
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
    ++result.rows;
  }

  // One item and warehouse, under the ledger's file lock.
  void adjust(const std::string& kode, const std::string& gudang, bool hasBalance) {
    dbf::Area& kartu = store::db().select("Kartu");
    waitForFileLock(kartu);
    double difference = 0;
    try {
      const double counted = CJUMLAH2(kode, gudang);
      const double book = hasBalance ? bookQuantity(kode, gudang, request.date, excluded, notes).upTo : 0;
      difference = counted - book;
      if (difference != 0) writeRow(kode, gudang, difference);
    } catch (...) {
      store::db().select("Kartu").unlock();
      throw;
    }
    store::db().select("Kartu").unlock();
    if (difference != 0) store::UPDATESTOCK(gudang, kode, 0, difference);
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
      any = true;
      const std::string gudang = stock.str("GUDANG");
      if (gudang.compare(0, filter.size(), filter) == 0) out.push_back(gudang);
    }
    return out;
  }

  void writeHeader() {
    dbf::Area& heads = store::db().select("Invoice");
    UseOrder order(heads, "INVOICE");
    waitForFileLock(heads);
    if (!heads.seek(padToField(heads, "INVOICE", number))) {
      store::APP_REC();
      store::writeFields(heads, {{"INVOICE", number},
                                 {"FORM", std::string(ADJUSTMENT_FORM)},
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
    heads.unlock();
  }

  void recordDate() {
    dbf::Area& setup = store::db().select("SETUP");
    UseOrder order(setup, "SETUP");
    const std::string key = padToField(setup, "SETUP", "ADJUSTMENT");
    if (!setup.seek(key)) {
      waitForFileLock(setup);
      if (!setup.seek(key)) {
        store::APP_REC();
        setup.replace("SETUP", "ADJUSTMENT");
      }
      setup.unlock();
      setup.seek(key);
    }
    store::db().select("SETUP");
    store::LOCK_REC();
    setup.replace("KET", common::DTOC(request.date));
    setup.unlock();
  }
};

}  // namespace

std::string adjustmentNumber(const Date& date) { return std::string(ADJUSTMENT_FORM) + date.dtos(); }

AdjustmentResult runAdjustment(const AdjustmentRequest& request,
                               const std::function<void(const std::string&)>& progress) {
  dbf::Session& db = store::db();
  store::detail::KeepCurrentArea keep(db);
  const std::string branch = request.branch == ' ' ? "" : std::string(1, request.branch);
  Run run{request, excludedKinds(), varianceNotes(request.branch),
          ui::entry::branchPrefix(db.select("SETUP"), branch), adjustmentNumber(request.date), {}};

  dbf::Area& master = db.select("MASTBRJ");
  UseOrder order(master, "KODE");
  const std::string filter = ui::trim(request.kode);
  std::vector<std::string> items;
  for (bool ok = filter.empty() ? (master.goTop(), !master.eof()) : master.seek(filter);
       ok && !master.eof() && master.str("KODE").compare(0, filter.size(), filter) == 0; master.skip())
    items.push_back(master.str("KODE"));

  for (const std::string& kode : items) {
    if (progress) progress(kode);
    bool anyBalance = false;
    const std::vector<std::string> warehouses = run.balancesOf(kode, anyBalance);
    if (!anyBalance) {
      run.adjust(kode, std::string(4, ' '), false);
      continue;
    }
    for (const std::string& gudang : warehouses) {
      if (progress) progress(kode + " " + gudang);
      run.adjust(kode, gudang, true);
    }
  }
  if (run.result.rows > 0) run.writeHeader();
  run.recordDate();
  return run.result;
}

}  // namespace bjadi::counting
