/*
 * Turns stock-movement documents into one SavePlan without writing a table. planMovements
 * registers the tables by role, and planDocument adds each document's header step, one write step
 * per stored ledger row and one append step per new row. Every row's effect is summed per
 * warehouse and item in one BalanceChanges map shared by all documents, and addBalanceSteps turns
 * that map into steps only after the last document.
 */
#include "store/stock/movement_plan.h"

#include <cstdio>

#include "base/dates.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_rows.h"

namespace bjadi::store {

using detail::trimRight;

namespace {

// The steps of saving one document; its effects on the balances go to `change`.
void planDocument(SavePlan& plan, BalanceChanges& change, SaveAreas& areas, const MovementDocument& doc) {
  // A live header already on file is rewritten at its record. A missing one is appended with FORM,
  // INVOICE and the creation-only fields first, and the header fields follow either way.
  if (doc.writeHeader) {
    dbf::Area& headers = areas.byRole('I');
    detail::UseOrder order(headers, "FORM+INVOICE");
    const std::string key =
        detail::padToField(headers, "FORM", doc.form) + detail::padToField(headers, "INVOICE", doc.invoice);
    const bool onFile = detail::seekLive(headers, key);
    FieldList fields;
    if (!onFile) {
      fields = {{"FORM", doc.form}, {"INVOICE", doc.invoice}};
      fields.insert(fields.end(), doc.newHeaderFields.begin(), doc.newHeaderFields.end());
    }
    fields.insert(fields.end(), doc.header.begin(), doc.header.end());
    plan.steps.push_back(onFile ? writeStep('I', headers.recno(), std::move(fields))
                                : appendStep('I', 2, std::move(fields)));
  }

  // Pieces are keyed by trimmed warehouse and item, so padded and unpadded codes add to one
  // balance; a positive sum means stock comes in.
  auto effect = [&](const std::string& gudang, const std::string& kode, double pieces) {
    change[{trimRight(gudang), trimRight(kode)}] += pieces;
  };
  auto rowFields = [&](const MovementLine& line, size_t position) {
    FieldList f = {{"FORM", doc.form}, {"INVOICE", doc.invoice}};
    if (doc.writeUrutan) {
      char buf[24];  // room for any size_t
      // URUTAN is the one-based position, right-aligned in three characters: position 1 gives "
      // 1".
      std::snprintf(buf, sizeof buf, "%3zu", position);
      f.emplace_back("URUTAN", std::string(buf));
    }
    f.insert(f.end(), {{"KODE", line.kode}, {"GUDANG", line.gudang}, {"MASUK", line.masuk}, {doc.outField, line.keluar}});
    f.insert(f.end(), doc.rowFields.begin(), doc.rowFields.end());
    f.insert(f.end(), line.fields.begin(), line.fields.end());
    return f;
  };

  const std::vector<detail::StoredRow> stored = detail::storedRows(areas.session, areas.ledger, doc.form, doc.invoice, doc.outField);
  const size_t paired = detail::pairedLineCount(doc);
  for (size_t k = 0; k < stored.size(); ++k) {
    const detail::StoredRow& row = stored[k];
    // A stored row first gives back what it did (keluar - masuk), and the paired line adds what it
    // now does. For example, a row that took out 5 of an item, rewritten by a line taking out 3,
    // nets +2.
    if (k < paired) {
      // A deleted row's effect was taken back when it was deleted.
      if (!row.deleted) effect(row.gudang, row.kode, row.keluar - row.masuk);
      effect(doc.lines[k].gudang, doc.lines[k].kode, doc.lines[k].masuk - doc.lines[k].keluar);
      plan.steps.push_back(writeStep('K', row.recno, rowFields(doc.lines[k], k + 1), row.deleted ? '_' : '-'));
    } else if (!row.deleted) {
      effect(row.gudang, row.kode, row.keluar - row.masuk);
      plan.steps.push_back(writeStep('K', row.recno, {}, '*'));
    }
  }
  // New rows start where the stored rows or the paired lines run out, whichever comes first, so
  // the entry row is considered here.
  for (size_t i = std::min(stored.size(), paired); i < doc.lines.size(); ++i) {
    const MovementLine& line = doc.lines[i];
    if (!detail::savesNewRow(line)) continue;
    const size_t identifying = doc.writeUrutan ? 3 : 2;
    FieldList fields = rowFields(line, i + 1);
    // AUDIT goes right after the identifying fields (FORM, INVOICE, and URUTAN when it is
    // written), which stay the first `identifying` entries.
    fields.insert(fields.begin() + long(identifying), {"AUDIT", common::today()});
    fields.insert(fields.end(), line.newRowFields.begin(), line.newRowFields.end());
    plan.steps.push_back(appendStep('K', identifying, std::move(fields)));
    effect(line.gudang, line.kode, line.masuk - line.keluar);
  }
}

}  // namespace

SavePlan planMovements(SaveAreas& areas, const std::vector<MovementDocument>& docs) {
  SavePlan plan;
  bool headers = false;
  for (const MovementDocument& doc : docs) {
    if (!plan.document.empty()) plan.document += " + ";
    plan.document += trimRight(doc.form) + " " + trimRight(doc.invoice);
    headers |= doc.writeHeader;
  }
  // The header table is registered only when some document writes its header and a header area was
  // given.
  if (headers && areas.headers) addTable(plan, 'I', *areas.headers);
  addTable(plan, 'K', areas.ledger);
  addTable(plan, 'S', areas.stock);
  addTable(plan, 'M', areas.master);
  BalanceChanges change;
  for (const MovementDocument& doc : docs) planDocument(plan, change, areas, doc);
  addBalanceSteps(plan, change);
  return plan;
}

SavePlan planMovement(SaveAreas& areas, const MovementDocument& doc) { return planMovements(areas, {doc}); }

}  // namespace bjadi::store
