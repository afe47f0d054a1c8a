/*
 * Reads what a movement save needs before it plans: the ledger rows a document already has,
 * deleted ones included, and which grid lines pair with them or become new rows.
 */
#include "store/stock/movement_rows.h"

#include "store/stock/area_tools.h"

namespace bjadi::store::detail {

bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::vector<StoredRow> storedRows(dbf::Session& session, dbf::Area& kartu, const std::string& form,
                                  const std::string& invoice, const std::string& outField) {
  std::vector<StoredRow> rows;
  ShowDeleted show(session);
  UseOrder order(kartu, "FORM+INVOICE");
  const std::string key = padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", invoice);
  // Both key parts are padded to their field widths so the seek matches the fixed-width index key.
  // Rows are then read while the current key starts with it.
  if (!kartu.seek(key)) return rows;
  for (; !kartu.eof() && kartu.currentKey().compare(0, key.size(), key) == 0; kartu.skip(1))
    rows.push_back({kartu.recno(), kartu.deleted(), trimRight(kartu.str("KODE")), trimRight(kartu.str("GUDANG")),
                    kartu.num("MASUK"), kartu.num(outField)});
  return rows;
}

std::size_t pairedLineCount(const MovementDocument& doc) {
  // An empty grid pairs nothing, which also keeps size() - 1 from wrapping.
  if (doc.lines.empty()) return 0;
  return doc.lastLineIsEntryRow ? doc.lines.size() - 1 : doc.lines.size();
}

bool savesNewRow(const MovementLine& line) { return !blank(line.kode) && (line.keluar != 0 || line.masuk != 0); }

}  // namespace bjadi::store::detail
