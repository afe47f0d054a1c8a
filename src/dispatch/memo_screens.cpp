// The memo screens: one entry screen, one approval box and one print box,
// each described per kind.
#include <algorithm>
#include <optional>

#include "access/guard.h"
#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "dispatch/dispatch.h"
#include "dispatch/driver_lists.h"
#include "dispatch/memo_chain.h"
#include "dispatch/memo_desk.h"
#include "dispatch/memo_forms.h"
#include "entry/document_screen.h"
#include "entry/entry_grid.h"
#include "entry/entry_tables.h"
#include "entry/line_values.h"
#include "lookups/lookups.h"
#include "output/cetlapor.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "store/access.h"
#include "store/stock/memo_check.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/grid.h"
#include "ui/message.h"

namespace bjadi::dispatch {

using base::trim;
using entry::Line;
using entry::Lines;
namespace key = console::key;

// Only an operator who actually signed in passes. Branch "G" picks a branch code, and is refused
// if "G" remains; a blank branch opens the unsuffixed set.
std::optional<Desk> openDesk() {
  access::Clearance c = access::SCREENGUARD("L", "3", access::GuardMode::AlwaysSignIn);
  if (!c.allowed || !c.signedIn) return std::nullopt;
  std::string branch = trim(c.signedIn->branch);
  if (branch == "G") {
    branch = lookups::KODECABANG();
    if (branch == "G") return std::nullopt;
  }
  Desk d{*c.signedIn, branch.empty() ? ' ' : branch[0]};
  if (!openMemoTables(d.branch)) return std::nullopt;
  return d;
}

namespace {

std::string memoFieldColour() { return std::string(console::screen().pick("Gr+/bg,W+/r+", "W+/w,W/n")); }

// Normalises the code in place to trimmed uppercase padded to six before it is looked up, so the
// stored code always has that form.
bool branchCodeKnown(std::string& code) {
  std::string value, name;
  code = base::pad(base::upper(trim(code)), 6);
  return lookups::GETCB(code, value, name);
}

// The number field: "?" picks from the memos of the branch code.
void pickNumber(int kind, const std::string& kdcb, std::string& number) {
  const size_t q = number.find('?');
  if (q == std::string::npos) return;
  dbf::Area& h = store::db().select(std::string(store::memoStage(kind).header));
  store::UseOrder order(h, "KDCB+NOMOR");
  base::Value v = ui::BANTUAN(h, 8, 10, 20, 70, {"KDCB", "NOMOR", "TANGGAL", "NOTES"},
                              {"cabang", "nomor", "tanggal", "notes"}, 0, 2,
                              store::padToField(h, "KDCB", trim(kdcb)) + number.substr(0, q));
  number = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
}

// Elements of a grid line past the visible ones: the memo line's facts.
enum Hidden { H_REL = 10, H_FORM, H_KIRIM, H_CARTON, H_TGK, H_JAM, H_NOTES, H_KRM, H_SJDATE, H_VALUE };

// `n` counts from 1; a short row or a non-flag element reads as false.
bool flagAt(const Line& row, int n) {
  return row.size() >= size_t(n) && std::get_if<bool>(&row[size_t(n - 1)]) && std::get<bool>(row[size_t(n - 1)]);
}

// The visible columns depend on the kind, and each kind's editable columns are among them. The
// hidden elements always copy every fact, so columns a kind never shows survive the round trip.
Line toRow(int kind, const MemoLine& l, int position) {
  Line row;
  using entry::setAt;
  // The relation's code; the receivables memo, with room, shows its name.
  const std::string name = kind == RECEIVABLES && !trim(l.invoice).empty() ? base::pad(relationOf(l.relasi).name, 20)
                                                                            : base::pad(l.relasi, 9);
  setAt(row, 1, double(position));
  setAt(row, 2, base::pad(l.invoice, 20));
  switch (kind) {
    case ADMIN:
      setAt(row, 3, l.sjDate);
      setAt(row, 4, name);
      setAt(row, 5, l.carton);
      break;
    case DRIVER:
      setAt(row, 3, l.tgKirim);
      setAt(row, 4, l.sjDate);
      setAt(row, 5, name);
      setAt(row, 6, l.carton);
      break;
    case RETURN:
      setAt(row, 3, l.sjDate);
      setAt(row, 4, name);
      setAt(row, 5, l.tgKirim);
      setAt(row, 6, base::pad(l.jam, 5));
      setAt(row, 7, base::pad(l.notes, 60));
      setAt(row, 8, l.terkirim);
      break;
    case EXPEDITION:
      setAt(row, 3, l.sjDate);
      setAt(row, 4, base::pad(l.relasi, 9));
      setAt(row, 5, l.value);
      setAt(row, 6, l.terkirim);
      setAt(row, 7, base::pad(l.notes, 60));
      break;
    // The receivables memo (kind 4).
    default:
      setAt(row, 3, l.sjDate);
      setAt(row, 4, l.kirim);
      setAt(row, 5, name);
      break;
  }
  setAt(row, H_REL, l.relasi);
  setAt(row, H_FORM, l.form);
  setAt(row, H_KIRIM, l.kirim);
  setAt(row, H_CARTON, l.carton);
  setAt(row, H_TGK, l.tgKirim);
  setAt(row, H_JAM, l.jam);
  setAt(row, H_NOTES, l.notes);
  setAt(row, H_KRM, l.terkirim);
  setAt(row, H_SJDATE, l.sjDate);
  setAt(row, H_VALUE, l.value);
  return row;
}

// Starts from the hidden elements, then takes the visible columns that the kind lets the operator
// edit: the planned date for the driver; date, time, remark and flag for the return; flag and
// remark for the expedition.
MemoLine fromRow(int kind, const Line& row) {
  using entry::dateAt;
  using entry::numAt;
  using entry::textAt;
  MemoLine l;
  l.invoice = textAt(row, 2);
  l.relasi = textAt(row, H_REL);
  l.form = textAt(row, H_FORM);
  l.kirim = dateAt(row, H_KIRIM);
  l.carton = numAt(row, H_CARTON);
  l.tgKirim = dateAt(row, H_TGK);
  l.jam = textAt(row, H_JAM);
  l.notes = textAt(row, H_NOTES);
  l.terkirim = flagAt(row, H_KRM);
  l.sjDate = dateAt(row, H_SJDATE);
  l.value = numAt(row, H_VALUE);
  if (kind == DRIVER) l.tgKirim = dateAt(row, 3);
  if (kind == RETURN) {
    l.tgKirim = dateAt(row, 5);
    l.jam = textAt(row, 6);
    l.notes = textAt(row, 7);
    l.terkirim = flagAt(row, 8);
  }
  if (kind == EXPEDITION) {
    l.terkirim = flagAt(row, 6);
    l.notes = textAt(row, 7);
  }
  return l;
}

struct KindScreen {
  const char* title;
  std::vector<std::string> headings, pictures;
  ui::GridRect rect;
  int hintRow;
  std::vector<int> editable;
};

// Indexed by kind - 1, so `kind` must be 1 to 5. `editable` lists the grid columns the operator
// may type in.
const KindScreen& kindScreen(int kind) {
  static const KindScreen screens[] = {
      {"       DAFTAR SURAT JALAN yg DISERAHKAN ke GUDANG       ",
       {"No.", "Nomor SJ", "Tgl SJ", "Relasi", "     Colly"},
       {"99.", "@!", "", "@!", "999,999.99"},
       {8, 12, 21, 67}, 22, {2}},
      {"             DAFTAR SURAT JALAN yg DISERAHKAN KE DRIVER              ",
       {"No.", "Nomor SJ", "Tg Kirim", "Tgl SJ", "Relasi", "     Colly"},
       {"99.", "@!", "", "", "@!", "999,999.99"},
       {8, 5, 21, 74}, 23, {2, 3}},
      {"         DAFTAR SURAT JALAN YANG DIKEMBALIKAN ADMINISTRASI PEMASARAN         ",
       {"NO.", "NOMOR SJ", "TG. SJ", "RELASI", "TG.REAL", "JAM", "KETERANGAN/ALASAN", "KRM"},
       {"99.", "@!S13", "", "@!", "", "99:99", "@!S16", "Y"},
       {8, 1, 21, 78}, 22, {2, 5, 6, 7, 8}},
      {"          DAFTAR SURAT JALAN YANG DISERAHKAN KE ADMINISTRASI PIUTANG          ",
       {"No.", "Nomor SJ", "Tgl SJ", "TG.KIRIM", "RELASI"},
       {"99.", "@!S13", "", "", "@!"},
       {8, 12, 21, 67}, 22, {2}},
      {"                 EXPEDISI SURAT JALAN ke FINANCE                ",
       {"No.", "Nomor SJ", "Tgl SJ", "Relasi", "             Nilai", "KRM", "NOTES"},
       {"9999", "@!S15", "", "@!", "99,999,999,999.99", "Y", "@!S30"},
       {7, 8, 21, 72}, 22, {6, 7}},
  };
  return screens[kind - 1];
}

struct EntryState {
  Desk desk;
  Memo memo;
  Lines rows;
  // Number of the previous-stage memo typed into the header, ten wide like a memo number.
  std::string eksMemo = std::string(10, ' ');
  std::string filter = std::string(20, ' ');  // the expedition's "NO.SJ"
  Date from, to;                              // the expedition's period
};

// A new expedition with an empty grid fills it; nothing found sends the
// operator back to the form.
bool fillExpedition(EntryState& s) {
  // Only a new expedition with an empty grid is filled; every other case passes unchanged.
  if (s.memo.kind != EXPEDITION || s.memo.found || !s.rows.empty()) return true;
  const auto lines = expeditionCandidates(s.memo, s.filter, s.from, s.to);
  if (lines.empty()) {
    ui::PESAN("Tidak ada data........");
    return false;
  }
  for (const auto& l : lines) s.rows.push_back(toRow(EXPEDITION, l, int(s.rows.size() + 1)));
  return true;
}

// Rebuilds the memo from the grid rows, blank entry line included.
Memo memoFromRows(const EntryState& s) {
  Memo m = s.memo;
  m.lines.clear();
  for (const auto& r : s.rows) m.lines.push_back(fromRow(m.kind, r));
  return m;
}

// The round trip renumbers the rows and refreshes the visible columns from what was edited, for
// example after a row is deleted.
void showRows(EntryState& s) {
  for (size_t i = 0; i < s.rows.size(); ++i) s.rows[i] = toRow(s.memo.kind, fromRow(s.memo.kind, s.rows[i]), int(i + 1));
}

bool numberField(EntryState& s) {
  pickNumber(s.memo.kind, s.memo.kdcb, s.memo.number);
  // A blank number stays ten spaces; anything typed is stored as the ten-place memo number.
  s.memo.number = trim(s.memo.number).empty() ? std::string(10, ' ') : memoNumberText(s.memo.number);
  const bool found = loadMemo(s.memo, base::today());
  // A number not on file is blanked, so the save draws a new one.
  if (!found) s.memo.number = std::string(10, ' ');
  s.rows.clear();
  if (found && s.memo.approved) {
    ui::PESAN(approvedMessage(s.memo.kind, s.memo.number));
    const bool acc = s.desk.op.codes.find("ACC") != std::string::npos;
    // An approved admin, driver or expedition memo is never reopened; a return or receivables memo
    // reopens only for an operator whose codes include "ACC". A refused memo is emptied and the
    // field is refused.
    if (s.memo.kind == ADMIN || s.memo.kind == DRIVER || s.memo.kind == EXPEDITION || !acc) {
      s.memo.found = false;
      s.memo.lines.clear();
      s.memo.date = base::today();
      return false;
    }
    s.memo.mayChangeApproved = true;
  }
  for (const auto& l : s.memo.lines) s.rows.push_back(toRow(s.memo.kind, l, int(s.rows.size() + 1)));
  return true;
}

// "EKS MEMO" / "Eks Memo Drv": a memo of the previous stage fills an empty grid.
bool eksMemoField(EntryState& s) {
  // Used only while the grid is empty. The driver memo copies from an admin memo, the return memo
  // from a driver memo.
  if (trim(s.eksMemo).empty() || !s.rows.empty()) return true;
  const int from = s.memo.kind == DRIVER ? ADMIN : DRIVER;
  pickNumber(from, s.memo.kdcb, s.eksMemo);
  Memo source;
  source.kind = from;
  source.kdcb = s.memo.kdcb;
  source.number = memoNumberText(s.eksMemo);
  // A source memo not on file refuses the field.
  if (!loadMemo(source, base::today())) return false;
  Memo m = s.memo;
  for (auto l : source.lines) {
    MemoLine line;
    line.invoice = l.invoice;
    m.lines.push_back(line);
    // Each source note is checked against the lines taken so far; a refused note is dropped
    // without a message.
    if (!checkNote(m, m.lines.size() - 1, m.lines.back()).ok) {
      m.lines.pop_back();
      continue;
    }
    // The driver line takes the note's date set by the check as its planned date.
    if (s.memo.kind == DRIVER) m.lines.back().tgKirim = m.lines.back().kirim;
    if (s.memo.kind == RETURN) {
      m.lines.back().tgKirim = l.tgKirim;
      m.lines.back().jam = l.jam;
      // The return takes the driver line's planned date and time and starts as delivered.
      m.lines.back().terkirim = true;
    }
  }
  for (const auto& l : m.lines) s.rows.push_back(toRow(s.memo.kind, l, int(s.rows.size() + 1)));
  return true;
}

bool cellCheck(EntryState& s, base::Value& value, int col) {
  // `ui::IDX` is the grid's current row counting from 1.
  const size_t i = size_t(ui::IDX - 1);
  Line& row = s.rows[i];
  const int kind = s.memo.kind;
  if (col == 2) {
    std::string typed = std::get_if<std::string>(&value) ? std::get<std::string>(value) : std::string();
    const size_t q = typed.find('?');
    if (q != std::string::npos) {
      dbf::Area& inv = store::db().select("Invoice");
      store::UseOrder order(inv, "INVOICE");
      base::Value v = ui::BANTUAN(inv, 8, 10, 20, 70, {"FORM", "INVOICE", "RELASI", "TANGGAL"},
                                  {"Form", "Invoice", "Relasi", "Tanggal"}, 0, 2, typed.substr(0, q));
      typed = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
    }
    value = base::pad(trim(typed), 20);
    // A blank note is accepted without a check, so the entry line can stay empty.
    if (trim(typed).empty()) return true;
    Memo m = memoFromRows(s);
    MemoLine line = m.lines[i];
    line.invoice = trim(typed);
    line.tgKirim = kind == DRIVER && i > 0 ? m.lines[i - 1].tgKirim : Date{};
    m.lines[i] = line;
    const Verdict v = checkNote(m, i, line);
    if (!v.ok) {
      if (!v.message.empty()) ui::PESAN(v.message);
      return false;
    }
    // The row is rebuilt from the checked line, which now carries the note's date, relation and
    // boxes.
    row = toRow(kind, line, int(i + 1));
    return true;
  }
  const MemoLine line = fromRow(kind, row);
  // The driver's planned date (column 3) and the return's real date (column 5) must pass the
  // delivery-date rule against the note's date and today.
  if ((kind == DRIVER && col == 3) || (kind == RETURN && col == 5)) {
    const Date d = std::get_if<Date>(&value) ? std::get<Date>(value) : Date{};
    const Verdict v = checkDeliveryDate(d, line.sjDate, base::today());
    if (!v.ok) {
      if (!v.message.empty()) ui::PESAN(v.message);
      return false;
    }
    entry::setAt(row, col, d);
    // The hidden copy is updated too, so the round trip in `fromRow` keeps the date.
    entry::setAt(row, H_TGK, d);
  } else {
    entry::setAt(row, col, value);
  }
  return true;
}

bool save(EntryState& s) {
  // Nothing is saved unless the operator confirms.
  if (ui::ALERT("Yakin data akan disimpan", {"Ya", "Tidak"}) != 1) return false;
  Memo m = memoFromRows(s);
  // A memo not on file is saved with a blank number, so one is drawn from the counter.
  if (!m.found) m.number.clear();
  const SaveOutcome out = saveMemo(m, s.desk.op.nik, base::today());
  // The outcome's message is shown with "Ok" when the memo was saved and "Batal" when it was not;
  // the grid closes only on a save.
  if (!out.message.empty()) ui::ALERT(out.message, {out.number ? "Ok" : "Batal"});
  return out.number.has_value();
}

void runEntry(int kind) {
  auto desk = openDesk();
  if (!desk) return;
  const KindScreen& ks = kindScreen(kind);
  EntryState s;
  s.desk = *desk;
  entry::DocumentScreen screen;
  screen.lines = &s.rows;
  entry::EntryGrid& grid = screen.grid;
  grid.headings = ks.headings;
  grid.pictures = ks.pictures;
  grid.rect = ks.rect;
  grid.hintRow = ks.hintRow;
  grid.colours = "w+/bg,Gr+/r,br/bg,br/bg,br/bg,br/bg,Gr+/g,W+/r";
  grid.hint.keys = {"Esc", " F10", " Del"};
  grid.hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  // A new grid row is an empty memo line at its position.
  grid.blankLine = [kind](int position) { return toRow(kind, MemoLine{}, position); };
  grid.editable = [&ks](int col) { return std::find(ks.editable.begin(), ks.editable.end(), col) != ks.editable.end(); };
  // The expedition's notes come from the period; only their flag and remark are typed.
  grid.codeCol = kind == EXPEDITION ? 6 : 2;
  // An expedition row never counts as complete, since its notes come from the period and are not
  // typed.
  grid.complete = [kind](const Line& row) { return kind != EXPEDITION && !entry::blankAt(row, 2); };
  grid.escAsks = false;
  grid.CHKISI = [&](base::Value& v, int col) { return cellCheck(s, v, col); };
  grid.SAVING = [&] { return save(s); };
  const std::string colour = memoFieldColour();
  // Driver and return screens add their own header captions, and the expedition replaces the
  // general ones with its own layout.
  screen.frame = [&] {
    auto& con = console::screen();
    con.clearScreen();
    const std::string box(con.pick("W+/bg", "W/w"));
    ui::ISHADOW(0, 0, 23, 79, box);
    ui::CENTER(2, ks.title, box);
    con.say(3, 2, "  CABANG :", box);
    con.say(4, 2, "   NOMOR :", box);
    con.say(5, 2, " TANGGAL :", box);
    con.say(6, 2, "    NOTE :", box);
    if (kind == DRIVER) {
      con.say(5, 2, "EKS MEMO :", box);
      con.say(4, 29, "TANGGAL :", box);
      con.say(5, 29, "  MOBIL :", box);
      con.say(4, 50, "SOPIR :", box);
      con.say(5, 50, "  JAM :", box);
    }
    if (kind == RETURN) con.say(5, 48, "Eks Memo Drv :", box);
    if (kind == EXPEDITION) {
      con.say(3, 2, "       CABANG :            NOMOR :", box);
      con.say(4, 2, "      TANGGAL :            NO.SJ :", box);
      con.say(5, 2, "      PERIODE :            s/d", box);
      con.say(6, 2, std::string(40, ' '), box);
    }
    con.say(7, 1, std::string(78, '\xC4'), box);
  };
  // A new memo takes the operator's department as branch code, and the expedition period starts on
  // the first of the current month.
  screen.fresh = [&] {
    s.memo = Memo{};
    s.memo.kind = kind;
    s.memo.kdcb = base::pad(trim(s.desk.op.dept), 6);
    s.memo.number = std::string(10, ' ');
    s.memo.date = base::today();
    s.memo.notes = std::string(40, ' ');
    s.memo.armada = std::string(10, ' ');
    s.memo.sopir = std::string(10, ' ');
    s.memo.jamPergi = "  :  ";
    s.eksMemo = std::string(10, ' ');
    s.filter = std::string(20, ' ');
    s.from = base::TGLAWAL(base::today());
    s.to = base::today();
    s.rows.clear();
  };
  screen.fields = [&] {
    // The expedition header has branch code, number, date, number filter and period; the period
    // end may not come before its start.
    if (kind == EXPEDITION)
      return std::vector<ui::GetField>{
          {3, 19, &s.memo.kdcb, "@!", colour, [&] { return branchCodeKnown(s.memo.kdcb); }, {}, 6},
          {3, 38, &s.memo.number, "@!", colour, [&] { return numberField(s); }, {}, 10},
          {4, 19, &s.memo.date, "", colour, {}, {}, 0},
          {4, 38, &s.filter, "@!", colour, {}, {}, 20},
          {5, 19, &s.from, "", colour, {}, {}, 0},
          {5, 34, &s.to, "", colour, [&] { return s.to >= s.from; }, {}, 0}};
    const int numberCol = 13;
    std::vector<ui::GetField> f = {
        {3, 13, &s.memo.kdcb, "@!", colour, [&] { return branchCodeKnown(s.memo.kdcb); }, {}, 6},
        {4, numberCol, &s.memo.number, "@!", colour, [&] { return numberField(s); }, {}, 10},
    };
    // The driver memo uses row 5 for "EKS MEMO", so its date moves to row 4, column 39.
    const int dateRow = kind == DRIVER ? 4 : 5, dateCol = kind == DRIVER ? 39 : 13;
    f.push_back({dateRow, dateCol, &s.memo.date, "", colour, {}, [] { return false; }, 0});
    if (kind == DRIVER) {
      f.push_back({5, 13, &s.eksMemo, "@!", colour, [&] { return eksMemoField(s); }, {}, 10});
      f.push_back({5, 39, &s.memo.armada, "@!", colour, {}, {}, 10});
      f.push_back({4, 58, &s.memo.sopir, "@!", colour,
                   [&] { return lookups::GETDRIVER(s.memo.sopir, 22, 8, colour); }, {}, 10});
      f.push_back({5, 58, &s.memo.jamPergi, "99:99", colour, {}, {}, 5});
    }
    if (kind == RETURN) f.push_back({5, 63, &s.eksMemo, "@!", colour, [&] { return eksMemoField(s); }, {}, 10});
    f.push_back({6, 13, &s.memo.notes, "", colour, {}, {}, 40});
    return f;
  };
  screen.ready = [&] { return fillExpedition(s); };
  // F5 marks every note delivered, F6 none (the expedition).
  grid.extraKey = [&](int k) {
    if (kind != EXPEDITION || (k != key::F5 && k != key::F6)) return false;
    for (auto& row : s.rows)
      if (!entry::blankAt(row, 2)) entry::setAt(row, 6, k == key::F5);
    return true;
  };
  // An expedition that already has rows gets no entry line, since its notes come only from the
  // period.
  screen.beforeGrid = [&] {
    showRows(s);
    if (kind != EXPEDITION || s.rows.empty()) s.rows.push_back(toRow(kind, MemoLine{}, int(s.rows.size() + 1)));
  };
  entry::runDocumentScreen(screen);
}

// The box of the approvals and prints: branch code and number.
bool askMemo(int kind, const std::string& title, Memo& memo, const Desk& desk, int* perPage = nullptr) {
  auto& con = console::screen();
  const std::string box(con.pick("W+/bg", "W/w"));
  ui::ISHADOW(6, 20, perPage ? 12 : 11, 58, box);
  con.say(7, 21, title, box);
  con.say(8, 21, "      Cabang :", box);
  con.say(9, 21, "       Nomor : ..........", box);
  if (perPage) con.say(10, 21, "     Brs/Hal :", box);
  memo = Memo{};
  memo.kind = kind;
  memo.kdcb = base::pad(trim(desk.op.dept), 6);
  memo.number = std::string(10, ' ');
  double lines = perPage ? *perPage : 0;
  const std::string colour = memoFieldColour();
  std::vector<ui::GetField> f = {
      {8, 38, &memo.kdcb, "@!", colour, [&] { return branchCodeKnown(memo.kdcb); }, {}, 6},
      {9, 38, &memo.number, "@!", colour,
       [&] {
         pickNumber(kind, memo.kdcb, memo.number);
         if (trim(memo.number).empty()) return true;
         memo.number = memoNumberText(memo.number);
         return loadMemo(memo, base::today());
       },
       {}, 10}};
  // Lines per page, at least one, asked only when the caller passes a count.
  if (perPage) f.push_back({10, 38, &lines, "99", colour, [&] { return lines >= 1; }, {}, 0});
  if (ui::READ(f) == key::ESC || trim(memo.number).empty()) return false;
  if (perPage) *perPage = int(lines);
  return memo.found;
}

void runApproval(int kind, const std::string& title) {
  auto desk = openDesk();
  if (!desk) return;
  Memo memo;
  const std::string question =
      kind == ADMIN ? "Yakin memorandum dari admin akan diApproval" : "Yakin memorandum piutang akan diApproval";
  // Declining the confirmation asks for the next memo; a refused approval shows its message.
  while (askMemo(kind, title, memo, *desk)) {
    if (ui::ALERT(question, {"Ya", "Tidak"}) != 1) continue;
    const Verdict v = approveMemo(kind, memo.kdcb, memo.number, base::today());
    if (!v.ok) ui::ALERT(v.message, {"Batal"});
  }
}

void runPrint(int kind, const std::string& title) {
  auto desk = openDesk();
  if (!desk) return;
  Memo memo;
  int perPage = 55;
  // Lines per page are asked only for the expedition; every other kind prints at 55.
  while (askMemo(kind, title, memo, *desk, kind == EXPEDITION ? &perPage : nullptr)) {
    const bool printed = printMemoForm(memoForm(memo, perPage));
    // The return memo is approved by its print on paper, and only then.
    if (kind == RETURN && printed && !memo.approved) {
      const Verdict v = approveMemo(RETURN, memo.kdcb, memo.number, base::today());
      if (!v.ok) ui::ALERT(v.message, {"Batal"});
    }
  }
}

void runDriverList(char kind, const std::string& title) {
  auto desk = openDesk();
  if (!desk) return;
  Memo memo;
  int perPage = 55;
  // The per-page count is asked every time; the loop stops when the series has no base.
  while (askMemo(DRIVER, title, memo, *desk, &perPage)) {
    reports::SeriesSink sink;
    if (sink.base().empty()) break;
    driverList(kind, memo, perPage, sink);
    output::CETLAPOR(sink.base(), driverListWidth(kind), sink.pages(), "MEMO", 2);
  }
}

}  // namespace

// "D" gives the list by goods, "S" the list by note, and any other kind the recap by note.
void BRSIKI(char kind) {
  runDriverList(kind, kind == 'D'   ? "      CTK MEMO DRV by BARANG      "
                      : kind == 'S' ? "      CETAK MEMO DIVER by SJ      "
                                    : "      REKAP MEMO DIVER by SJ      ");
}

void ISIMEMO() { runEntry(ADMIN); }
void SJDIKIRIM() { runEntry(DRIVER); }
void MEMOKEACC() { runEntry(RETURN); }
void MEMOPJK() { runEntry(RECEIVABLES); }
void EXPSJ() { runEntry(EXPEDITION); }
void MADMAPP() { runApproval(ADMIN, "  Approval Memo dari Administrasi "); }
void AMEMOPJK() { runApproval(RECEIVABLES, "       Approval Memo Piutang      "); }
void AEXPSJ() {}
void CTKMEMO() { runPrint(ADMIN, "         Cetak Momorandum         "); }
void CSJDIKIRIM() { runPrint(DRIVER, "     Cetak daftar SJ Terkirim     "); }
void CMEMOKEACC() { runPrint(RETURN, "  Cetak Memo Gudang ke Marketing  "); }
void CMEMOPJK() { runPrint(RECEIVABLES, "   Cetak Memo Gudang ke Piutang   "); }
void CEXPSJ() { runPrint(EXPEDITION, "   CETAK EXPEDISI SJ ke FINANCE   "); }

}  // namespace bjadi::dispatch
