// RPMBJ: realising production's requests for finished goods ("PMBBJ" job,
// "PMBJN" non-job) out of branch P's stock (request_rules.h).
#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "entry/datecheck.h"
#include "entry/document_number.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "entry/warehouse_check.h"
#include "movements/entry_screen.h"
#include "movements/transfer_screen.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "production/production.h"
#include "production/pick_rows.h"
#include "production/production_db.h"
#include "production/request_rules.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::production {

namespace requests {

using namespace entry;
using ui::IDX;

// Column numbers of a grid line as numAt and setAt take them; REQUEST is a column not in the
// headings that holds the line's index into Screen::requests, which requestOf follows.
enum Col { NOMOR = 1, JOB = 2, KODE = 3, GUDANG = 4, QTY = 5, SATUAN = 6, KET = 7, REQUEST = 8 };

namespace {

// The state every callback bound in run() shares: sql is the production connection opened once per
// run, requests holds every RequestLine created, blank ones included, and lines holds the grid
// rows that point into it by index.
struct Screen {
  std::string kind;
  std::unique_ptr<sql::Connection> sql;
  std::string nik, warehousePrefix;
  Date date;
  // Four blanks until the warehouse field is read; blank() copies it into each new line, so lines
  // started before a change keep the old warehouse.
  std::string warehouse = "    ";
  // This file only appends to it and clears it only together with lines, so the indexes the grid
  // lines hold stay valid.
  std::vector<RequestLine> requests;  // a grid line's element REQUEST indexes it
  Lines lines;
  DocumentNumber docNumber;
};

// The KODE column shows the issued item, not the requested code; the index travels as a double
// because the REQUEST cell is numeric.
Line gridLine(const RequestLine& r, size_t index) {
  return Line{r.number, r.job, r.issued, r.warehouse, r.quantity, r.unit, r.remark, double(index)};
}

// at() throws std::out_of_range when a line's index is past the end of the list.
RequestLine& requestOf(Screen& s, const Line& line) { return s.requests.at(size_t(numAt(line, REQUEST))); }

// A new empty line (its request entry kept in the list).
Line blank(Screen& s) {
  // The blanks match the field widths (10 for numbers and codes, 5 for the unit, 20 for the
  // remark), so padded comparisons and blank checks behave as on a read line.
  RequestLine r;
  r.number = std::string(10, ' ');
  r.job = r.issued = r.requested = std::string(10, ' ');
  r.warehouse = s.warehouse;
  r.unit = std::string(5, ' ');
  r.remark = std::string(20, ' ');
  // The entry is appended before the grid line is built, so size() - 1 is its index: with three
  // entries the new line points at entry 3.
  s.requests.push_back(r);
  return gridLine(r, s.requests.size() - 1);
}

void frame(const Screen& s) {
  movements::drawEntryFrame(7, 2,
                            s.kind == "PMBBJ" ? "REALISASI PERMINTAAN MATERIAL BARANG JADI (JOB)"
                                              : "REALISASI PERMINTAAN MATERIAL BARANG JADI (NON JOB)",
                            4, 1,
                            {"Nomor   : ..........   Diserahkan : .......... ....................",
                             "Tanggal : ..........   Diketahui  : .......... ....................",
                             "                       Gudang     : ....       ...................."});
  // Rows 19 to 22 hold the captions whose values showLine writes at columns 16 and 58; the two
  // must be moved together.
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  con.say(19, 1, "Kode diminta :                /                 Gudang :", colour);
  con.say(20, 1, " Brg diminta :                                 Peminta :", colour);
  con.say(21, 1, "diminta/Real :              /                    Mesin :", colour);
  con.say(22, 1, " Brg dikirim :                                   Saldo :", colour);
}

void showLine(Screen& s) {
  // IDX is the grid's 1-based current row; out of range (an empty grid) nothing is shown.
  if (IDX < 1 || size_t(IDX) > s.lines.size()) return;
  const RequestLine& r = requestOf(s, s.lines[size_t(IDX - 1)]);
  auto& con = console::screen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  con.say(19, 16, base::pad(r.requested, 10), colour);
  // What is still open, e.g. 100 requested with 40 realised before shows 60.
  ui::CETAK(19, 27, r.open(), colour, "9999999.99", true);
  con.say(19, 38, base::pad(r.requestedUnit, 5), colour);
  con.say(19, 58, base::pad(r.warehouse, 4), colour);
  con.say(20, 16, base::pad(itemFacts(base::trim(r.requested)).name, 30), colour);
  con.say(20, 58, base::pad(costCentreName(r.costCentre), 20), colour);
  ui::CETAK(21, 16, r.requestedQty, colour, "999,999,999.99", true);
  ui::CETAK(21, 31, r.realisedBefore, colour, "999,999,999.99", true);
  con.say(21, 58, base::pad(machineName(r.machine), 20), colour);
  con.say(22, 16, base::pad(itemFacts(base::trim(r.issued)).name, 30), colour);
  // The balance of the issued item, not the requested one, in the line's warehouse; 0 when Stock
  // has no record.
  ui::CETAK(22, 58, stockOf(r.warehouse, r.issued), colour, "9,999,999.99", true);
}

// The request number cell: the request's lines fill the current line and
// the lines after it.
bool requestCell(Screen& s, base::Value& value) {
  // A blank cell is accepted without loading anything, leaving the line's entry as it is.
  std::string typed = std::get<std::string>(value);
  if (base::trim(typed).empty()) return true;
  try {
    // A '?' lists the headers whose number begins with the text before it, e.g. "2403?" lists
    // those starting "2403".
    if (const size_t q = typed.find('?'); q != std::string::npos) {
      sql::Result r = requestHeaders(*s.sql, s.kind, typed.substr(0, q));
      if (r.rowCount() == 0) {
        ui::PESAN("Form permintaan " + s.kind + base::trim(typed.substr(0, q)) + " bahan tidak ketemu ");
        return false;
      }
      ui::GridRows rows;
      for (size_t n = 1; n <= r.rowCount(); ++n)
        rows.push_back({base::pad(r.text(n, "nomor"), 10), base::pad(r.text(n, "form"), 5), r.date(n, "tanggal"),
                        base::pad(r.text(n, "mh"), 10), base::pad(r.text(n, "spv"), 20)});
      typed = pickRow(std::move(rows), {"Nomor", "Form", "Tanggal", "MH", "SPV"}, {"@!", "@!", "", "@!", "@!"});
      // Cancelling the list blanks the cell and refuses it.
      if (base::trim(typed).empty()) {
        value = std::string(10, ' ');
        return false;
      }
    }
    std::vector<RequestLine> loaded = readRequest(*s.sql, s.kind, typed, s.warehouse);
    if (loaded.empty()) {
      ui::PESAN("Form permintaan " + s.kind + base::trim(typed) + " bahan tidak ketemu ");
      return false;
    }
    // The first loaded line overwrites the current line's entry in place, keeping its index; the
    // others get new entries and are inserted right after it in request order, e.g. at row index 2
    // with three loaded lines they land at 3 and 4.
    const size_t at = size_t(IDX - 1);
    requestOf(s, s.lines[at]) = loaded.front();
    s.lines[at] = gridLine(loaded.front(), size_t(numAt(s.lines[at], REQUEST)));
    for (size_t i = 1; i < loaded.size(); ++i) {
      s.requests.push_back(loaded[i]);
      s.lines.insert(s.lines.begin() + long(at + i), gridLine(loaded[i], s.requests.size() - 1));
    }
    // The cell takes the loaded number, replacing text typed with a '?'.
    value = loaded.front().number;
    // When the request's lines end the grid a blank line is appended for the next request: a
    // three-row grid at index 2 with three loaded lines grows to 5, and 2 + 3 == 5 adds the blank.
    if (at + loaded.size() == s.lines.size()) s.lines.push_back(blank(s));
  } catch (const sql::Error& e) {
    // A database failure is shown and the cell refused; lines loaded before the failure stay.
    showSqlFailure(e.what());
    return false;
  }
  return true;
}

// Checks the edited cell and keeps the RequestLine and its grid Line in step; false refuses the
// value, true accepts it.
bool CHK_ISI(Screen& s, base::Value& value, int col) {
  if (col == NOMOR) return requestCell(s, value);
  Line& line = s.lines[size_t(IDX - 1)];
  RequestLine& r = requestOf(s, line);
  if (col == KODE) {
    std::string code = std::get<std::string>(value);
    // A '?' opens the MASTBRJ browser from the text before it; a non-text result leaves the code
    // blank, which the lookup below then refuses.
    if (const size_t q = code.find('?'); q != std::string::npos) {
      base::Value v = ui::BANTUAN(store::db().select("MASTBRJ"), 9, 10, 20, 70,
                                  {"KODE", "GOLONGAN", "NAMA", "SATUAN", "JUMLAH", "HRG_RATA"},
                                  {"Kode", "Golong", "Nama", "Satuan", "jumlah", "hrg_rata"}, 0, 1, code.substr(0, q));
      code = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    }
    const ItemFacts item = itemFacts(base::trim(code));
    if (!item.found) {
      ui::PESAN("Kode Barang " + base::trim(code) + " tidak ada");
      return false;
    }
    // Stored trimmed and padded to 10 so comparisons with the request's padded fields hold.
    r.issued = base::pad(base::trim(code), 10);
    value = r.issued;
    r.unit = base::pad(item.satuan, 5);
    // A request line without a unit takes the item's unit.
    if (base::trim(r.requestedUnit).empty()) r.requestedUnit = r.unit;
    r.price = item.hrgRata;
    // The suggested quantity is the smaller of what is open and the stock, never below 0: open 60
    // with stock 45 gives 45, and an over-realised line with open -5 gives 0.
    r.quantity = std::max(0.0, std::min(r.open(), stockOf(r.warehouse, r.issued)));
    setAt(line, SATUAN, r.unit);
    setAt(line, KODE, r.issued);
    setAt(line, QTY, r.quantity);
    return true;
  }
  if (col == QTY) {
    double v = std::get<double>(value);
    // A negative or too large quantity is not refused but reset to what is open, e.g. 80 typed
    // against 60 open becomes 60.
    if (v > r.open() || v < 0) v = r.open();
    // The stock check uses the quantity after that reset; a shortfall sets the quantity to 0 and
    // refuses the cell.
    if (stockOf(r.warehouse, r.issued) - v < 0) {
      ui::PESAN("stock tidak mencukupi");
      value = 0.0;
      r.quantity = 0;
      setAt(line, QTY, 0.0);
      return false;
    }
    value = v;
    r.quantity = v;
    setAt(line, QTY, v);
    return true;
  }
  // The remark is kept padded to its width of 20; other columns are accepted as typed.
  if (col == KET) r.remark = base::pad(std::get<std::string>(value), 20);
  return true;
}

// F9: what earlier realisations issued for the current line.
void history(Screen& s) {
  if (IDX < 1 || size_t(IDX) > s.lines.size()) return;
  const RequestLine& r = requestOf(s, s.lines[size_t(IDX - 1)]);
  const std::vector<EarlierIssue> issues = earlierIssues(r.number, r.position);
  // The window opens only for a line with a request number and at least one earlier issue.
  if (base::trim(r.number).empty() || issues.empty()) return;
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  const std::string colour(con.pick("W+/bg", "W/w"));
  ui::ISHADOW(7, 20, 22, 77, colour);
  con.say(7, 20 + (58 - 20) / 2, "History Realisasi PM", colour);
  con.say(8, 22, "   Total Permintaan :", colour);
  ui::CETAK(8, 44, r.requestedQty, colour, " 9,999,999.99", true);
  ui::GridRows rows;
  double sum = 0;
  for (const EarlierIssue& e : issues) {
    // The unit column always reads "PCS  " whatever the item.
    rows.push_back({base::pad(e.document, 10), e.date, e.quantity, std::string("PCS  "), base::pad(e.item, 10)});
    sum += e.quantity;
  }
  con.say(20, 22, " Jumlah TerRealisasi:", colour);
  ui::CETAK(20, 44, sum, colour, " 9,999,999.99", true);
  con.say(21, 22, "        Sisa PMB    :", colour);
  // What is left is the requested quantity minus the sum listed here, not minus the realisedBefore
  // read with the request.
  ui::CETAK(21, 44, r.requestedQty - sum, colour, " 9,999,999.99", true);
  browseRows(std::move(rows), {"No. Real", "Tanggal", "    Qty Real", "Satuan", "Kode"},
             {"@!", "", "9,999,999.99", "@!", "@!"}, {10, 22, 18, 75});
  con.restore(saved);
}

// True only when a document was saved.
bool SIMPAN(Screen& s) {
  if (ui::upperKey(ui::PESAN("Yakin data akan disimpan (Y/T)")) != 'Y') return false;
  std::vector<RequestLine> document;  // the grid's lines, in order
  // Built from the grid's lines in order, so entries in s.requests that no grid line points to are
  // never saved.
  for (const Line& line : s.lines) document.push_back(requestOf(s, line));
  bool any = false;
  // Only lines with a quantity above 0 and a request number count; a trailing blank line does not.
  for (const RequestLine& r : document) any = any || (r.quantity > 0 && !base::trim(r.number).empty());
  if (!any) return false;  // a document without any quantity is not saved
  dbf::Area& setup = store::db().select("SETUP");
  // The counter REAL + kind must exist in SETUP; without it nothing is written.
  if (!store::seekLive(setup, store::padToField(setup, "SETUP", requestCounterKey(s.kind)))) {
    ui::ALERT("Setup untuk nomor REAL " + s.kind + " belum dibuat, Hubungi Admin", {"Batal"});
    return false;
  }
  const std::optional<std::string> saved = saveRequestRealisation(s.kind, s.date, s.warehouse, document, s.nik,
                                                                  s.docNumber, movements::refusalHooks());
  // after() takes the result of the save; a refusal returns false and leaves the lines on screen.
  if (!s.docNumber.after(saved)) return false;
  ui::ALERT("Nomor PROD- ini Adalah : " + *saved + " silahkan dicetak", {"Oke"});
  return true;
}

void run(const std::string& kind) {
  Screen s;
  s.kind = kind;
  s.sql = openProduction();
  if (!s.sql) return;
  access::Clearance c = access::SCREENGUARD("G", "3", access::GuardMode::AlwaysSignIn);
  if (!c.allowed || !c.signedIn) return;
  // A blank branch on the signed-in user stops the screen with a message.
  if (base::trim(c.signedIn->branch).empty()) {
    ui::PESAN("Program ini hanya untuk pusat");
    return;
  }
  s.nik = c.signedIn->nik;
  s.warehousePrefix = base::trim(c.signedIn->warehouse);
  // Besides branch P's tables, the machine and cost-centre catalogues are opened under the aliases
  // "MESIN" and "center" that machineName and costCentreName read.
  if (!openDocumentTables('P') || !openCatalogued("MESIN", "MESIN", "KODE") ||
      !openCatalogued("MASTCOS", "center", "KODE")) {
    closeTables();
    return;
  }
  DocumentScreen screen;
  EntryGrid& grid = screen.grid;
  grid.headings = {"NO. PMB", "NO. JOB", "Kode Barang", "Gudang", "    Qty Real", "Satuan", "Keterangan"};
  grid.pictures = {"@!", "@!", "@!", "@!", "9,999,999.99", "@!", "@!S14"};
  grid.rect = {8, 1, 17, 78};
  grid.colours = "w+/bg,Gr+/r,b/bg,b/bg,b/bg,b/bg,r/w,gr+/b";
  grid.hint.keys = {"Esc", " F10", " F9", " Del"};
  grid.hint.captions = {") Batal,", ") Simpan", ") Info Realisasi", ") Hapus"};
  grid.codeCol = NOMOR;
  grid.qtyCol = QTY;
  grid.wrapCol = KET;
  grid.editable = [](int col) { return col == NOMOR || col == KODE || col == QTY || col == KET; };
  // A line counts as entered when its request number is filled.
  grid.complete = [](const Line& l) { return !blankAt(l, NOMOR); };
  // New lines come only from blank(s), so each has its own entry in s.requests.
  grid.blankLine = [&](int) { return blank(s); };
  bindScreen(screen, s, CHK_ISI, showLine, SIMPAN);
  grid.extraKey = [&](int k) {
    if (k != key::F9) return false;
    history(s);
    return true;
  };
  const std::string colour = movements::fieldColour();
  screen.frame = [&] { frame(s); };
  // Both lists are emptied together so no line keeps an index into a cleared list.
  screen.fresh = [&] {
    s.date = base::today();
    s.requests.clear();
    s.lines.clear();
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {5, 11, &s.date, "", colour, [&] { return CEKTGKIRIM(s.date); }, {}, 0},
        warehouseField(6, 37, &s.warehouse, colour, WorkingSet{'P', s.nik, s.warehousePrefix})};
  };
  // An emptied date leaves the screen.
  screen.leave = [&] { return s.date.empty(); };
  // The grid opens with one blank line to type a request number into.
  screen.beforeGrid = [&] { s.lines.push_back(blank(s)); };
  runDocumentScreen(screen);
  s.sql->close();
}

}  // namespace
}  // namespace requests

// Runs the screen for the kind, "PMBBJ" job or "PMBJN" non-job.
void RPMBJ(const std::string& code, const std::string& kind) { requests::run(kind); }

}  // namespace bjadi::production
