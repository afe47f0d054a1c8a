// "Sj dibuat Tag": a tag made from the ledger rows of a saved document,
// counted in ("+") or out ("-").
#include "counting/count_access.h"
#include "counting/count_tables.h"
#include "counting/counting.h"
#include "counting/tag_grid.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/item_facts.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::counting {

namespace op11 {

using namespace entry;
using ui::IDX;

struct Form {
  // Starts as form "JUAL+", a 20-wide blank number, a 4-wide blank warehouse and position "+".
  std::string form = "JUAL+", number = std::string(20, ' '), gudang = std::string(4, ' '), posisi = "+";
  Date tanggal;
  Lines lines;
};

// LCGETSJ: the document's rows become the lines; an unknown or cancelled
// document gives none.
bool LCGETSJ(Form& f) {
  dbf::Session& db = store::db();
  f.lines.clear();
  const size_t q = f.number.find('?');
  // A '?' in the number opens a lookup on the headers starting at the form plus the text before
  // the '?'; a non-text result leaves the number blank.
  if (q != std::string::npos) {
    dbf::Area& heads = db.select("Invoice");
    base::Value v = ui::BANTUAN(heads, 8, 5, 18, 72, {"FORM", "INVOICE", "RELASI", "TANGGAL", "SALES"},
                              {"Form", "Invoice", "Relasi", "Tanggal", "Sales"}, 0, 2,
                              pad(f.form, 5) + f.number.substr(0, q));
    f.number = pad(std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string(), 20);
  }
  // A blank number returns false, refusing the field.
  if (base::trim(f.number).empty()) return false;
  dbf::Area& heads = db.select("Invoice");
  // The form padded to 5 plus the number padded to INVOICE's width; the ledger is sought with the
  // same key, so its controlling order has to begin with form and number.
  const std::string key = pad(f.form, 5) + store::padToField(heads, "INVOICE", f.number);
  // An unknown or cancelled document still returns true, with no lines.
  if (!heads.seek(key) || heads.logical("BATAL")) return true;
  dbf::Area& kartu = db.select("Kartu");
  bool first = true;
  for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().compare(0, key.size(), key) == 0;
       kartu.skip()) {
    // The warehouse field takes the first row's warehouse.
    if (first) f.gudang = pad(kartu.str("GUDANG"), 4);
    first = false;
    // The pieces come from the row's KELUAR; the third field is six blanks.
    const TagLine t{kartu.str("KODE"), kartu.str("GUDANG"), std::string(6, ' '), kartu.num("I_BOX"),
                    kartu.num("I_PAK"), kartu.num("I_PCS"), kartu.num("KELUAR")};
    f.lines.push_back(gridLine(int(f.lines.size()) + 1, t, itemFacts(t.kode).name));
    // Kartu is selected again so that skip moves the ledger even if the line building selected
    // another area.
    db.select("Kartu");
  }
  return true;
}

void drawBox() {
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  ui::ISHADOW(5, 22, 14, 57, colour);
  const char* rows[] = {"      SURAT JALAN DIBUAT TAG      ", "", "    Form :", "   Nomor : ....................",
                        "  Tg. SO :", " Gudang  :", " Posisi  :   [+/-]", ""};
  for (int i = 0; i < 8; ++i) con.say(6 + i, 23, rows[i], colour);
}

}  // namespace op11

void OP11() {
  using namespace op11;
  // Without a branch choice the entry ends instead of using the unsuffixed set.
  const auto access = startupBranch(false);
  if (!access || !openCountTables(CountUse::TagFromDocument, access->branch)) return;
  Form f;
  // The count date defaults to the last tag's date.
  if (const auto last = lastTag()) f.tanggal = last->tanggal;
  auto& con = console::screen();
  const std::string colour(con.pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  std::string nomor, next;
  EntryGrid grid = tagGridSpec(f.lines);
  grid.rect = {7, 2, 22, 77};
  grid.codeCol = GD;
  grid.wrapCol = LINE;
  // Only the warehouse and line columns can be changed in the grid.
  grid.editable = [](int col) { return col == GD || col == LINE; };
  grid.extraKey = [&](int k) {
    if (k != key::TAB) return false;
    // TAB runs the warehouse stock check on the lines and is taken as handled.
    CEKSTOCKDIGUDANG(f.lines, IDX, nomor);
    return true;
  };
  grid.SAVING = [&] {
    // A missing date or one outside the processing month stops the save with an alert.
    if (std::string why = countDateProblem(f.tanggal); !why.empty()) {
      ui::ALERT(why);
      return false;
    }
    // The tag takes the delivery note's number: one that is taken is refused.
    entry::DocumentNumber number;
    number.startNew(nomor);
    return SAVING(f.lines, nomor, f.tanggal, next, access->operatorNik, number, true, false);
  };
  for (;;) {
    con.clearScreen();
    drawBox();
    std::vector<ui::GetField> fields(5);
    fields[0] = {8, 34, &f.form, "@!", colour, {}, {}, 5};
    fields[1] = {9, 34, &f.number, "@!", colour, [&] { return LCGETSJ(f); }, {}, 20};
    fields[2] = {10, 34, &f.tanggal, "", colour, {}, {}, 0};
    fields[3] = {11, 34, &f.gudang, "@!", colour, {}, {}, 4};
    fields[4] = {12, 34, &f.posisi, "@!", colour, {}, {}, 1};
    if (ui::READ(fields) == key::ESC || base::trim(f.number).empty()) break;
    // Lines are loaded here if they are still empty, for example when the number's check found
    // none.
    if (f.lines.empty()) LCGETSJ(f);
    // The tag number is the trimmed document number cut to 10 characters.
    nomor = base::trim(f.number).substr(0, 10);
    // A position of "-" negates box, pack, piece and quantity on every line, so 5 pieces become
    // -5; anything else keeps the signs.
    const double sign = base::trim(f.posisi) == "-" ? -1 : 1;
    for (Line& l : f.lines) {
      // Every line takes the warehouse on the form, whatever warehouse its ledger row had.
      setAt(l, GD, pad(f.gudang, 4));
      for (int c : {BOX, PAK, PCS, QTY}) setAt(l, c, sign * numAt(l, c));
    }
    ui::ISHADOW(6, 1, 23, 78, con.pick("W+/bg", "W/w"));
    // An empty document still gives one blank line to work in.
    if (f.lines.empty()) f.lines.push_back(blankTagLine(1, f.gudang));
    runGrid(f.lines, grid);
    // Lines are cleared so the next document starts empty.
    f.lines.clear();
  }
  store::db().closeAll();
}

}  // namespace bjadi::counting
