/*
 * Builds the printed form of each memo kind as lines of report text and sends them out as a report
 * series. The admin, return and receivables memos share one frame (heading, addressee, rule, body,
 * then signatures), each giving its own heading texts and width. The driver's receipt is laid out
 * in weekday columns, using the column offsets and totals shared with the realised receipts. The
 * expedition is cut into pages, the first held in the form's lines and the rest in its further
 * pages. Relation, city and driver names are read from the open tables while each form is built.
 */
#include "dispatch/memo_forms.h"

#include <algorithm>

#include "base/dates.h"
#include "base/value.h"
#include "output/cetlapor.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::pad;
using base::TRANSFORM;
using base::trim;

namespace {

// The fixed texts of one framed memo; `width` sets the length of its rules and where the signature
// columns fall.
struct Frame {
  std::string head1, head2, addressee;
  std::vector<std::string> intro;
  std::string heading, department, distribution;
  int width;
};

// Appends the closing block: rule, thanks, the two signature captions and brackets, the receiving
// department and the distribution line. The captions are spread by `width`; at width 94 the gap is
// 56, so the first caption line is 19 + 56 + 18 = 93 characters, one short of the width like the
// rule.
void signatures(std::vector<reports::ReportLine>& out, const Frame& f, const std::string& rule) {
  auto put = [&](const std::string& t) { out.push_back({t, "S"}); };
  put(rule);
  put("Atas perhatian dan kerjasamanya, kami sampaikan terima kasih.");
  put("");
  put("");
  // The gap never shrinks below one space, however narrow the frame.
  put("   Yang menyerahkan" + std::string(size_t(std::max(1, f.width - 38)), ' ') + "Yang menerima     ");
  put("");
  put("");
  put("  (                 )" + std::string(size_t(std::max(1, f.width - 44)), ' ') + "(                  )    ");
  // The department sits 22 columns from the right edge, under the receiver's bracket.
  put(std::string(size_t(std::max(0, f.width - 22)), ' ') + f.department);
  put("");
  put(f.distribution);
}

// Puts the memo's number and date beside the addressee, the intro, the column heading between
// rules, the body and any trailing lines, then the signatures, all in one page.
MemoForm framed(const Memo& memo, const Frame& f, const std::vector<std::string>& body,
                const std::vector<std::string>& after) {
  MemoForm form;
  form.width = f.width;
  auto put = [&](const std::string& t) { form.lines.push_back({t, "S"}); };
  // The rule is one character narrower than the form.
  const std::string rule(size_t(f.width - 1), '-');
  put("");
  put(f.head1);
  put(f.head2);
  put("");
  put(std::string(75, ' ') + "NOMOR : " + trim(memo.number));
  put(pad(f.addressee, 73) + "TANGGAL : " + DTOC(memo.date));
  put("");
  for (const auto& i : f.intro) put(i);
  put(rule);
  put(f.heading);
  put(rule);
  for (const auto& b : body) put(b);
  for (const auto& a : after) put(a);
  signatures(form.lines, f, rule);
  return form;
}

// Numbering counts only lines with a note, so the blank entry line neither prints nor takes a
// number.
MemoForm adminForm(const Memo& memo) {
  std::vector<std::string> body;
  int n = 0;
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    const Relation r = relationOf(l.relasi);
    body.push_back(TRANSFORM(double(++n), "999") + " " + pad(l.invoice, 20) + " " + DTOC(l.sjDate) + " " +
                   pad(r.name, 30) + " " + pad(r.city, 20) + TRANSFORM(l.carton, " 99,999,999"));
  }
  // Width 94.
  return framed(memo,
                {"PT. RAGA PERSA                       M E M O R A N D U M                             F-MK-010",
                 "ISO 9001                                  MARKETING                                 Revisi 00",
                 "Kepada : Bag. Gudang",
                 {"Mohon diproses lebih lanjut Sj - Sj, seperti tercantum dibawah ini :         "},
                 "No. No. Surat Jalan      Tg. Sj     Tujuan/Relasi                  Kota                 Colly",
                 "BAG. GUDANG", "Distribusi : Lbr 1. Gudang,  Lbr 2. Arsip", 94},
                body, {"Keterangan : " + trim(memo.notes)});
}

// Each line states whether the note was delivered, taken from the line's flag, followed by the
// line's own remark.
MemoForm returnForm(const Memo& memo) {
  std::vector<std::string> body;
  int n = 0;
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    body.push_back(TRANSFORM(double(++n), "999") + " " + pad(l.invoice, 20) + " " + DTOC(l.sjDate) + " " +
                   DTOC(l.tgKirim) + " " + (l.terkirim ? "TERKIRIM  " : "TIDAK KRM ") + " " +
                   pad(relationOf(l.relasi).name, 30) + " " + trim(l.notes));
  }
  return framed(memo,
                {"PT. RAGA PERSA                         M E M O R A N D U M                              F-GD-010",
                 "ISO 9001                                     GUDANG                                    Revisi 00",
                 "Kepada : Bag. Marketing",
                 {"Berikut ini kami serahkan kembali Sj. Asli dengan perincian seperti tersebut dibawah ini sebagai",
                  "bukti bahwa barang sudah diterima "},
                 "No. No. Surat Jalan      Tg. Sj     Tg. Kirim  Keterangan                                        ",
                 "BAG. MARKETING", "Distribusi : Lbr 1. Marketing,  Lbr 2. Arsip", 97},
                body, {"Keterangan : " + trim(memo.notes)});
}

// The value and due date come from each note's receivable (zero and no date when it has none), and
// the values are summed for the closing total.
MemoForm receivablesForm(const Memo& memo) {
  std::vector<std::string> body;
  int n = 0;
  double total = 0;
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    const auto [value, due] = receivableOf(l.invoice);
    total += value;
    body.push_back(TRANSFORM(double(++n), "999") + " " + pad(l.invoice, 15) + " " + DTOC(l.sjDate) + " " +
                   DTOC(due) + " " + DTOC(l.kirim) + TRANSFORM(value, " 99,999,999,999.99") + " " +
                   trim(relationOf(l.relasi).name));
  }
  return framed(memo,
                {"PT. RAGA PERSA                    M E M O R A N D U M                         F-PT-010",
                 "ISO 9001                                PAJAK                                Revisi 00",
                 "Kepada : Bag. Piutang",
                 {"Berikut ini kami serahkan Surat Jalan dengan perincian seperti tersebut dibawah ini :"},
                 "No. No. SJ          Tg. Sj     TG. Tempo  Tg. Kirim              Nilai Keterangan                              ",
                 "BAG. PIUTANG", "Distribusi : Lbr 1. Marketing,  Lbr 2. Arsip", 105},
                body,
                {"Keterangan : " + trim(memo.notes), std::string(104, '-'),
                 std::string(43, ' ') + "JUMLAH : " + TRANSFORM(total, "999,999,999,999.99")});
}

// Left offset of the relation column for each weekday; index 0 is unused, since lines without a
// weekday are put under Monday.
const int kReceiptOffset[] = {0, 0, 32, 63, 94, 125, 156};  // by weekday, Monday = 1

}  // namespace

const char* const kReceiptColumns =
    "NO. NOMOR SJ        KOTA                    SENIN           CRT            SELASA          CRT             RABU  "
    "         CRT            KAMIS           CRT            JUMAT           CRT            SABTU           CRT  TOTAL";

// One less than the date's weekday number; a blank date gives 0.
int receiptWeekday(const Date& d) { return d.empty() ? 0 : d.dow() - 1; }

// The prefix is 3 + 1 + 15 + 1 + 12 + 1 = 33 characters, then the weekday's offset, then 25 for
// the name and 5 for the boxes.
std::string receiptLine(int n, const std::string& note, const std::string& city, const std::string& name,
                        const Date& day, double boxes) {
  // Sunday or a blank date is clamped to Monday's column.
  const int wd = std::max(1, receiptWeekday(day));
  return TRANSFORM(double(n), "999") + " " + pad(note, 15) + " " + pad(city, 12) + " " +
         std::string(size_t(kReceiptOffset[wd]), ' ') + pad(name, 25) + TRANSFORM(boxes, " 9999");
}

// The prefix of 33 plus the name and boxes (30) give 63 plus the offset; a Wednesday line ends at
// 63 + 63 = 126.
int receiptLineEnd(int weekday) { return 63 + kReceiptOffset[std::clamp(weekday, 1, 6)]; }

// Boxes on a Sunday or a blank date reach the total but no weekday column.
void ReceiptDays::add(const Date& day, double boxes) {
  const int wd = receiptWeekday(day);
  if (wd >= 1) perDay[wd] += boxes;
  total += boxes;
}

// Fifty-nine characters of caption, then six four-wide day totals separated by 27 spaces, so
// Monday's total ends at column 63 like a Monday line, followed by the grand total.
std::string ReceiptDays::totals() const {
  std::string t = std::string(51, ' ') + "TOTAL : ";
  for (int wd = 1; wd <= 6; ++wd) t += (wd > 1 ? std::string(27, ' ') : "") + TRANSFORM(perDay[wd], "9999");
  return t + TRANSFORM(total, " 999999");
}

namespace {

// The driver's delivery-note receipt: one column of boxes per weekday.
MemoForm driverReceipt(const Memo& memo) {
  MemoForm form;
  form.width = 225;
  auto put = [&](const std::string& t) { form.lines.push_back({t, "C"}); };
  const std::string rule(225, '=');
  // The period runs from the earliest planned date to the latest; `start` begins at today, so it
  // never goes past today.
  Date start = base::today(), end;
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty() || l.tgKirim.empty()) continue;
    if (l.tgKirim < start) start = l.tgKirim;
    else if (end.empty() || l.tgKirim > end) end = l.tgKirim;
  }
  put(pad("PT. RAGA PERSA", 90) + "TANDA TERIMA SURAT JALAN");
  put(std::string(93, ' ') + "(TTSJ)");
  put("NOMOR   : " + trim(memo.number));
  put("DRIVER  : " + trim(memo.sopir) + "-" + employeeName(memo.sopir) + "  NO. MOBIL : " + trim(memo.armada) + " " +
      trim(memo.jamPergi));
  put("PERIODE : " + DTOC(start) + " s/d " + DTOC(end));
  put(rule);
  put(kReceiptColumns);
  put(rule);
  ReceiptDays days;
  int n = 0;
  // A note without a weekday still takes its number but gets no line and adds no boxes.
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    ++n;
    if (receiptWeekday(l.tgKirim) < 1) continue;
    const Relation r = relationOf(l.relasi);
    put(receiptLine(n, l.invoice, r.city, r.name, l.tgKirim, l.carton));
    days.add(l.tgKirim, l.carton);
  }
  put(rule);
  put(days.totals());
  put(rule);
  put(pad("    Yang Menyerahkan", 100) + "Penerima Kembali");
  put("");
  put("");
  put("");
  put(pad("  (                  )", 100) + "(                  )");
  put(pad("   Supervisor Gudang", 100) + "Adm. Gudang");
  put(rule);
  put("Distribusi : Lbr 1. Gudang, Lbr 2. Expedisi, Lbr 3. Satpam");
  return form;
}

// The expedition to finance: the notes with their receivable and a tick
// for the delivered ones, `perPage` to a page.
MemoForm expeditionForm(const Memo& memo, int perPage) {
  // Notes are numbered across pages, so page two continues where page one stopped.
  MemoForm form;
  form.width = 92;
  const std::string rule(91, '-');
  std::vector<const MemoLine*> notes;
  for (const auto& l : memo.lines)
    if (!trim(l.invoice).empty()) notes.push_back(&l);
  // A per-page count below one is taken as one.
  perPage = std::max(1, perPage);
  size_t i = 0;
  // The do-while gives at least one page, with its heading and signatures, even when the memo has
  // no notes.
  do {
    std::vector<reports::ReportLine> page;
    auto put = [&](const std::string& t) { page.push_back({t, "S"}); };
    put("");
    put("PT. RAGA PERSA                     EXPEDISI SURATJALAN                             F-MK-011");
    put("ISO 9001                                 FINANCE                                  Revisi 00");
    put("");
    put(std::string(34, ' ') + "NOMOR : " + trim(memo.number));
    put(std::string(33, ' ') + "TANGGAL: " + DTOC(memo.date));
    put("Kepada : Bag. Gudang");
    put("Mohon diterima dan diproses lebih lanjut SuratJalan, seperti tercantum dibawah ini :       ");
    put(rule);
    put("NO.  SURAT JALAN     TANGGAL    CUSTOMER/RELASI                                  NILAI  KRM");
    put(rule);
    for (int n = 0; n < perPage && i < notes.size(); ++n, ++i) {
      const MemoLine& l = *notes[i];
      // A delivered note ends in three spaces and a tick character.
      put(TRANSFORM(double(i + 1), "9999") + " " + pad(l.invoice, 15) + " " + DTOC(l.sjDate) + " " +
          pad(relationOf(l.relasi).name, 35) + TRANSFORM(l.value, " 999,999,999,999.99") +
          (l.terkirim ? std::string("   ") + char(0xFB) : std::string()));
    }
    Frame f{"", "", "", {}, "", "BAG. FINANCE", "Distribusi : Lbr 1. Gudang,  Lbr 2. Arsip", 92};
    signatures(page, f, rule);
    // The first page becomes the form's lines; every later page goes into `more`.
    if (form.lines.empty()) form.lines = std::move(page);
    else form.more.push_back(std::move(page));
  } while (i < notes.size());
  return form;
}

}  // namespace

// Any kind other than 2 to 5 falls to the admin memo.
MemoForm memoForm(const Memo& memo, int perPage) {
  switch (memo.kind) {
    case EXPEDITION: return expeditionForm(memo, perPage);
    case DRIVER: return driverReceipt(memo);
    case RETURN: return returnForm(memo);
    case RECEIVABLES: return receivablesForm(memo);
    default: return adminForm(memo);
  }
}

// When the series has no base, nothing is written and false is returned.
bool printMemoForm(const MemoForm& form) {
  reports::SeriesSink sink;
  if (sink.base().empty()) return false;
  sink.beginPage(1);
  for (const auto& l : form.lines) sink.write(l);
  sink.endPage();
  // The expedition's further pages follow as pages 2, 3 and so on.
  int page = 1;
  for (const auto& more : form.more) {
    sink.beginPage(++page);
    for (const auto& l : more) sink.write(l);
    sink.endPage();
  }
  return output::CETLAPOR(sink.base(), form.width, sink.pages(), "MEMO", 2);
}

}  // namespace bjadi::dispatch
