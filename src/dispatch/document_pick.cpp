/*
 * Opens the BANTUAN pick list over Invoice or GABUNGSJ when the typed text holds a "?". The list
 * starts at the form, padded to its field, followed by the text before the "?". The typed text is
 * then replaced by the chosen column's value, or by blank when nothing was chosen.
 */
#include "dispatch/document_pick.h"

#include <variant>

#include "base/value.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"

namespace bjadi::dispatch {

namespace {

void pickFrom(dbf::Area& area, std::string_view order, std::string& typed, const std::string& form, std::vector<ui::BantuanColumn> columns,
              std::vector<std::string> headings, int column) {
  const size_t q = typed.find('?');
  // Text without a "?" is left untouched.
  if (q == std::string::npos) return;
  store::UseOrder ordered(area, order);
  const std::string start = store::padToField(area, "FORM", base::trim(form)) + typed.substr(0, q);
  const base::Value v = ui::BANTUAN(area, 8, 10, 20, 70, columns, headings, 0, column, start);
  // Any result other than a string, such as after Esc, empties the typed text.
  typed = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
}

}  // namespace

void pickDocument(std::string& typed, const std::string& form, DocumentColumn column, bool withPrinted) {
  std::vector<ui::BantuanColumn> columns = {"FORM", "INVOICE", "RELASI", "TANGGAL", "SALES"};
  std::vector<std::string> headings = {"Form", "Invoice", "Relasi", "Tanggal", "Sales"};
  if (withPrinted) {
    columns.push_back("CETAK");
    headings.push_back("cetak");
  }
  // The enum's values, 1 and 2, are the column numbers handed to BANTUAN.
  pickFrom(store::db().select("Invoice"), "FORM+INVOICE", typed, form, columns, headings, int(column));
}

void pickGroup(std::string& typed, const std::string& form) {
  // Column 2 is NOMOR, so the chosen group number is returned.
  pickFrom(store::db().select("GABUNGSJ"), "FORM+NOMOR", typed, form, {"FORM", "NOMOR", "INVOICE", "TANGGAL"},
           {"Form", "nomor", "invoice", "Tanggal"}, 2);
}

}  // namespace bjadi::dispatch
