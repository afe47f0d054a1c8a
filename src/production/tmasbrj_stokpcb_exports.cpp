// TMASBRJ, STOKPCB: the item master and the stock as workbooks for other
// systems (exports.h).
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "output/report_dir.h"
#include "platform/console/console.h"
#include "production/exports.h"
#include "production/production.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

struct ExportForm {
  // The default item code, padded to the field's width of 10.
  std::string code = base::pad("AA62", 10);
  Date from, to;
  std::string name, dir;
};

// Today as eight digits, year first, for the default file name.
std::string today8() { return base::today().dtos(); }

// The box with its lines and the fields at column 26 from row 7 down;
// false on Esc.
bool readForm(int bottom, const std::vector<std::string>& lines, std::vector<ui::GetField> fields) {
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  // The box runs from row 4 to bottom; caption i goes on row 5 + i, so the fields from row 7 sit
  // beside the third caption line onwards.
  ui::ISHADOW(4, 12, bottom, 67, colour, true);
  for (size_t i = 0; i < lines.size(); ++i) con.say(5 + int(i), 13, base::pad(lines[i], 54), colour);
  const std::string fieldColour(con.pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  // Every field gets the same colours, whatever the caller set.
  for (auto& f : fields) f.colour = fieldColour;
  return ui::READ(fields) != key::ESC;
}

// The file chosen; nothing when the operator cancels.
std::optional<std::filesystem::path> confirmFile(const ExportForm& f) {
  const std::filesystem::path file = std::filesystem::path(base::trim(f.dir)) / base::trim(f.name);
  // A blank name refuses before the operator is asked.
  if (base::trim(f.name).empty()) {
    ui::PESAN("Nama File harus diisi", "gr+/r");
    return std::nullopt;
  }
  // Only the first choice, "Proses", goes ahead.
  if (ui::ALERT("Transfer Stock Barang Jadi ke " + file.string(), {"Proses", "Cancel"}) != 1) return std::nullopt;
  return file;
}

void showProgress(const std::string& text) { console::screen().say(24, 0, base::pad(text, 79)); }

void finish(const sheet::Workbook& book, const std::filesystem::path& file) {
  std::string error;
  if (!book.save(file, error)) {
    ui::PESAN(file.string() + " tidak dapat ditulis: " + error, "gr+/r");
    return;
  }
  ui::PESAN("..................Proses transfer selesai..........", "gr+/r");
}

void runExport(bool stock) {
  ExportForm f;
  f.from = base::TGLAWAL(base::today());
  f.to = base::today();
  // Name and directory are padded to their field widths of 24 and 100 so the whole width can be
  // edited.
  f.name = base::pad((stock ? "stk" : "mst") + today8() + ".xlsx", 24);
  f.dir = base::pad(output::reportDirectory().string(), 100);
  bool ok;
  if (stock) {
    ok = readForm(11, {" TRANSFER STOCK ke .XLSX", "", "      Kode :", " Nama File :", " Direktory :", ""},
                  {{7, 26, &f.code, "@!", {}, {}, {}, 10},
                   {8, 26, &f.name, "", {}, {}, {}, 24},
                   {9, 26, &f.dir, "@S41", {}, {}, {}, 100}});
  } else {
    ok = readForm(13, {" TRANSFER MASTER BARANG JADI ke .XLSX", "", "      Kode :", "   Tanggal :", "       s/d :",
                       " Nama File :", " Direktory :", ""},
                  {{7, 26, &f.code, "@!", {}, {}, {}, 10},
                   {8, 26, &f.from, "", {}, {}, {}, 0},
                   {9, 26, &f.to, "", {}, {}, {}, 0},
                   {10, 26, &f.name, "", {}, {}, {}, 24},
                   {11, 26, &f.dir, "@S41", {}, {}, {}, 100}});
  }
  if (!ok) return;
  const std::optional<std::filesystem::path> file = confirmFile(f);
  if (!file) return;
  // MASTBRJ is opened only after the file is confirmed; if it cannot be opened the export stops
  // without a message.
  if (!entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE")) return;
  try {
    // The workbook is built whole before it is saved, so a database error while building leaves no
    // file.
    finish(stock ? stockSheet(base::trim(f.code), showProgress)
                 : masterSheet(base::trim(f.code), f.from, f.to, showProgress),
           *file);
  } catch (const dbf::Error& e) {
    ui::PESAN(e.what(), "gr+/r");  // no file is written
  }
  // The tables are closed after a written file, a failed save and a database error alike.
  entry::closeTables();
}

}  // namespace

void TMASBRJ() { runExport(false); }
void STOKPCB() { runExport(true); }

}  // namespace bjadi::production
