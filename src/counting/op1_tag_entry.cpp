// "Input Tag": enter a count tag or correct a saved one.
#include "base/dates.h"
#include "counting/count_access.h"
#include "counting/count_tables.h"
#include "counting/counting.h"
#include "counting/tag_grid.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "entry/document_screen.h"
#include "entry/item_facts.h"
#include "entry/stock_rules.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::counting {

namespace op1 {

using namespace entry;
using ui::IDX;

// Shared state for the field checks, the grid callbacks and the save. nomor is the tag number as
// typed in the ten-wide field, next is the number offered to a fresh tag, and number holds whether
// the tag was opened or started new.
struct Screen {
  CountAccess access;
  // Starts as ten blanks so that it matches the ten-wide "@!" GET field.
  std::string nomor = std::string(10, ' ');
  Date tanggal;
  std::string next;
  DocumentNumber number;
  Lines lines;
};

// TP draws the fixed frame: a shadowed box on rows 4 to 23, a rule on row 6, the title and the
// labels of the two fields. It is used as screen.frame.
void TP() {
  auto& con = console::screen();
  con.clearScreen();
  ui::SHADOW(4, 1, 23, 78, "W/n");
  con.say(6, 2, std::string(76, '\xC4'), "W/n");
  con.say(5, 53, "Input Tag Stock Opname", "W/n");
  con.say(5, 5, "Nomor Tag :", "W/n");
  con.say(5, 30, "Tanggal :", "W/n");
}

// "?" in the number: the pick list over the tags in number order.
void pickTag(std::string& nomor) {
  // Only a "?" opens the pick list, and the text before it is the starting key: "00012?" starts
  // the list at "00012". Without a "?" the number stays as typed.
  const size_t q = nomor.find('?');
  if (q == std::string::npos) return;
  dbf::Area& tags = store::db().select("Tag1");
  store::UseOrder order(tags, "NOMOR");
  base::Value v = ui::BANTUAN(tags, 8, 5, 18, 69, {"NOMOR", "TANGGAL", "KODE", "GUDANG", "LOKASI", "JUMLAH"},
                            {"Nomor", "tanggal", "Kode", "Gudang", "Lokasi", "Jumlah"}, 0, 1, nomor.substr(0, q),
                            "gr+/br");
  // When the pick list returns anything other than a string, the number becomes empty. It is then
  // padded to ten blanks.
  nomor = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
}

// CNR: a saved tag's lines and date; an unknown number is a new tag.
bool CNR(Screen& s) {
  // Clearing first keeps a number typed again from adding its lines after those of the tag shown
  // before.
  s.lines.clear();
  pickTag(s.nomor);
  // The field keeps the padded ten-character form, while every lookup below uses the trimmed one.
  s.nomor = pad(base::trim(s.nomor), 10);
  const StoredTag tag = loadTag(base::trim(s.nomor));
  // A found tag is opened together with the text of its stored records from tagSnapshot. An
  // unknown number starts a new document under that number.
  if (tag.found)
    s.number.opened(base::trim(s.nomor), tagSnapshot(base::trim(s.nomor)));
  else
    s.number.startNew(base::trim(s.nomor));
  // For a new tag the date stays as it was: the last tag's date, today, or what was typed before.
  if (tag.found) s.tanggal = tag.tanggal;
  // Stored lines are numbered from 1 and take the item name from itemFacts.
  for (const TagLine& t : tag.lines) s.lines.push_back(gridLine(int(s.lines.size()) + 1, t, itemFacts(t.kode).name));
  // One blank entry line always follows, so 3 stored lines give rows 1 to 3 and a blank row 4.
  // Returning true means the number field never refuses a value.
  s.lines.push_back(blankTagLine(int(s.lines.size()) + 1));
  return true;
}

// CHKISI checks the cell just edited on the current line, found as lines[IDX - 1], and fills the
// cells that depend on it. When it returns false a message has been shown and the value is
// refused.
bool CHKISI(Screen& s, base::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  dbf::Session& db = store::db();
  switch (col) {
    case KODE: {
      std::string code = std::get<std::string>(value);
      const size_t q = code.find('?');
      if (q != std::string::npos) {
        base::Value v = ui::BANTUAN(db.select("MASTBRJ"), 8, 5, 18, 72, {"KODE", "GOLONGAN", "NAMA", "JUMLAH"},
                                  {"Kode", "Golongan", "Nama", "Jumlah"}, 0, 1, code.substr(0, q));
        code = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
      }
      // The padded or picked code is written back into value so that the cell shows it.
      code = pad(code, 10);
      value = code;
      // A blank code passes without a lookup. This is what lets an empty line end the entry
      // (saveOnEmptyCode).
      if (base::trim(code).empty()) return true;
      const ItemFacts item = itemFacts(code);
      if (!item.found) {
        ui::PESAN("Kode " + base::trim(code) + " tidak terdaftar", "gr+/r");
        return false;
      }
      setAt(line, NAMA, item.name);
      setAt(line, KODE, code);
      return true;
    }
    case GD: {
      std::string wh = std::get<std::string>(value);
      const size_t q = wh.find('?');
      if (q != std::string::npos) {
        dbf::Area& stock = db.select("Stock");
        store::UseOrder order(stock, "KODE+GUDANG");
        base::Value v = ui::BANTUAN(stock, 8, 5, 18, 72,
                                  {"KODE", "GUDANG", ui::BantuanColumn("Nama", [](dbf::Area& a) {
                                     return itemFacts(a.str("KODE")).name;
                                   }),
                                   "JUMLAH"},
                                  {"Kode", "Gudang", "Nama", "Jumlah"}, 0, 2, textAt(line, KODE) + wh.substr(0, q));
        wh = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
      }
      wh = pad(wh, 4);
      value = wh;
      const std::string code = textAt(line, KODE);
      dbf::Area& stock = db.select("Stock");
      store::UseOrder order(stock, "KODE+GUDANG");
      // A warehouse is accepted only when Stock holds a record for this code and warehouse. The
      // quantity in that record is not looked at.
      if (!stock.seek(store::padToField(stock, "KODE", code) + store::padToField(stock, "GUDANG", wh))) {
        ui::PESAN("Kode " + base::trim(code) + " digudang " + wh + " tidak terdaftar", "gr+/r");
        return false;
      }
      setAt(line, GD, wh);
      return true;
    }
    case BOX:
    case PAK:
    case PCS:
    case QTY: {
      // Every figure must first pass figureProblem: it may not be negative, must be a whole number
      // and may not exceed kMaxTagPieces.
      const double v = std::get<double>(value);
      if (std::string why = figureProblem(v); !why.empty()) {
        ui::PESAN(why, "gr+/r");
        return false;
      }
      // A QTY typed directly is taken as it is; it is not rebuilt from the box, pack and piece
      // cells.
      if (col == QTY) {
        setAt(line, QTY, v);
        return true;
      }
      const ItemFacts item = itemFacts(textAt(line, KODE));
      // The edited cell uses the new value and the other two come from the line. For example, with
      // dos 24 and pak 6, boxes 2, packs 1 and pieces 3 give a QTY from piecesOf. Neither cell is
      // written unless both checks pass.
      const double boxes = col == BOX ? v : numAt(line, BOX);
      const double packs = col == PAK ? v : numAt(line, PAK);
      const double pieces = col == PCS ? v : numAt(line, PCS);
      const double qty = piecesOf(boxes, packs, pieces, item.dos, item.pak);
      // The total is checked again because a figure that passes on its own can still give too many
      // pieces once it is multiplied out.
      if (std::string why = figureProblem(qty); !why.empty()) {
        ui::PESAN(why, "gr+/r");
        return false;
      }
      setAt(line, col, v);
      setAt(line, QTY, qty);
      return true;
    }
    // Any other column is accepted unchanged.
    default:
      return true;
  }
}

}  // namespace op1

void OP1() {
  using namespace op1;
  const auto access = startupBranch(true);
  // The function returns before drawing anything when access is refused or the count tables fail
  // to open.
  if (!access || !openCountTables(CountUse::TagEntry, access->branch)) return;
  Screen s;
  s.access = *access;
  // The number offered follows the last tag in number order, so a last tag of "0000000041" gives
  // "0000000042". An empty stored date falls back to today.
  if (const auto last = lastTag()) {
    s.next = nextTagNumber(last->nomor);
    s.tanggal = last->tanggal.empty() ? base::today() : last->tanggal;
  } else {
    s.next = nextTagNumber("");
    s.tanggal = base::today();
  }
  DocumentScreen screen;
  screen.lines = &s.lines;
  EntryGrid& grid = screen.grid;
  grid = tagGridSpec(s.lines);
  // NO and NAMA are filled in by the code, never typed.
  grid.editable = [](int col) { return col != NO && col != NAMA; };
  grid.saveOnEmptyCode = true;
  grid.emptyCodeQuestion = "Yakin data akan disimpan (Y/T)";
  grid.CHKISI = [&](base::Value& v, int col) { return CHKISI(s, v, col); };
  // Tab opens the stock check window for the current line. Any other key returns false and is left
  // to the grid.
  grid.extraKey = [&](int k) {
    if (k != key::TAB) return false;
    CEKSTOCKDIGUDANG(s.lines, IDX, s.nomor);
    return true;
  };
  // next is passed by reference, so after a successful save fresh offers the number that follows
  // the saved one.
  grid.SAVING = [&] { return SAVING(s.lines, s.nomor, s.tanggal, s.next, s.access.operatorNik, s.number); };
  const std::string colour = "Gr+/n,Gr+/r";
  screen.frame = TP;
  // A fresh document starts at the offered number with no lines and as a new number.
  screen.fresh = [&] {
    s.nomor = s.next;
    s.lines.clear();
    s.number.startNew(s.nomor);
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {5, 17, &s.nomor, "@!", colour, [&] { return CNR(s); }, {}, 10},
        {5, 40, &s.tanggal, "", colour, [&] {
           // The date is accepted only when countDateProblem returns empty text.
           const std::string why = countDateProblem(s.tanggal);
           if (!why.empty()) ui::PESAN(why, "gr+/r");
           return why.empty();
         }, {}, 0}};
  };
  // A blank number leaves the screen.
  screen.leave = [&] { return base::trim(s.nomor).empty(); };
  // A loaded tag already ends with its entry line.
  screen.beforeGrid = [&] {
    // fresh leaves the lines empty, so CNR loads the tag or starts it under the fresh number
    // before the grid opens.
    if (s.lines.empty()) CNR(s);
  };
  runDocumentScreen(screen);
}

}  // namespace bjadi::counting
