/*
 * Turns a realisation workbook into result notes and books them. `readLhpImport` reads the rows
 * from row 6 down, groups consecutive rows that share the first 20 characters of the note number
 * into one note, and checks every cell, keeping only a note's first problem. Its `close` step then
 * files the finished note either as bookable or as that one problem. `bookImportedNote` builds one
 * "PROD+" movement document from a note, with one line per sheet row, and hands it to
 * `saveMovement`. `sheetDate` reads the date cells.
 */
#include "production/lhp_import.h"

#include <cmath>
#include <cstdlib>

#include "base/dates.h"
#include "base/value.h"
#include "entry/item_facts.h"
#include "platform/sheet/sheet_reader.h"
#include "platform/sql/sql.h"
#include "production/line_position.h"
#include "store/stock/movement_save.h"
#include "store/stock/warehouses.h"

namespace bjadi::production {

namespace {

// The rows above this one are the sheet's headings.
constexpr int kFirstRow = 6;
// Column numbers count from A = 1; columns A and F are not read.
enum Column { B = 2, C = 3, D = 4, E = 5, G = 7, H = 8, I = 9, J = 10, K = 11, L = 12 };

// A number cell: nothing when the text is not a number.
std::optional<double> number(const std::string& text) {
  const std::string t = base::trim(text);
  // A blank cell reads as 0, so a blank quantity, box count, position or price is accepted as
  // zero.
  if (t.empty()) return 0.0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The whole text must parse: "12abc", infinity and NaN all give nothing.
  if (end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace

Date sheetDate(const std::string& text) {
  const std::string t = base::trim(text);
  // The `!t.empty()` test is needed because blank text reads as the number 0 and would otherwise
  // be taken for a serial.
  if (const std::optional<double> serial = number(t); serial && !t.empty()) {
    // Day 1 is 1 January 1900 (counting the 29 February 1900 that never was).
    if (*serial < 61 || *serial > 2958465) return {};
    // Serial 61 gives 30 December 1899 plus 61 days, which is 1 March 1900. Any fraction of a day
    // is dropped, so 45000.75 counts as day 45000.
    return Date{1899, 12, 30}.plusDays(int64_t(std::floor(*serial)));
  }
  // Text that `sql::dateFromSql` does not accept is handed to `base::CTOD`.
  if (const Date d = sql::dateFromSql(t); !d.empty()) return d;
  return base::CTOD(t);
}

ImportPlan readLhpImport(const std::filesystem::path& file,
                         const std::function<bool(const std::string& number)>& noteKnown) {
  const sheet::SheetCells cells = sheet::readSheet(file);
  ImportPlan plan;
  const std::string name = file.filename().string();
  std::optional<ImportNote> note;
  std::string problem;
  // A note with a problem leaves only that problem; none of its rows are kept.
  auto close = [&] {
    if (!note) return;
    if (problem.empty()) plan.notes.push_back(std::move(*note));
    else plan.problems.push_back(problem);
    note.reset();
    problem.clear();
  };
  // The loop has no upper row limit. It ends at the first blank note number, even one in the
  // middle of the data.
  for (int r = kFirstRow;; ++r) {
    const std::string number20 = base::trim(cells.text(r, D)).substr(0, 20);
    if (number20.empty()) break;
    // Only a change of number starts a new note, so a number that comes back after another note's
    // rows forms a second, separate note.
    if (!note || note->number != number20) {
      close();
      note = ImportNote{number20, sheetDate(cells.text(r, B)), {}};
      // The date and the known-number check come from the first row of each note only; column B of
      // its later rows is not read.
      if (note->date.empty()) problem = name + " baris " + std::to_string(r) + ": tanggal tidak sah";
      else if (noteKnown && !noteKnown(number20))
        problem = name + " baris " + std::to_string(r) + ": No. LHP " + number20 + " tidak ada di produksi";
    }
    ImportRow row;
    row.row = r;
    row.job = base::trim(cells.text(r, C));
    row.kode = base::trim(cells.text(r, E)).substr(0, 10);
    row.kdcb = base::trim(cells.text(r, G));
    row.gudang = base::trim(cells.text(r, H)).substr(0, 4);
    const std::optional<double> qty = number(cells.text(r, I)), boxes = number(cells.text(r, J)),
                                position = number(cells.text(r, K)), price = number(cells.text(r, L));
    // Only the first refusal is kept, so the message names the first bad row and its first bad
    // cell.
    const auto refuse = [&](const std::string& why) {
      if (problem.empty()) problem = name + " baris " + std::to_string(r) + ": " + why;
    };
    if (!qty) refuse("jumlah \"" + cells.text(r, I) + "\" bukan angka");
    else if (*qty < 0) refuse("jumlah tidak boleh minus");
    if (!boxes || !price) refuse("box/harga bukan angka");
    if (!position || *position < 0 || *position > 999) refuse("urutan \"" + cells.text(r, K) + "\" tidak sah");
    if (row.kode.empty()) refuse("kode barang kosong");
    else if (!entry::itemFacts(row.kode).found) refuse("Kode Barang " + row.kode + " tidak ada");
    if (const std::string why = store::warehouseRefusal(row.gudang); !why.empty()) refuse(why);
    if (qty) row.quantity = *qty;
    if (boxes) row.boxes = *boxes;
    if (price) row.price = *price;
    if (position) row.position = int(*position);
    note->rows.push_back(std::move(row));
  }
  close();
  return plan;
}

std::optional<std::string> bookImportedNote(const ImportNote& note, const std::string& operatorNik) {
  const std::string time = base::timeOfDay();
  // The header's branch prefix comes from the first row only.
  const std::string kdcb = note.rows.empty() ? std::string() : note.rows.front().kdcb;
  store::MovementDocument doc;
  doc.form = "PROD+";
  doc.invoice = note.number;
  doc.header = {{"TANGGAL", note.date},
                {"KDCB", kdcb},
                {"KTR1", std::string("Realisasi LHP")},
                {"OP", std::string("P+")},
                {"CODE_ID", std::string("0")},
                {"OPERATOR", operatorNik},
                {"NOMOR_ID", base::DTOC(base::today()) + "-" + time}};
  // AUDIT takes the note's own date. The late-entries report counts a header as late only when
  // AUDIT falls after TANGGAL.
  doc.newHeaderFields = {{"AUDIT", note.date}, {"PAJAK", time}};
  doc.rowFields = {{"TANGGAL", note.date}, {"AUDIT", note.date}, {"OP", std::string("P+")},
                   {"NOTA", note.number},  {"CODE_ID", std::string("0")}};
  doc.writeUrutan = false;
  doc.lastLineIsEntryRow = false;
  for (const ImportRow& r : note.rows) {
    store::MovementLine line;
    line.kode = r.kode;
    line.gudang = r.gudang;
    line.masuk = r.quantity;
    line.fields = {{"URUTAN", linePosition(r.position)}, {"RELASI", r.job}, {"KDCB", r.kdcb},
                   {"I_BOX", r.boxes},                {"HARGA", r.price}};
    doc.lines.push_back(std::move(line));
  }
  return store::saveMovement(std::move(doc));
}

}  // namespace bjadi::production
