// "Memorandum" (MEMO1): the sales department's list of delivery notes
// handed to the warehouse, and its printed memorandum.
#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "dispatch/dispatch.h"
#include "dispatch/overdue_letter.h"
#include "dispatch/register.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/line_values.h"
#include "output/cetlapor.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "platform/print/raw_port.h"
#include "output/dot_matrix.h"
#include "reports/paged_report.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::dispatch {

using base::pad;
using base::trim;
using entry::Line;
using entry::Lines;

namespace {

// Column 1 holds the 1-based position, and columns 2 to 6 hold the note number, date, relation
// name, relation code and order number. Each text is padded to a fixed width (20, 30, 9, 15), so
// every row has the same shape for the grid.
Line toRow(const RegisterLine& l, int position) {
  Line row;
  entry::setAt(row, 1, double(position));
  entry::setAt(row, 2, pad(l.noSj, 20));
  entry::setAt(row, 3, l.tgSj);
  entry::setAt(row, 4, pad(l.relasiName, 30));
  entry::setAt(row, 5, pad(l.relasi, 9));
  entry::setAt(row, 6, pad(l.noPo, 15));
  return row;
}

// Reads columns 2 to 6 back and trims the padding toRow added, so the blank entry line comes back
// with an empty noSj. The position in column 1 is dropped and is rebuilt from the row's index.
RegisterLine fromRow(const Line& row) {
  return {trim(entry::textAt(row, 2)), entry::dateAt(row, 3), trim(entry::textAt(row, 4)),
          trim(entry::textAt(row, 5)), trim(entry::textAt(row, 6))};
}

// Keeps the header (number, date, found) of `reg` and replaces its lines with the grid rows in
// order. Checks and saves therefore see the lines exactly as they stand on screen, entry line
// included.
Register fromRows(const Register& reg, const Lines& rows) {
  Register r = reg;
  r.lines.clear();
  for (const auto& row : rows) r.lines.push_back(fromRow(row));
  return r;
}

// The printed memorandum: on the printer port ("p") or as a report page.
void printRegister(const Register& reg) {
  const std::string rule(77, '-');
  std::vector<std::string> body;
  int n = 0;
  for (const auto& l : reg.lines) {
    // Lines without a note number, such as the entry line, are skipped, and `n` counts only
    // printed lines. Lines A, blank, B print as numbers 1 and 2.
    if (l.noSj.empty()) continue;
    body.push_back(base::TRANSFORM(double(++n), "999") + " " + pad(l.noPo, 15) + " " + pad(l.noSj, 15) + " " +
                   base::DTOC(l.tgSj) + " " + l.relasiName);
  }
  const std::string city = trim(base::state().STP[5]);  // the company's city
  // Only p or P sends the memorandum to the printer port. Any other key falls through to the
  // report-page path below.
  const int key = ui::PESAN("Siapkan printer, Tekan tomol [p]");
  if (key == 'p' || key == 'P') {
    const std::string on = "\x1bw1", off = "\x1bw0";
    // The whole page is built into one string of CRLF-ended lines so it goes to the port in a
    // single write.
    std::string bytes = on + "PT. RAGA PERSA              M E M O R A N D U M                      F-MK-010" + off +
                        "\r\nISO 9001                                                            Revisi 00\r\n" + on +
                        std::string(29, ' ') + "NOMOR : " + reg.number + off + "\r\nKepada : Bag. Gudang\r\n\r\n" +
                        "Mohon diproses lebih lanjut Sj - Sj, seperti tercantum dibawah ini :         \r\n" + rule +
                        "\r\nNo. No.Po           No. Surat Jalan Tg. Sj     Nama Outlet                   \r\n" + rule +
                        "\r\n";
    for (const auto& b : body) bytes += b + "\r\n";
    bytes += rule + "\r\nAtas perhatian dan kerjasamanya, kami sampaikan terima kasih.\r\n\r\n" + city + ", " +
             base::DTOC(reg.date) + "\r\n\r\n" +
             "   Yang menyerahkan                                        Yang menerima     \r\n\r\n\r\n" +
             "  (                )                                      (             )    \r\n" +
             "    BAG. PENJUALAN                                          BAG. GUDANG\r\n\r\n" +
             "Distribusi : Lbr 1. Gudang,  Lbr 2. Arsip\r\n\x0f" + "dicetak tg. " + base::DTOC(base::today()) +
             ", jam : " + base::timeOfDay() + "\x12\f";
    // open, write and close short-circuit, so the first failing step stops the rest and its error
    // is shown. Either way the function returns without building the report page.
    print::RawPort port(output::rawPrinterTarget());
    if (!port.open() || !port.write(bytes) || !port.close()) ui::PESAN(port.error());
    return;
  }
  reports::SeriesSink sink;
  // With no base name from the sink there is nowhere to write the page, so nothing is printed.
  if (sink.base().empty()) return;
  sink.beginPage(1);
  // Every line goes out with code "N" unless told otherwise; only the title ("NH") and the
  // distribution line ("C") differ.
  auto put = [&](const std::string& t, const char* code = "N") { sink.write({t, code}); };
  put("PT. RAGA PERSA              M E M O R A N D U M                      F-MK-010", "NH");
  put("ISO 9001                                                            Revisi 00");
  put(std::string(29, ' ') + "NOMOR : " + reg.number);
  put("Kepada : Bag. Gudang");
  put("");
  put("");
  put("Mohon diproses lebih lanjut Sj - Sj, seperti tercantum dibawah ini :         ");
  put(rule);
  put("No. No.Po           No. Surat Jalan Tg. Sj     Nama Outlet                   ");
  put(rule);
  // The same numbered body as the port path, so both outputs list the notes identically.
  for (const auto& b : body) put(b);
  put(rule);
  put("Atas perhatian dan kerjasamanya, kami sampaikan terima kasih.");
  put("");
  put(city + ", " + base::DTOC(reg.date));
  put("");
  put("   Yang menyerahkan                                        Yang menerima     ");
  put("");
  put("");
  put("  (                )                                      (             )    ");
  put("    BAG. PENJUALAN                                          BAG. GUDANG");
  put("");
  put("Distribusi : Lbr 1. Gudang,  Lbr 2. Arsip", "C");
  sink.endPage();
  // The page is printed 78 columns wide, one more than the 77-dash rule.
  output::CETLAPOR(sink.base(), 78, sink.pages(), "MEMO", 2);
}

}  // namespace

void MEMO1() {
  // No screen is shown if any of the register's tables fail to open.
  if (!openRegisterTables()) return;
  Register reg;
  // `rows` is the grid's live data (screen.lines points at it). The check and save lambdas capture
  // it by reference, so they always see the current edits.
  Lines rows;
  entry::DocumentScreen screen;
  screen.lines = &rows;
  entry::EntryGrid& grid = screen.grid;
  grid.headings = {"No.", "Nomor SJ", "Tgl SJ", "Relasi"};
  grid.pictures = {"99.", "@!", "", "@!"};
  grid.rect = {11, 5, 21, 74};
  grid.hintRow = 22;
  grid.colours = "w+/b,Gr+/r,br/b,br/b,br/b,br/b,Gr+/g,W+/r";
  grid.hint.keys = {"Esc", " F10", " Del"};
  grid.hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  grid.clock = true;
  grid.escAsks = false;
  grid.blankLine = [](int position) { return toRow(RegisterLine{}, position); };
  // Only the note number is typed; the date, relation and order number are filled in from the
  // accepted note.
  grid.editable = [](int col) { return col == 2; };
  grid.codeCol = 2;
  // A row counts as complete once its note number is filled.
  grid.complete = [](const Line& row) { return !entry::blankAt(row, 2); };
  grid.CHKISI = [&](base::Value& value, int col) {
    std::string typed = std::get_if<std::string>(&value) ? std::get<std::string>(value) : std::string();
    // A "?" opens the invoice lookup, starting at the text typed before it. The picked value
    // replaces the typed one, and a non-text result leaves it empty.
    if (const size_t q = typed.find('?'); q != std::string::npos) {
      dbf::Area& inv = store::db().select("Invoice");
      store::UseOrder order(inv, "INVOICE");
      base::Value v = ui::BANTUAN(inv, 8, 10, 20, 70, {"INVOICE", "TANGGAL", "NOMOR", "RELASI"},
                                  {"No Sj", "Tanggal", "No_PO", "Relasi"}, 0, 1, typed.substr(0, q));
      typed = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    }
    // ui::IDX is used as the 1-based current grid row, so `i` indexes `rows`.
    const size_t i = size_t(ui::IDX - 1);
    // The register is rebuilt from the rows so the check sees every other line as it now stands.
    Register r = fromRows(reg, rows);
    RegisterLine line;
    line.noSj = trim(typed);
    const Verdict v = checkRegisterLine(r, i, line);
    // A rejected number shows the verdict's message only when it has one; returning false refuses
    // the value.
    if (!v.ok) {
      if (!v.message.empty()) ui::PESAN(v.message);
      return false;
    }
    // On acceptance the field keeps the padded number, and the whole row is replaced so the date,
    // relation and order number from the check appear.
    value = pad(line.noSj, 20);
    rows[i] = toRow(line, int(i + 1));
    return true;
  };
  grid.SAVING = [&] {
    // Answering no returns false and leaves the screen as it is.
    if (!ui::ASKYT("Yakin data akan disimpan (Y/T)")) return false;
    const Register r = fromRows(reg, rows);
    const SaveOutcome out = saveRegister(r, base::today());
    // No number back means the save did not happen; its message, if any, is shown and the screen
    // stays.
    if (!out.number) {
      if (!out.message.empty()) ui::PESAN(out.message);
      return false;
    }
    // The copy carries the assigned number, so a new memorandum prints with its number instead of
    // the blank it was entered with.
    Register saved = r;
    saved.number = *out.number;
    // A loaded memorandum is simply offered for printing; a new one first shows the number it was
    // given.
    const std::string question =
        reg.found ? "Cetak Form MEMORANDUM (F-MK-010) (Y/T)" : "Nomor Memorandum [" + *out.number + "], Cetak Form (Y/T)";
    if (ui::ASKYT(question)) printRegister(saved);
    return true;
  };
  const std::string colour = std::string(console::screen().pick("W+/bg,W+/r", "W/w,W+/n"));
  screen.frame = [] {
    auto& con = console::screen();
    con.clearScreen();
    const std::string box(con.pick("W+/bg", "W/w"));
    ui::ISHADOW(1, 0, 23, 79, box);
    ui::CENTER(3, "PT. RAGA PERSA                MEMORANDUM                       F-MK-010", box);
    ui::CENTER(4, "ISO 9001                 NOMOR : ..........                 Revisi 00", box);
    ui::CENTER(5, "                       TANGGAL : ..........", box);
    ui::CENTER(7, "Kepada : Bag. Gudang", box);
    ui::CENTER(8, "Mohon diproses lebih lanjut Sj - Sj, seperti tercantum dibawah ini : ", box);
  };
  screen.fresh = [&] {
    reg = Register{};
    // Ten blanks mark a new memorandum, which takes its number only when saved.
    reg.number = std::string(10, ' ');
    reg.date = base::today();
    rows.clear();
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {4, 38, &reg.number, "@!", colour,
         [&] {
           // A "?" in the number opens the MEMOSJ lookup in number order, starting at the text
           // before the "?".
           if (const size_t q = reg.number.find('?'); q != std::string::npos) {
             dbf::Area& m = store::db().select("MEMOSJ");
             store::UseOrder order(m, "NOMOR");
             base::Value v = ui::BANTUAN(m, 8, 10, 20, 70, {"NOMOR", "TANGGAL", "NO_SJ", "RELASI"},
                                         {"Nomor", "Tanggal", "No Sj", "Relasi"}, 0, 1, reg.number.substr(0, q));
             reg.number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
           }
           // Rows are cleared before any load so lines of a previously shown memorandum do not
           // linger.
           rows.clear();
           // A blank number starts a new memorandum and is accepted without a lookup.
           if (trim(reg.number).empty()) {
             reg.found = false;
             return true;
           }
           // The number is put into memoNumberText's form before it is looked up.
           reg.number = memoNumberText(reg.number);
           if (!loadRegister(reg)) return false;  // a typed number must be on file
           // The loaded lines fill the grid in order, numbered 1, 2, 3 and so on.
           for (const auto& l : reg.lines) rows.push_back(toRow(l, int(rows.size() + 1)));
           return true;
         },
         {}, 10},
        {5, 51, &reg.date, "", colour, {}, {}, 0}};
  };
  entry::runDocumentScreen(screen);
}

}  // namespace bjadi::dispatch

namespace bjadi::dispatch {

namespace {

// The row layout: position, note number (20), date, remark (20), a one-character approval flag,
// memo number (10) and relation name (30).
Line handoverRow(const HandoverLine& l, int position) {
  Line row;
  entry::setAt(row, 1, double(position));
  entry::setAt(row, 2, pad(l.noSj, 20));
  entry::setAt(row, 3, l.tgSj);
  entry::setAt(row, 4, pad(l.ket, 20));
  entry::setAt(row, 5, pad(l.approval, 1));
  entry::setAt(row, 6, pad(l.memo, 10));
  entry::setAt(row, 7, pad(l.relasiName, 30));
  return row;
}

// The braced fields follow HandoverLine's member order: noSj, tgSj, ket, approval, memo,
// relasiName. Reordering either side would put columns into the wrong members.
Handover handoverFromRows(const Handover& h, const Lines& rows) {
  Handover out = h;
  out.lines.clear();
  for (const auto& row : rows)
    out.lines.push_back({trim(entry::textAt(row, 2)), entry::dateAt(row, 3), trim(entry::textAt(row, 4)),
                         trim(entry::textAt(row, 5)), trim(entry::textAt(row, 6)), trim(entry::textAt(row, 7))});
  return out;
}

}  // namespace

void MEMO2() {
  if (!openRegisterTables()) return;
  Handover h;
  Lines rows;
  entry::DocumentScreen screen;
  screen.lines = &rows;
  entry::EntryGrid& grid = screen.grid;
  grid.headings = {"No.", "Nomor SJ", "Tgl SJ", "Keterangan", "App"};
  grid.pictures = {"99.", "@!", "", "@!", "!"};
  grid.rect = {12, 5, 21, 74};
  grid.hintRow = 22;
  grid.colours = "w+/b,Gr+/r,br/b,br/b,br/b,br/b,Gr+/g,W+/r";
  grid.hint.keys = {"Esc", " F10", " Del"};
  grid.hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  grid.escAsks = false;
  // A line added by completing the last one is not yet approved.
  grid.blankLine = [](int position) {
    HandoverLine l;
    return handoverRow(l, position);
  };
  // The note number, remark and approval flag can be typed; the date, memo and relation come from
  // the checked note.
  grid.editable = [](int col) { return col == 2 || col == 4 || col == 5; };
  grid.codeCol = 2;
  grid.complete = [](const Line& row) { return !entry::blankAt(row, 2); };
  grid.CHKISI = [&](base::Value& value, int col) {
    const size_t i = size_t(ui::IDX - 1);
    std::string typed = std::get_if<std::string>(&value) ? std::get<std::string>(value) : std::string();
    // The approval column is checked only against the allowed flags, the remark column is taken as
    // typed, and only the note number gets the full check.
    if (col == 5) return approvalFlagAccepted(trim(typed));
    if (col != 2) return true;
    // Here "?" looks in the register itself (MEMOSJ by note number), since a handed-back note must
    // have been on a memorandum.
    if (const size_t q = typed.find('?'); q != std::string::npos) {
      dbf::Area& m = store::db().select("MEMOSJ");
      store::UseOrder order(m, "NO_SJ");
      base::Value v = ui::BANTUAN(m, 8, 10, 20, 70, {"NO_SJ", "TG_SJ", "NOMOR", "TANGGAL"},
                                  {"No SJ", "Tg Sj", "No Memo", "Tanggal"}, 0, 1, typed.substr(0, q));
      typed = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    }
    Handover cur = handoverFromRows(h, rows);
    // The line starts from the current row, so a remark or approval already typed survives; only
    // the note number is replaced.
    HandoverLine line = cur.lines[i];
    line.noSj = trim(typed);
    const Verdict v = checkHandoverLine(cur, i, line);
    if (!v.ok) {
      if (!v.message.empty()) ui::PESAN(v.message);
      return false;
    }
    value = pad(line.noSj, 20);
    rows[i] = handoverRow(line, int(i + 1));
    return true;
  };
  grid.SAVING = [&] {
    if (!ui::ASKYT("Yakin data akan disimpan (Y/T)")) return false;
    const SaveOutcome out = saveHandover(handoverFromRows(h, rows), base::today());
    // Unlike MEMO1 there is no message and no print after saving; the screen stays only when no
    // number came back.
    return out.number.has_value();
  };
  const std::string colour = std::string(console::screen().pick("Gr+/b,W+/r", "W/w,W+/n"));
  screen.frame = [] {
    auto& con = console::screen();
    con.clearScreen();
    const std::string box(con.pick("Gr+/b", "W/w"));
    ui::ISHADOW(1, 0, 23, 79, box);
    ui::CENTER(3, "PT. RAGA PERSA      Bukti Serah Terima SJ. Kembali           F-GD-010", box);
    ui::CENTER(4, "ISO 9001                 NOMOR : ..........                 Revisi 00", box);
    ui::CENTER(5, "                       TANGGAL : ..........", box);
    ui::CENTER(7, "Kepada : Bag. Pemasaran", box);
    ui::CENTER(8, "Berikut ini kami serahkan kembali Sj. Asli dengan perincian seperti  ", box);
    ui::CENTER(9, "tersebut dibawah ini sebagai bukti bahwa barang sudah diterima       ", box);
  };
  screen.fresh = [&] {
    h = Handover{};
    h.number = proposedHandoverNumber();
    h.date = base::today();
    rows.clear();
  };
  screen.fields = [&] {
    return std::vector<ui::GetField>{
        {4, 38, &h.number, "@!", colour,
         [&] {
           if (const size_t q = h.number.find('?'); q != std::string::npos) {
             dbf::Area& r = store::db().select("REMEMO");
             store::UseOrder order(r, "NOMOR");
             base::Value v = ui::BANTUAN(r, 8, 10, 20, 70, {"NOMOR", "TANGGAL", "NO_SJ", "KET"},
                                         {"Nomor", "Tanggal", "No Sj", "Keterangan"}, 0, 1, h.number.substr(0, q));
             h.number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
           }
           // A blank number is refused here, whereas MEMO1 treats blank as a new memorandum.
           if (trim(h.number).empty()) return false;
           h.number = memoNumberText(h.number);
           rows.clear();
           // A number not on file keeps the typed number for a new handover with no lines.
           if (loadHandover(h))
             for (const auto& l : h.lines) rows.push_back(handoverRow(l, int(rows.size() + 1)));
           return true;
         },
         {}, 10},
        {5, 51, &h.date, "", colour, {}, {}, 0}};
  };
  // The entry line of a handover starts approved.
  screen.beforeGrid = [&] {
    // Added after any loaded lines, so the entry line always comes last.
    HandoverLine l;
    l.approval = "Y";
    rows.push_back(handoverRow(l, int(rows.size() + 1)));
  };
  entry::runDocumentScreen(screen);
}

}  // namespace bjadi::dispatch

namespace bjadi::dispatch {

void LMEMO() {
  if (!openRegisterTables()) return;
  auto& con = console::screen();
  const std::string box(con.pick("W/Br+", "W/w")), text(con.pick("W+/Br+", "W+/w"));
  ui::ISHADOW(5, 20, 10, 60, box);
  con.say(6, 22, "       MEMO PENDING    ", text);
  con.say(7, 22, " RELASI : .........", text);
  con.say(8, 22, " DURASI : .. X 24 Jam", text);
  OverdueRequest r;
  r.today = base::today();
  // The duration starts at overdueDays() and can be changed on the form.
  r.days = overdueDays();
  r.relasi = std::string(9, ' ');
  // The duration is edited as a double for the numeric "99" field and is cast back to whole days
  // after reading.
  double days = r.days;
  const std::string colour(con.pick("W+/Br+,W+/r", "W/w,W+/n"));
  std::vector<ui::GetField> f = {{7, 31, &r.relasi, "@!", colour, {}, {}, 9}, {8, 31, &days, "99", colour, {}, {}, 0}};
  // Esc on the form leaves without producing a letter.
  if (ui::READ(f) == console::key::ESC) return;
  r.days = int(days);
  reports::SeriesSink sink;
  if (sink.base().empty()) return;
  overdueLetter(r, overdueRows(r), sink);
  // The overdue letter is printed 113 columns wide.
  output::CETLAPOR(sink.base(), 113, sink.pages(), "MEMOSJ", 2);
}

}  // namespace bjadi::dispatch
