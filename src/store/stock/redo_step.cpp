#include "store/stock/redo_step.h"

#include "store/stock/area_tools.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_runner.h"
#include "store/stock/work_area.h"

namespace bjadi::store {

namespace {

// Record `recno` as an append of these fields left it: records up to it are
// appended (blank) when the table lost them, and the record is blanked
// before its fields are written.
void placeAppended(dbf::Area& area, uint32_t recno, const FieldList& fields) {
  while (area.recCount() < recno) {
    detail::appendLocked(area);
    area.unlock();
  }
  area.go(recno);
  lockFresh(area);
  area.blankRecord();
  writeFields(area, fields);
  area.unlock();
}

// The number field of the first live record with `key` (in the controlling
// order) set to the value the step leaves.
std::optional<std::string> setNumber(dbf::Area& area, const std::string& key, const std::string& field, double value,
                                     const std::string& what, const std::string& document) {
  if (!seekLive(area, key)) return document + ": " + what + " hilang; tidak dibuat ulang";
  lockFresh(area);
  area.replace(field, value);
  area.unlock();
  return std::nullopt;
}

}  // namespace

std::optional<std::string> redoStep(const SavePlan& plan, size_t index, SaveAreas& areas) {
  const SaveStep& step = plan.steps.at(index);
  const auto nothing = [](const std::string&) {};
  const StepSeen expected = parseSeen(step.expected);
  if (expected.kind == '-' && step.kind != SaveStep::Kind::Write)
    return plan.document + ": langkah " + std::to_string(index) + " tanpa catatan; tidak dibuat ulang";
  switch (step.kind) {
    case SaveStep::Kind::Write:
      runStep(step, areas, nothing);
      return std::nullopt;
    case SaveStep::Kind::Append:
      placeAppended(areas.byRole(step.role), uint32_t(expected.value) + 1, step.fields);
      return std::nullopt;
    case SaveStep::Kind::Balance: {
      dbf::Area& stock = areas.stock;
      if (expected.kind == 'B') {
        placeAppended(stock, uint32_t(expected.value) + 1,
                      {{"KODE", step.kode}, {"GUDANG", step.gudang}, {"JUMLAH", step.delta}});
        return std::nullopt;
      }
      UseOrder order(stock, "GUDANG+KODE");
      const std::string key = padToField(stock, "GUDANG", step.gudang) + padToField(stock, "KODE", step.kode);
      return setNumber(stock, key, "JUMLAH", expected.value + step.delta, "saldo " + step.kode + " gudang " + step.gudang,
                       plan.document);
    }
    case SaveStep::Kind::ItemTotal: {
      if (expected.kind != 'A') return std::nullopt;  // the item had no master record
      dbf::Area& master = areas.master;
      UseOrder order(master, "KODE");
      return setNumber(master, padToField(master, "KODE", step.kode), "JUMLAH", expected.value + step.delta,
                       "jumlah barang " + step.kode, plan.document);
    }
    case SaveStep::Kind::AddToField: {
      if (expected.kind != 'A') return std::nullopt;  // there was no such record
      dbf::Area& area = areas.byRole(step.role);
      UseOrder order(area, step.order);
      return setNumber(area, step.key, step.field, expected.value + step.delta, step.field + " " + step.key,
                       plan.document);
    }
  }
  return std::nullopt;
}

}  // namespace bjadi::store
