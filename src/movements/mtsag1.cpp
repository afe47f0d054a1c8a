// "Mutasi Keluar Gudang": the outgoing side of a two-step transfer.
#include "common/dates.h"
#include "movements/mts_common.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/entry/item_facts.h"
#include "ui/entry/numbering.h"
#include "ui/entry/stock_rules.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace mtsag1 {

using namespace ui::entry;
using namespace mts;
using ui::IDX;

namespace {

struct Screen {
  WorkingSet ws;
  Header header;
  Lines lines;
};

std::vector<LineStock> stockOf(const Lines& lines) {
  std::vector<LineStock> out;
  for (const auto& l : lines) out.push_back({textAt(l, KODE), numAt(l, QTY), numAt(l, OLDQTY)});
  return out;
}

std::string branchText(const WorkingSet& ws) { return ws.branch == ' ' ? "" : std::string(1, ws.branch); }

}  // namespace

void TP() {
  auto& con = console::screen();
  con.clearScreen();
  ui::ISHADOW(1, 8, 23, 71, con.pick("W+/bg", "W/w"));
  ui::CENTER(2, "MUTASI BARANG ANTAR GUDANG");
  con.say(4, 10, "NOMOR   : ....................");
  con.say(5, 10, "TANGGAL : ..........");
  con.say(6, 10, "GUDANG  : ....   Stock : .........        ke GUDANG :      ");
  con.say(7, 9, std::string(62, '-'));
}

// The remaining stock of the current line's item in the sending warehouse.
void SISASTOCK(Screen& s) {
  if (IDX < 1 || size_t(IDX) > s.lines.size()) return;
  dbf::Area& stock = store::db().select("Stock");
  const std::string code = textAt(s.lines[size_t(IDX - 1)], KODE);
  double rest = remainingFor(balanceOf(stock, s.header.sender, code), stockOf(s.lines), size_t(IDX - 1));
  ui::CETAK(6, 35, rest, console::screen().pick("W+/bg", "W/w"), "9,999,999", true);
}

bool CHKISI(Screen& s, ui::Value& value, int col) {
  Line& line = s.lines[size_t(IDX - 1)];
  dbf::Session& db = store::db();
  const std::string& wh = s.header.sender;
  if (col == KODE) {
    std::string code = std::get<std::string>(value);
    const size_t q = code.find('?');
    if (q != std::string::npos) {
      dbf::Area& stock = db.select("Stock");
      stock.setFilter([wh](dbf::Area& a) { return a.str("GUDANG") == wh; });
      ui::Value v = ui::BANTUAN(stock, 9, 12, 20, 66,
                                {"KODE", "GUDANG",
                                 ui::BantuanColumn("Nama", [](dbf::Area&) { return store::db().select("MASTBRJ").str("NAMA"); }),
                                 "JUMLAH"},
                                {"Kode", "Gudang", "Nama", "Jumlah"}, 0, 1, wh + code.substr(0, q));
      stock.clearFilter();
      code = pad(std::get_if<std::string>(&v) ? std::get<std::string>(v) : "", 10);
      value = code;
    }
    code = pad(code, 10);
    if (!hasBalance(db.select("Stock"), wh, code)) {
      ui::PESAN("Kode " + ui::trim(code) + " digudang " + wh + " tidak terdaftar");
      return false;
    }
    if (!sameCode(code, textAt(line, KODE))) {
      ItemFacts item = itemFacts(code);
      setAt(line, NAMA, item.name);
      setAt(line, HARGA, item.harga4);
      setAt(line, BOX, 0.0);
      setAt(line, PAK, 0.0);
      setAt(line, QTY, 0.0);
    }
    setAt(line, KODE, code);
  } else if (col == BOX || col == PAK) {
    ItemFacts item = itemFacts(textAt(line, KODE));
    double boxes = col == BOX ? std::get<double>(value) : numAt(line, BOX);
    double packs = col == PAK ? std::get<double>(value) : numAt(line, PAK);
    setAt(line, QTY, piecesOf(boxes, packs, 0, item.dos, item.pak));
  } else if (col == QTY) {
    setAt(line, QTY, std::get<double>(value));
  }
  const std::string code = textAt(line, KODE);
  double avail = availableFor(balanceOf(db.select("Stock"), wh, code), stockOf(s.lines), size_t(IDX - 1), false);
  if (avail - numAt(line, QTY) < 0 && !store::LOLOS(code)) {
    setAt(line, QTY, 0.0);
    if (col == QTY) value = 0.0;
    ui::PESAN("Stock Tidak Cukup, stock tinggal : " + ui::TRANSFORM(avail, "9,999,999"));
    return false;
  }
  return true;
}

bool SAVING(Screen& s) {
  if (!confirmSave()) return false;
  dbf::Session& db = store::db();
  const std::string branch = branchText(s.ws);
  const std::string kdcb = branchPrefix(db.select("SETUP"), branch);
  const Date today = common::today();
  store::MovementDocument doc;
  doc.form = std::string(OUT_FORM);
  doc.invoice = ui::trim(s.header.number);
  doc.header = {{"TANGGAL", s.header.date}, {"GUDANG", s.header.sender}, {"SALES", s.header.receiver},
                {"KDCB", kdcb}, {"OP", std::string("M-")}, {"AUDIT", today},
                {"CODE_ID", std::string("0")}, {"OPERATOR", s.ws.operatorNik}};
  doc.rowFields = {{"TANGGAL", s.header.date}, {"KDCB", kdcb}, {"OP", std::string("M-")},
                   {"KTR", std::string("MUTASI GUDANG")}, {"CODE_ID", std::string("0")},
                   {"OPERATOR", s.ws.operatorNik}};
  for (const auto& l : s.lines) {
    store::MovementLine ml;
    ml.kode = textAt(l, KODE);
    ml.gudang = s.header.sender;
    ml.keluar = numAt(l, QTY);
    ml.fields = {{"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)}, {"HARGA", numAt(l, HARGA)}};
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  doc.checkAvailability = true;
  const bool isNew = doc.invoice.empty();
  store::MovementSaveHooks hooks;
  hooks.refuse = [](const std::string& m) { ui::PESAN(m, "gr+/r"); };
  hooks.assignNumber = [&]() -> std::string {
    auto n = takeNextNumber(db.select("SETUP"), branch);
    if (!n) ui::PESAN("Setup CABANG" + branch + " tidak ada, nomor mutasi tidak bisa dibuat", "gr+/r");
    return n.value_or("");
  };
  auto number = store::saveMovement(std::move(doc), hooks);
  if (!number) return false;
  if (isNew) ui::PESAN("NOMOR MUTASI KELUAR ini adalah " + *number);
  return true;
}

}  // namespace mtsag1

void MTSAG1() {
  using namespace mtsag1;
  auto ws = ui::entry::branchAccess("G", "3", "4");
  if (!ws) return;
  if (!ui::entry::openDocumentTables(ws->branch)) return;
  Screen s;
  s.ws = *ws;
  auto& con = console::screen();
  ui::entry::EntryGrid grid = mts::gridSpec();
  grid.CHKISI = [&](ui::Value& v, int col) { return CHKISI(s, v, col); };
  grid.SISASTOCK = [&] { SISASTOCK(s); };
  grid.SAVING = [&] { return SAVING(s); };
  const std::string fieldColour = std::string(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  for (;;) {
    TP();
    s.header = mts::Header{};
    s.header.number = std::string(20, ' ');
    s.header.date = common::today();
    s.lines.clear();
    std::vector<ui::GetField> fields(4);
    fields[0] = {4, 20, &s.header.number, "@!", fieldColour,
                 [&] { return LCGETDATA(s.header.number, false, s.header, s.lines); }, {}, 20};
    fields[1] = {5, 20, &s.header.date, "", fieldColour, {}, {}, 0};
    fields[2] = {6, 20, &s.header.sender, "@!", fieldColour, {}, {}, 4};
    fields[3] = {6, 64, &s.header.receiver, "@!", fieldColour, {}, {}, 4};
    if (ui::READ(fields) == key::ESC) break;
    if (s.header.sender == s.header.receiver) {
      ui::PESAN("gudang tidak boleh sama");
      continue;
    }
    s.lines.push_back(mts::blankLine(int(s.lines.size()) + 1));
    ui::entry::runGrid(s.lines, grid);
  }
  ui::entry::closeTables();
}

}  // namespace bjadi::movements
