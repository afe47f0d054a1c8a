/*
 * Runs the save of one or more movement documents. saveMovements checks every document against the
 * rules, then checks availability for documents that ask for it, then numbers those without a
 * number, and only then plans and writes through saveJournalled. firstShortage predicts each
 * balance from the stored rows the save replaces and the lines it saves.
 */
#include "store/stock/movement_save.h"

#include <cstdio>
#include <map>
#include <type_traits>

#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_plan.h"
#include "store/stock/movement_rows.h"
#include "store/stock/journalled_save.h"
#include "store/stock/document_rules.h"
#include "store/stock/stock.h"

namespace bjadi::store {

void writeFields(dbf::Area& area, const FieldList& fields) {
  for (const auto& [name, value] : fields)
    std::visit([&](const auto& v) { area.replace(name, v); }, value);
}

std::string shortageMessage(std::string_view kode) {
  return "Sisa stock barang " + std::string(kode) + " minus....";
}

namespace {

using detail::blank;
using detail::StoredRow;
using detail::trimRight;

double balanceOf(dbf::Session& session, const std::string& gudang, const std::string& kode) {
  dbf::Area& stock = session.select("Stock");
  detail::UseOrder order(stock, "GUDANG+KODE");
  const std::string key =
      detail::padToField(stock, "GUDANG", gudang) + detail::padToField(stock, "KODE", kode);
  // A warehouse and item with no live stock record counts as zero.
  return detail::seekLive(stock, key) ? stock.num("JUMLAH") : 0;
}

// The first line whose warehouse and item would end below zero, if any.
const MovementLine* firstShortage(dbf::Session& session, const MovementDocument& doc,
                                  const std::vector<StoredRow>& stored) {
  using Key = std::pair<std::string, std::string>;  // warehouse, item
  std::map<Key, double> change;  // what this save does to each balance
  // Live stored rows are given back first, so saving a document again counts only the difference.
  // For example, with balance 4, a stored row out 5 and the line now out 8: 4 + 5 - 8 = 1, so
  // there is no shortage.
  for (const StoredRow& row : stored)
    if (!row.deleted) change[{row.gudang, row.kode}] -= row.masuk - row.keluar;
  const std::size_t paired = detail::pairedLineCount(doc);
  std::vector<const MovementLine*> saved;
  for (std::size_t i = 0; i < doc.lines.size(); ++i) {
    const MovementLine& line = doc.lines[i];
    // Lines with no item are never counted, and lines from the entry row on count only when they
    // would become rows. Lines of one warehouse and item add up before any of them is checked.
    if (blank(line.kode) || (i >= paired && !detail::savesNewRow(line))) continue;
    change[{trimRight(line.gudang), trimRight(line.kode)}] += line.masuk - line.keluar;
    saved.push_back(&line);
  }
  for (const MovementLine* line : saved) {
    const Key key{trimRight(line->gudang), trimRight(line->kode)};
    // The first saved line whose key ends below zero is returned, unless exemptions are honoured
    // and LOLOS passes its item.
    if (balanceOf(session, key.first, key.second) + change[key] < 0 && !(doc.honourExemptions && LOLOS(line->kode)))
      return line;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> saveMovement(MovementDocument doc, const MovementSaveHooks& hooks) {
  std::vector<MovementDocument> docs;
  docs.push_back(std::move(doc));
  return saveMovements(std::move(docs), hooks);
}

std::optional<std::string> saveMovements(std::vector<MovementDocument> docs, const MovementSaveHooks& hooks) {
  // With nothing to save, no number is returned and refuse is not called.
  if (docs.empty()) return std::nullopt;
  dbf::Session& session = db();
  detail::KeepCurrentArea keep(session);
  // Every document passes the rules before any availability check, and both come before numbering,
  // so a refusal draws no number.
  for (const MovementDocument& doc : docs)
    if (std::string why = documentRefusal(doc); !why.empty()) {
      if (hooks.refuse) hooks.refuse(why);
      return std::nullopt;
    }
  for (const MovementDocument& doc : docs) {
    if (!doc.checkAvailability) continue;
    // A document without a number has no stored rows to give back.
    const std::vector<StoredRow> stored = blank(doc.invoice)
                                              ? std::vector<StoredRow>{}
                                              : detail::storedRows(session, session.select("Kartu"), doc.form, doc.invoice, doc.outField);
    if (const MovementLine* line = firstShortage(session, doc, stored)) {
      if (hooks.refuse) hooks.refuse(shortageMessage(line->kode));
      return std::nullopt;
    }
  }
  // One number serves every document without one: the first document's own, or one drawn from
  // assignNumber at most once. A blank result stops the save before anything is planned.
  std::string number = docs.front().invoice;
  for (MovementDocument& doc : docs)
    if (blank(doc.invoice)) {
      if (blank(number) && hooks.assignNumber) number = hooks.assignNumber();
      if (blank(number)) return std::nullopt;
      doc.invoice = number;
    }

  // All or nothing: the whole save is written down and synced before the
  // first table is touched, under the save lock of the data directory (see
  // save_journal.h). A save some writer left half-made is finished first.
  bool headers = false;
  for (const MovementDocument& doc : docs) headers |= doc.writeHeader;
  SaveAreas areas{session, headers ? &session.select("Invoice") : nullptr, session.select("Kartu"),
                  session.select("Stock"), session.select("MASTBRJ"), hooks.others};
  saveJournalled(areas, [&]() -> std::optional<SavePlan> {
    SavePlan plan = planMovements(areas, docs);
    if (hooks.alsoPlan) hooks.alsoPlan(plan);
    return plan;
  });
  return docs.front().invoice;
}

}  // namespace bjadi::store
