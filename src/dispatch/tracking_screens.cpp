// The forms of the tracking lists: each reads its request, the walk and the
// output do the rest; after each output the form is shown again.
#include <functional>

#include "base/dates.h"
#include "base/value.h"
#include "dispatch/dispatch.h"
#include "dispatch/memo_chain.h"
#include "dispatch/memo_desk.h"
#include "dispatch/tracking_output.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::dispatch {

using base::trim;

namespace {

std::string boxColour() { return std::string(console::screen().pick("W+/bg", "W/w")); }
std::string trackingFieldColour() { return std::string(console::screen().pick("W+/bg,W+/r", "W/w,W+/n")); }

// The shadowed box from row 5 with the title and the labels, each label
// ending just before the field column.
void drawForm(const std::string& title, const std::vector<std::string>& labels, int col) {
  auto& con = console::screen();
  const std::string box = boxColour();
  // The box grows with the label count: four labels give rows 5 to 13.
  ui::ISHADOW(5, 16, 9 + int(labels.size()), 64, box);
  ui::CENTER(6, title, box);
  for (size_t i = 0; i < labels.size(); ++i)
    con.say(8 + int(i), col - 1 - int(labels[i].size()), labels[i], box);
}

// LCGETRELASI: "?" picks a relation; a code typed must exist (blank: all).
bool relationField(std::string& relasi) {
  dbf::Area& r = store::db().select("RELASI");
  store::UseOrder order(r, "RELASI");
  const size_t q = relasi.find('?');
  if (q != std::string::npos) {
    base::Value v = ui::BANTUAN(r, 8, 10, 20, 70, {"RELASI", "NAMA", "KOTA"}, {"Relasi", "Nama", "Kota"}, 0, 1,
                                relasi.substr(0, q));
    relasi = std::get_if<std::string>(&v) ? std::get<std::string>(v) : std::string();
  }
  // Upper-cased and padded to 9 characters, the width the relation field and the seek expect.
  relasi = base::pad(base::upper(trim(relasi)), 9);
  // A blank relation means every relation and needs no lookup.
  if (trim(relasi).empty()) return true;
  if (store::seekLive(r, store::padToField(r, "RELASI", trim(relasi)))) return true;
  ui::PESAN("Relasi " + trim(relasi) + " tidak terdaftar");
  return false;
}

// A memo branch code: blank (every code) or one the setup knows.
bool branchCodeField(std::string& code) {
  // The code is upper-cased and padded to 6 characters.
  code = base::pad(base::upper(trim(code)), 6);
  if (trim(code).empty()) return true;
  std::string value, name;
  // The check works on a copy, so nothing GETCB does to its argument reaches `code`.
  std::string known = code;
  if (lookups::GETCB(known, value, name)) return true;
  ui::PESAN("Kode cabang " + trim(code) + " tidak terdaftar");
  return false;
}

// Reads the fields until Esc (false) or a filled form whose period is in order.
bool readForm(reports::FormFields& f, const Date* from, const Date* to) {
  for (;;) {
    if (!f.read()) return false;
    // The loop repeats until the period is accepted; passing no dates skips the period check.
    if (!from || reports::periodAccepted(*from, *to)) return true;
  }
}

void toPrinter(int width, int frozen, int headerRows, const std::function<void(reports::PageSink&)>& build) {
  // The document name "MEMO" and the 2 are the same for every tracking list; only the width,
  // frozen columns and header rows differ.
  reports::toViewer({width, "MEMO", 2, frozen, headerRows}, build);
}

// The goods not yet sent, by note (`byNote`) or summed per item.
void runUnsent(bool byNote) {
  const auto desk = openDesk();
  if (!desk) return;
  UnsentRequest r;
  // The branch defaults to the operator's department, and the relation to blank (all).
  r.kdcb = base::pad(trim(desk->op.dept), 6);
  r.relasi = std::string(9, ' ');
  reports::runReportForm(
      [&] {
        drawForm(byNote ? " REKAP SJ+BARANG BELUM KIRIM " : " REKAP BARANG BELUM KIRIM ",
                 {"CABANG :", "TUJUAN :", "BRS/HAL :"}, 39);
        reports::FormFields f(39, trackingFieldColour());
        f.add(8, &r.kdcb, "@!").valid = [&] { return branchCodeField(r.kdcb); };
        f.add(9, &r.relasi, "@!").valid = [&] { return relationField(r.relasi); };
        f.addPerPage(10, r.perPage, "999");
        return readForm(f, nullptr, nullptr);
      },
      [&] {
        // By note, the list is 78 wide with no frozen columns. The summed list is built from
        // unsentNotes through unsentGoods and is 89 wide with 35 frozen columns.
        if (byNote)
          toPrinter(kUnsentNotesWidth, 0, 1, [&](reports::PageSink& s) { unsentNotesReport(r, unsentNotes(r), s); });
        else
          toPrinter(kUnsentGoodsWidth, 35, 5,
                    [&](reports::PageSink& s) { unsentGoodsReport(r, unsentGoods(unsentNotes(r)), s); });
      });
}

}  // namespace

void SISAMEMO() {
  if (!openDesk()) return;
  PendingRequest r;
  r.relasi = std::string(9, ' ');
  // The period defaults to today only.
  r.from = r.to = base::today();
  reports::runReportForm(
      [&] {
        drawForm("DAFTAR SJ BELUM KEMBALI", {" Relasi  :", " Tanggal :", "     s/d :", " BRS/HAL :"}, 39);
        reports::FormFields f(39, trackingFieldColour());
        // Unlike the other forms, this relation field has no validity check.
        f.add(8, &r.relasi, "@!");
        f.add(9, &r.from);
        f.add(10, &r.to);
        f.addPerPage(11, r.perPage, "999");
        return readForm(f, &r.from, &r.to);
      },
      [&] {
        // Choice 1 prints and choice 2 builds the workbook; "Keluar" or any other answer produces
        // nothing.
        const int choice = ui::ALERT("PILIHAN MEDIA LAPORAN", {"Printer", "Excel", "Keluar"});
        if (choice == 1) {
          toPrinter(kPendingWidth, 25, 5, [&](reports::PageSink& s) { pendingReport(pendingNotes(r), r.perPage, s); });
        } else if (choice == 2) {
          ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
          // pendingNotes is walked again for the workbook rather than shared with the printed
          // path.
          reports::toOperatorWorkbook(pendingWorkbook(r, pendingNotes(r)), "MEMO");
        }
      });
}

void SISASJ() { runUnsent(true); }
void SISABRG() { runUnsent(false); }

void MEMOKIRIM() {
  if (!openDesk()) return;
  DeliveredRequest r;
  r.relasi = std::string(9, ' ');
  // The default period is the last seven days up to today.
  r.from = base::today().plusDays(-7);
  r.to = base::today();
  reports::runReportForm(
      [&] {
        drawForm("DAFTAR SJ TERKIRIM dan SUDAH KEMBALI KE ADMIN",
                 {"RELASI :", "TANGGAL KIRIM :", "S/D TANGGAL :", "BRS/HAL :"}, 39);
        reports::FormFields f(39, trackingFieldColour());
        f.add(8, &r.relasi, "@!").valid = [&] { return relationField(r.relasi); };
        f.add(9, &r.from);
        f.add(10, &r.to);
        f.addPerPage(11, r.perPage, "999");
        return readForm(f, &r.from, &r.to);
      },
      [&] { toPrinter(kDeliveredWidth, 0, 5, [&](reports::PageSink& s) { deliveredReport(r, deliveredNotes(r), s); }); });
}

void BRGKIRIM() {
  const auto desk = openDesk();
  if (!desk) return;
  ReturnedGoodsRequest r;
  // The branch code defaults to the operator's department.
  r.kdcb = base::pad(trim(desk->op.dept), 6);
  r.from = base::today().plusDays(-7);
  r.to = base::today();
  reports::runReportForm(
      [&] {
        drawForm("  DAFTAR BRG TERKIRIM  ", {"KD CB :", "TG KIRIM :", "S/D :", "BRS/HAL :"}, 39);
        reports::FormFields f(39, trackingFieldColour());
        f.add(8, &r.kdcb, "@!").valid = [&] { return branchCodeField(r.kdcb); };
        f.add(9, &r.from);
        f.add(10, &r.to);
        f.addPerPage(11, r.perPage, "999");
        return readForm(f, &r.from, &r.to);
      },
      [&] {
        toPrinter(kReturnedGoodsWidth, 0, 5, [&](reports::PageSink& s) { returnedGoodsReport(r, returnedGoods(r), s); });
      });
}

void LTTSJ() {
  // Only the start-up branch tables are opened here, not the desk.
  if (!openStartupBranch()) return;
  ReceiptRequest r;
  r.driver = std::string(10, ' ');
  r.from = base::today().plusDays(-7);
  r.to = base::today();
  reports::runReportForm(
      [&] {
        drawForm("        CETAK REALISASI TTSJ      ", {"Driver :", "Tanggal :", "s/d Tanggal :", "Baris/Hal :"}, 38);
        reports::FormFields f(38, trackingFieldColour());
        f.add(8, &r.driver, "@!").valid = [&] {
          // GETDRIVER also refuses a blank driver; the message then asks for one instead of naming
          // an unknown code.
          if (lookups::GETDRIVER(r.driver, 12, 25, trackingFieldColour())) return true;
          ui::PESAN(trim(r.driver).empty() ? "Driver harus diisi" : "Driver " + trim(r.driver) + " tidak terdaftar");
          return false;
        };
        f.add(9, &r.from);
        f.add(10, &r.to);
        f.addPerPage(11, r.perPage, "999");
        return readForm(f, &r.from, &r.to);
      },
      [&] { toPrinter(kReceiptWidth, 0, 7, [&](reports::PageSink& s) { receiptReport(r, receiptLines(r), s); }); });
}

}  // namespace bjadi::dispatch
