#include "store/stock/step_recovery.h"

#include <cmath>

#include "store/stock/area_tools.h"
#include "store/stock/journal_text.h"
#include "store/stock/movement_rows.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {

using detail::blank;
using detail::trimRight;

namespace {

bool near(double a, double b) { return std::fabs(a - b) < 1e-6; }

// Makes every index of the area hold the current record once, under its
// right keys, whatever a writer stopped part way left (`earlier`: what the
// fields held before its write, when known). The caller holds the lock.
void repairKeys(dbf::Area& area, const StoredFields& earlier = {}) { area.repairKeys(area.recno(), earlier); }

// True when the field holds the value as a write of it stores it (text cut
// to the width, numbers rounded to the decimals).
bool sameValue(dbf::Area& area, const std::string& field, const FieldValue& value) {
  struct {
    dbf::Area& area;
    const std::string& field;
    bool operator()(const std::string& s) const { return area.str(field) == detail::padToField(area, field, s); }
    bool operator()(double d) const {
      const int i = area.fieldIndex(field);
      const int decimals = i >= 0 ? area.fields()[size_t(i)].decimals : 0;
      return std::fabs(area.num(field) - d) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
    }
    bool operator()(const Date& d) const { return area.date(field) == d; }
    bool operator()(bool b) const { return area.logical(field) == b; }
  } same{area, field};
  return std::visit(same, value);
}

// A record the append made, or began: the writer fills the fields in the
// plan's order and the file has each at once, so a writer that died part
// way leaves every field either still blank or already as planned.
bool appendedHere(dbf::Area& area, const FieldList& fields) {
  if (area.deleted()) return false;
  for (const auto& [name, value] : fields)
    if (!blank(area.str(name)) && !sameValue(area, name, value)) return false;
  return true;
}

// The first record past `count` that the step's append made (or began).
bool findAppended(dbf::Area& area, dbf::Session& session, uint32_t count,
                  const std::function<bool(dbf::Area&)>& ours) {
  detail::ShowDeleted show(session);
  const uint32_t n = area.recCount();
  for (uint32_t r = count + 1; r <= n; ++r) {
    area.go(r);
    if (ours(area)) return true;
  }
  return false;
}

std::optional<std::string> finishChange(dbf::Area& area, const std::string& field, const std::string& what,
                                        double before, double delta, const std::string& document) {
  detail::lockFresh(area);
  const double now = area.num(field);
  std::optional<std::string> problem;
  if (near(now, before))
    area.replace(field, now + delta);
  else if (!near(now, before + delta))
    problem = document + ": " + what + " berisi " + journalNumber(now) + ", jurnal mencatat " + journalNumber(before) +
              " sebelum ditambah " + journalNumber(delta) + "; tidak diubah, periksa dengan bjadi-admin check";
  area.unlock();
  return problem;
}

}  // namespace

std::optional<std::string> finishStep(const SavePlan& plan, size_t index, const std::string& seen,
                                      SaveAreas& areas) {
  const SaveStep& step = plan.steps.at(index);
  const auto nothing = [](const std::string&) {};
  const auto [kind, value, earlier] = parseSeen(seen);
  switch (step.kind) {
    case SaveStep::Kind::Write: {
      runStep(step, areas, nothing);
      dbf::Area& area = areas.byRole(step.role);
      area.go(step.recno);
      detail::lockFresh(area);
      repairKeys(area, earlier);
      area.unlock();
      return std::nullopt;
    }
    case SaveStep::Kind::Append: {
      dbf::Area& area = areas.byRole(step.role);
      if (kind == 'B' && findAppended(area, areas.session, uint32_t(value),
                                      [&](dbf::Area& a) { return appendedHere(a, step.fields); })) {
        detail::lockFresh(area);
        writeFields(area, step.fields);
        repairKeys(area);
        area.unlock();
      } else {
        runStep(step, areas, nothing);
      }
      return std::nullopt;
    }
    case SaveStep::Kind::Balance: {
      dbf::Area& stock = areas.stock;
      detail::UseOrder order(stock, "GUDANG+KODE");
      const std::string key =
          detail::padToField(stock, "GUDANG", step.gudang) + detail::padToField(stock, "KODE", step.kode);
      const std::string what = "saldo " + step.kode + " gudang " + step.gudang;
      if (kind == 'A') {
        if (!detail::seekLive(stock, key)) return plan.document + ": " + what + " hilang; tidak diubah";
        return finishChange(stock, "JUMLAH", what, value, step.delta, plan.document);
      }
      if (detail::seekLive(stock, key)) {  // made and indexed
        detail::lockFresh(stock);
        repairKeys(stock);
        stock.unlock();
        return std::nullopt;
      }
      const FieldList planned = {{"KODE", step.kode}, {"GUDANG", step.gudang}, {"JUMLAH", step.delta}};
      auto ours = [&](dbf::Area& a) { return appendedHere(a, planned); };
      if (kind == 'B' && findAppended(stock, areas.session, uint32_t(value), ours)) {
        detail::lockFresh(stock);
        stock.replace("KODE", step.kode);
        stock.replace("GUDANG", step.gudang);
        stock.replace("JUMLAH", step.delta);
        repairKeys(stock);
        stock.unlock();
      } else {
        runStep(step, areas, nothing);
      }
      return std::nullopt;
    }
    case SaveStep::Kind::ItemTotal: {
      if (kind != 'A') return std::nullopt;  // the item had no master record
      dbf::Area& master = areas.master;
      detail::UseOrder order(master, "KODE");
      if (!detail::seekLive(master, detail::padToField(master, "KODE", step.kode)))
        return plan.document + ": jumlah barang " + step.kode + " hilang dari MASTBRJ; tidak diubah";
      return finishChange(master, "JUMLAH", "jumlah barang " + step.kode, value, step.delta, plan.document);
    }
    case SaveStep::Kind::AddToField: {
      if (kind != 'A') return std::nullopt;  // there was no such record
      dbf::Area& area = areas.byRole(step.role);
      detail::UseOrder order(area, step.order);
      const std::string what = step.field + " " + trimRight(step.key);
      if (!detail::seekLive(area, step.key)) return plan.document + ": " + what + " hilang; tidak diubah";
      return finishChange(area, step.field, what, value, step.delta, plan.document);
    }
  }
  return std::nullopt;
}

}  // namespace bjadi::store
