// "Barang tidak termuat" and "Cetak tidak termuat": the register of goods a
// carrier did not load, and its hand-over form.
#include "base/dates.h"
#include "platform/console/console.h"
#include "returns/list_output.h"
#include "returns/not_loaded.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/entry_grid.h"
#include "entry/stock_rules.h"
#include "entry/item_facts.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::returns {

namespace muntah {

using namespace entry;
using store::padToField;
using store::seekLive;
using ui::IDX;

}  // namespace muntah

// The register screens look delivery notes up in the start-up operator's
// set: the unsuffixed tables, or the P set for a branch operator.
bool openRegisterTables() {
  // A blank PERWAKILAN in the run state selects the unsuffixed family files; any other value
  // selects the P set.
  const char branch = base::trim(base::state().PERWAKILAN).empty() ? ' ' : 'P';
  using store::Family;
  // If any table fails to open, the screen stops before any relation is set.
  if (!openTables({{store::familyFile(Family::Headers, branch), "Invoice", "INVOICE"},
                   {store::familyFile(Family::Ledger, branch), "Kartu", "FORM+INVOICE+KODE"},
                   {"MASTBRJ", "MASTBRJ", "KODE"},
                   {"SETUP", "SETUP", "SETUP"},
                   {"EXPED7", "EXPED7", "NOMOR"}}))
    return false;
  dbf::Session& db = store::db();
  // Kartu and EXPED7 are both related to MASTBRJ by KODE, so a move in either area positions the
  // item master.
  db.select("Kartu").setRelation(db.select("MASTBRJ"), "KODE");
  db.select("EXPED7").setRelation(db.select("MASTBRJ"), "KODE");
  return true;
}

namespace muntah {

// LCGETNOMOR: "?" picks a register; the number found loads its lines.
bool LCGETNOMOR(std::string& number, Register& reg) {
  // The picker opens only when the number contains a '?' and is not otherwise blank. The text
  // before the '?' is the starting key, and a cancelled pick empties the number, which then loads
  // a new register.
  if (const size_t q = number.find('?'); q != std::string::npos && !base::trim(number).empty()) {
    base::Value v = ui::BANTUAN(store::db().select("EXPED7"), 8, 10, 20, 70,
                              {"NOMOR", "TANGGAL", "INVOICE", "KODE", "QUANTITY"},
                              {"nomor", "tanggal", "invoice", "kode", "quantity"}, 0, 1, number.substr(0, q));
    const auto* chosen = std::get_if<std::string>(&v);
    number = chosen ? *chosen : std::string();
  }
  // The register is loaded even when no '?' was typed, so leaving the field reloads whatever
  // number is in it. The field is then rewritten with the loaded number, which is blank when none
  // was found.
  reg = loadRegister(number, base::today());
  number = reg.number;
  return true;
}

// The quantity shipped on the delivery note for the item (ledger KELUAR).
double shipped(const Line& line) {
  dbf::Area& kartu = store::db().select("Kartu");
  const std::string key = padToField(kartu, "FORM", textAt(line, RFORM)) +
                          padToField(kartu, "INVOICE", textAt(line, RSJ)) + padToField(kartu, "KODE", textAt(line, RKODE));
  // Only the first live ledger row under form, note and item is counted here, unlike shippedOn,
  // which sums every row not marked cancelled. A missing row gives 0, so any positive quantity is
  // refused.
  return seekLive(kartu, key) ? kartu.num("KELUAR") : 0;
}

bool quantityAccepted(Line& line, double qty) {
  if (qty < 0) {
    ui::PESAN("Jumlah tidak boleh minus", "gr+/r");
    return false;
  }
  const double sent = shipped(line);
  // For example, with 48 shipped, a typed 50 is refused with a message showing 48, while 48 itself
  // is accepted.
  if (qty > sent) {
    ui::PESAN("Jumlah melebihi kiriman SJ : " + base::trim(base::TRANSFORM(sent, "9,999,999")), "gr+/r");
    return false;
  }
  return true;
}

bool CHK(Register& reg, base::Value& value, int col) {
  dbf::Session& db = store::db();
  // IDX is the grid's current row, counted from 1, so the line being edited is reg.lines[IDX-1].
  Line& line = reg.lines[size_t(IDX - 1)];
  auto& con = console::screen();
  if (col == RSJ) {
    std::string sj = std::get<std::string>(value);
    dbf::Area& heads = db.select("Invoice");
    // A '?' opens the note picker on Invoice, starting from the text before the '?'. Cancelling
    // gives an empty value, which the blank test below refuses.
    if (const size_t q = sj.find('?'); q != std::string::npos) {
      base::Value v = ui::BANTUAN(heads, 9, 10, 19, 70, {"FORM", "INVOICE", "RELASI", "TANGGAL"},
                                {"Form", "Invoice", "Relasi", "Tanggal"}, 0, 2, sj.substr(0, q));
      const auto* chosen = std::get_if<std::string>(&v);
      sj = chosen ? *chosen : std::string();
    }
    sj = base::pad(sj, 20);
    value = sj;
    // A note is accepted only when its header exists in Invoice. The padded text is written back
    // to the cell even when it is refused.
    if (base::trim(sj).empty() || !seekLive(heads, padToField(heads, "INVOICE", sj))) return false;
    // Switching to another note clears the code, name, boxes and quantity, which belonged to the
    // old note. Retyping the same note keeps them.
    if (!sameCode(sj, textAt(line, RSJ))) {
      setAt(line, RKODE, std::string(10, ' '));
      setAt(line, RNAMA, std::string(20, ' '));
      setAt(line, RBOX, 0.0);
      setAt(line, RQTY, 0.0);
    }
    setAt(line, RSJ, sj);
    setAt(line, RFORM, base::pad(heads.str("FORM"), 5));
    setAt(line, RRELASI, base::pad(heads.str("RELASI"), 9));
    // The register's relation follows the last note accepted, and screen row 6 is refreshed to
    // show it.
    reg.relasi = heads.str("RELASI");
    con.say(6, 14, reg.relasi);
    return true;
  }
  if (col == RKODE) {
    std::string code = std::get<std::string>(value);
    dbf::Area& kartu = db.select("Kartu");
    // The code is looked up only among ledger rows of this line's form and note, so both the
    // picker and the check stay within the chosen note.
    const std::string prefix = padToField(kartu, "FORM", textAt(line, RFORM)) + padToField(kartu, "INVOICE", textAt(line, RSJ));
    if (const size_t q = code.find('?'); q != std::string::npos) {
      base::Value v = ui::BANTUAN(kartu, 9, 10, 19, 70, {"FORM", "INVOICE", "KODE", "KELUAR"},
                                {"Form", "Invoice", "Kode", "keluar"}, 0, 3, prefix + code.substr(0, q));
      const auto* chosen = std::get_if<std::string>(&v);
      code = chosen ? *chosen : std::string();
    }
    code = base::pad(code, 10);
    value = code;
    if (!seekLive(kartu, prefix + padToField(kartu, "KODE", code))) {
      ui::ALERT("Kode Barang " + base::trim(code) + " tidak ada di SJ " + base::trim(textAt(line, RSJ)));
      return false;
    }
    const ItemFacts item = itemFacts(code);
    setAt(line, RKODE, code);
    setAt(line, RNAMA, item.name);
    setAt(line, RDOS, item.dos);
    // Boxes and quantity default from the ledger row only while the quantity is still 0, so a
    // quantity already typed survives a change of code.
    if (numAt(line, RQTY) == 0) {
      setAt(line, RBOX, kartu.num("I_BOX"));
      setAt(line, RQTY, kartu.num("KELUAR"));
    }
    return true;
  }
  if (col == RBOX) {
    const double boxes = std::get<double>(value);
    // Boxes become pieces through the item's dos: 3 boxes of 12 give 36, which must then pass the
    // shipped check.
    const double qty = boxes * numAt(line, RDOS);
    if (boxes < 0 || !quantityAccepted(line, qty)) return false;
    setAt(line, RQTY, qty);
    return true;
  }
  // The remaining editable column, NO, needs no check and is accepted as typed.
  if (col == RQTY) return quantityAccepted(line, std::get<double>(value));
  return true;
}

bool SIMPAN(Register& reg) {
  // If the user declines, the function returns false without saving.
  if (!ui::ASKYT("Yakin data akan disimpan (Y/T)")) return false;
  const bool isNew = base::trim(reg.number).empty();
  auto number = saveRegister(reg);  // a refusal is told by the numbering
  if (!number) return false;
  // Only a new register shows its number, because the number is assigned during the save.
  if (isNew) ui::ALERT("Data barang tidak termuat Expedisi, nomornya : " + base::trim(*number));
  return true;
}

EntryGrid gridSpec(Register& reg) {
  EntryGrid g;
  g.headings = {"NO", "SURAT JALAN", "KODE", "NAMA", " BOX", "      QTY"};
  g.pictures = {"99", "@!", "@!", "@!", "9999", "9,999,999"};
  g.rect = {8, 4, 21, 75};
  g.hintRow = 22;
  g.hint.keys = {"Esc", " F10", " Del"};
  g.hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  g.blankLine = registerBlankLine;
  // Only the note, code, boxes and quantity can be edited; the name, form, dos and relation are
  // filled in by CHK.
  g.editable = [](int col) { return col == RSJ || col == RKODE || col == RBOX || col == RQTY; };
  g.codeCol = RSJ;
  g.qtyCol = RQTY;
  g.escAsks = false;
  // Both callbacks capture reg by reference, so the checks and the save act on whatever register
  // MUNTAH's loop has loaded last.
  g.CHKISI = [&reg](base::Value& v, int col) { return CHK(reg, v, col); };
  g.SAVING = [&reg] { return SIMPAN(reg); };
  return g;
}

void TP() {
  auto& con = console::screen();
  con.clearScreen();
  ui::ISHADOW(0, 2, 23, 77, con.pick("W+/bg", "W/w"));
  const char* rows[] = {" DAFTAR BARANG TIDAK TERMUAT (EXPEDISI)", "", "  Nomor : ....", "Tanggal : .....",
                        "Relasi  :"};
  for (int i = 0; i < 5; ++i) con.say(2 + i, 4, rows[i]);
  con.say(7, 4, std::string(71, '\xC4'));
}

}  // namespace muntah

void MUNTAH() {
  using namespace muntah;
  if (!openRegisterTables()) return;
  const std::string colour(console::screen().pick("Gr+/bg,W+/r+", "W+/w,W/n"));
  Register reg;
  // The grid is built once, before the loop. This works because it holds a reference to reg, and
  // each round assigns a new register into that same object.
  EntryGrid grid = gridSpec(reg);
  Date date = base::today();
  for (;;) {
    TP();
    std::string number(10, ' ');
    reg = loadRegister("", date);
    std::vector<ui::GetField> fields(2);
    // The number's valid callback loads the register. For a blank number it keeps the date already
    // typed; otherwise the loaded register's date replaces it in the date field.
    fields[0] = {4, 14, &number, "@!", colour, [&] {
                   const Date typed = date;
                   const bool ok = LCGETNOMOR(number, reg);
                   if (base::trim(number).empty()) reg.date = typed;
                   date = reg.date;
                   return ok;
                 }, {}, 10};
    fields[1] = {5, 14, &date, "", colour, {}, {}, 0};
    if (ui::READ(fields) == key::ESC) break;
    if (date.empty()) {
      ui::PESAN("Tanggal harus diisi", "gr+/r");
      continue;
    }
    // The date and number in the form replace whatever loading set, in case the date was edited
    // after the number.
    reg.date = date;
    reg.number = number;
    console::screen().say(6, 14, reg.relasi);
    // Only a saved grid resets the date to today for the next register; otherwise the typed date
    // is kept.
    if (runGrid(reg.lines, grid) == GridEnd::Saved) date = base::today();
  }
  store::db().closeAll();
}

void CMUNTAH() {
  using namespace muntah;
  // Printing needs only the item master and the register, not the note and ledger tables.
  if (!openTables({{"MASTBRJ", "MASTBRJ", "KODE"}, {"EXPED7", "EXPED7", "NOMOR"}})) return;
  store::db().select("EXPED7").setRelation(store::db().select("MASTBRJ"), "KODE");
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  std::string number(10, ' ');
  for (;;) {
    ui::ISHADOW(5, 25, 10, 55, con.pick("W+/bg", "W/w"));
    con.say(6, 27, " CETAK BARANG TAKTERMUAT ");
    con.say(8, 27, "   NOMOR : ..........    ");
    Register reg;
    // Each round starts with a fresh Register that the number field's callback fills. The typed
    // number persists between rounds, and Esc on the field ends the screen.
    if (ui::GET({8, 38, &number, "@!", colour, [&] { return LCGETNOMOR(number, reg); }, {}, 10}) == key::ESC) break;
    // More than one line means at least one stored line besides the trailing blank, so a number
    // with no register prints nothing.
    if (reg.lines.size() > 1 && ui::ASKYT("Cetak Form (Y/T)"))
      outputReport(79, "EXPEDISI MUTAH", 2, [&](reports::PageSink& sink) { registerForm(sink, reg); });
  }
  store::db().closeAll();
}

}  // namespace bjadi::returns
