/*
 * Converts between the stored tag lines (TagLine) and the grid rows (Line), and builds the grid
 * that both tag screens share. JUMLAHDITAG adds up the counted pieces of an item in a warehouse
 * over the other stored tags and the screen. CEKSTOCKDIGUDANG sets those counts against the Acuan
 * snapshot for each warehouse. SAVING checks the lines, asks for confirmation, then hands storeTag
 * to the document number's direct save and moves next past the saved number.
 */
#include "counting/tag_grid.h"

#include "counting/book_stock.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/draw.h"
#include "entry/stock_rules.h"
#include "ui/message.h"

namespace bjadi::counting {

using namespace entry;

// The fields follow TagCol 1 to 9 (NO, KODE, NAMA, GD, LINE, BOX, PAK, PCS, QTY); the blank widths
// of 10 and 20 match the pictures.
Line blankTagLine(int n, const std::string& gudang, const std::string& lokasi) {
  return Line{double(n), std::string(10, ' '), std::string(20, ' '), base::pad(gudang, 4), base::pad(lokasi, 6),
              0.0,       0.0,                  0.0,                  0.0};
}

Line gridLine(int n, const TagLine& t, const std::string& nama) {
  return Line{double(n), base::pad(t.kode, 10), base::pad(nama, 20), base::pad(t.gudang, 4), base::pad(t.lokasi, 6),
              t.box,     t.pak,               t.pcs,             t.jumlah};
}

TagLine tagLine(const Line& l) {
  // The LINE column holds the location.
  return {textAt(l, KODE), textAt(l, GD), textAt(l, LINE), numAt(l, BOX), numAt(l, PAK), numAt(l, PCS), numAt(l, QTY)};
}

std::vector<TagLine> tagLines(const Lines& lines) {
  std::vector<TagLine> out;
  for (const Line& l : lines) out.push_back(tagLine(l));
  return out;
}

EntryGrid tagGridSpec(Lines& lines) {
  EntryGrid g;
  g.headings = {" No", "KODE", "NAMA", "GD", "LINE", " BOX", " PAK", "   PCS", "      QYT"};
  g.pictures = {"99", "@!", "@!", "@!", "@!", "9999", "9999", "999999", "999999999"};
  g.rect = {7, 2, 22, 77};
  g.colours = "w+/n,gr+/r,b/bg,b/bg,b/bg,b/bg,r/w,gr+/b";
  g.hint.keys = {"Esc", " F10", " Del"};
  g.hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  g.clock = true;
  g.codeCol = KODE;
  g.qtyCol = QTY;
  g.escAsks = false;
  // A line added by completing the last one keeps its warehouse and location.
  g.blankLine = [&lines](int n) {
    if (ui::IDX >= 1 && size_t(ui::IDX) <= lines.size()) {
      const Line& current = lines[size_t(ui::IDX - 1)];
      return blankTagLine(n, textAt(current, GD), textAt(current, LINE));
    }
    return blankTagLine(n);
  };
  return g;
}

double JUMLAHDITAG(std::string_view kode, std::string_view gudang, std::string_view nomor, const Lines& lines) {
  double sum = 0;
  dbf::Area& tags = store::db().select("Tag1");
  {
    store::UseOrder order(tags, "KODE+GUDANG");
    const std::string key =
        store::padToField(tags, "KODE", kode) + store::padToField(tags, "GUDANG", gudang);
    // The tag being edited is left out here because its current figures come from the screen
    // lines. For example, 60 on other tags plus 45 on screen gives 105, whatever this tag stored
    // before.
    for (bool ok = tags.seek(key); ok && !tags.eof() && tags.currentKey() == key; tags.skip())
      if (base::trim(tags.str("NOMOR")) != base::trim(nomor)) sum += tags.num("JUMLAH");
  }
  for (const Line& l : lines)
    if (sameCode(textAt(l, KODE), kode) && base::trim(textAt(l, GD)) == base::trim(gudang)) sum += numAt(l, QTY);
  return sum;
}

void CEKSTOCKDIGUDANG(const Lines& lines, int position, std::string_view nomor) {
  if (position < 1 || size_t(position) > lines.size()) return;
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  const std::string kode = textAt(lines[size_t(position - 1)], KODE);
  ui::ISHADOW(2, 46, 22, 78, con.pick("W+/bg", "W/w"));
  con.say(3, 47, "GD        KOM      FSK      VAR");
  con.say(4, 47, std::string(31, '-'));
  const std::string colour(con.pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  struct Row {
    std::string gudang;
    double book;
  };
  std::vector<Row> rows;
  {
    dbf::Area& acuan = store::db().select("Acuan");
    const std::string key = store::padToField(acuan, "KODE", kode);
    // Every Acuan key that begins with the item's padded code gives one warehouse row.
    for (bool ok = acuan.seek(key); ok && !acuan.eof() && acuan.currentKey().compare(0, key.size(), key) == 0;
         acuan.skip())
      rows.push_back({acuan.str("GUDANG"), acuan.num("JUMLAH")});
  }
  int row = 5;
  for (const Row& r : rows) {
    if (row > 21) break;  // the window holds seventeen warehouses
    const double counted = JUMLAHDITAG(kode, r.gudang, nomor, lines);
    // The variance is count minus book, so a book of 100 and a count of 95 show -5.
    con.say(row, 47, base::pad(r.gudang, 4) + base::TRANSFORM(r.book, " 99999999") + base::TRANSFORM(counted, " 99999999") +
                         base::TRANSFORM(counted - r.book, " 99999999"),
            colour.substr(0, colour.find(',')));
    ++row;
  }
  con.waitKey(0);
  con.restore(saved);
}

bool SAVING(const Lines& lines, std::string_view nomor, const Date& tanggal, std::string& next, std::string_view nik,
            DocumentNumber& number, bool signedAllowed, bool renumber) {
  const std::vector<TagLine> tag = tagLines(lines);
  // The lines are checked before the question, and the first refused line is reported.
  if (auto refused = firstRefusedLine(nomor, tag, signedAllowed)) {
    ui::ALERT(refused->message);
    ui::ALERT("gagal disimpan");
    return false;
  }
  if (ui::ALERT("yakin akan disimpan", {"Ya", "Tidak"}) != 1) return false;
  entry::NumberRules rules;
  rules.onFile = [](const std::string& n) { return tagExists(n); };
  rules.snapshot = [](const std::string& n) { return tagSnapshot(n); };
  // When renumber is false, rules.after always returns no number.
  if (!renumber) rules.after = [](const std::string&) { return std::optional<std::string>(); };
  // The save folder is the directory of MASTBRJ. Inside the journal, storeTag writes the lines
  // under the trimmed number that the save settles on.
  const auto saved = number.saveDirect(store::db().select("MASTBRJ").path().parent_path(), rules,
                                       [&](const std::string& n, store::SaveJournal& journal) {
                                         storeTag(journal, base::trim(n), tanggal, tag, nik);
                                       });
  if (!saved) return false;
  // The next proposed number follows the one actually saved.
  next = nextTagNumber(*saved);
  return true;
}

}  // namespace bjadi::counting
