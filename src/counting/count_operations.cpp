// OPS1, OP3, OP5, OP4: the closing steps of a count, in that order: the
// snapshot, the variance, the adjustment and the deletion of the tags.
#include "base/dates.h"
#include "lookups/lookups.h"
#include "counting/adjustment.h"
#include "counting/count_access.h"
#include "counting/count_tables.h"
#include "counting/counting.h"
#include "counting/snapshot.h"
#include "counting/variance.h"
#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "output/progress.h"
#include "reports/report_tables.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/stock/save_recovery.h"
#include "store/stock/work_area.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::counting {
namespace {

std::string boxColour() { return std::string(console::screen().pick("W+/bg", "W/w")); }
std::string fieldColour() { return std::string(console::screen().pick("Gr+/bg,W+/r+", "W+/w,W/n")); }

// The date of the first tag in item + warehouse order (empty without tags).
Date firstTagDate() {
  // The order is item + warehouse, so this is the date of the lowest item's tag, not the earliest
  // date; it serves as the default count date.
  dbf::Area& tags = store::db().select("Tag1");
  store::UseOrder order(tags, "KODE+GUDANG");
  tags.goTop();
  return tags.eof() ? Date{} : tags.date("TANGGAL");
}

// Padding to 20 overwrites any longer text left by the previous item.
void showProgress(const std::string& text) { console::screen().say(24, 0, base::pad(text, 20), "W+/r"); }

}  // namespace

void OPS1() {
  const auto access = signedInBranch("L", "2");
  // The tables are only opened after the sign-in succeeds; a failed open has already closed
  // everything, so the entry just returns.
  if (!access || !openCountTables(CountUse::Snapshot, access->branch)) return;
  auto& con = console::screen();
  const std::string colour = boxColour();
  ui::ISHADOW(5, 25, 11, 54, colour);
  const char* rows[] = {"   PROSES STOCK per GUDANG  ", " SEBAGAI ACUAN STOCK OPNAME ", "", " per TANGGAL :", ""};
  for (int i = 0; i < 5; ++i) con.say(6 + i, 26, rows[i], colour);
  Date date = base::today();
  std::vector<ui::GetField> fields(1);
  fields[0] = {9, 41, &date, "", fieldColour(), {}, {}, 0};
  // The snapshot runs only when the form is not left by ESC, a date remains and the first button,
  // "Ya", is chosen.
  if (ui::READ(fields) != key::ESC && !date.empty() &&
      ui::ALERT("Yakin akan dijalankan proses Rekap Stock per Gudang; Sebagai Acuan SO", {"Ya", "Tidak"}) == 1) {
    // The callback shows the item + warehouse pair and the record number being worked on at the
    // bottom of the screen.
    PROSESREKAP(date, [&](const std::string& pair, unsigned long recno) {
      con.say(24, 1, base::pad(pair, 16), "W+/r");
      con.say(24, 65, "Rec. " + base::TRANSFORM(double(recno), "9999999"), "W+/r");
    });
  }
  // Every table is closed whatever was answered.
  store::db().closeAll();
}

void OP3() {
  const auto access = varianceAccess();
  if (!access || !openCountTables(CountUse::Variance, access->branch)) return;
  auto& con = console::screen();
  con.showCursor(true);
  VarianceRequest q;
  q.branch = access->branch;
  q.branchName = reports::tableSetTitle(access->branch);
  // The filters start blank at their entry widths: 10 for item and group, 4 for warehouse.
  q.kode = std::string(10, ' ');
  q.golongan = std::string(10, ' ');
  q.gudang = std::string(4, ' ');
  // Reports follow one another until a key other than G or P is pressed; ESC or an empty date only
  // starts the next round.
  for (;;) {
    // The date is reset to the first tag's date every round, so a date typed in the last round
    // does not stay.
    q.date = firstTagDate();
    const char choice = ui::upperKey(ui::PESAN("Laporn G)lobal, P)er Barang"));
    if (choice != 'G' && choice != 'P') break;
    q.perWarehouse = choice == 'P';
    for (int r = 1; r <= 23; ++r) con.say(r, 0, std::string(80, ' '));
    con.say(3, 5, "VARIANCE STOCK FISIK vs STOCK KOMPUTER " + q.branchName);
    const std::string colour = "gr+/,gr+/b";
    double perPage = 50;
    std::vector<ui::GetField> fields;
    int row = 5;
    auto field = [&](const char* label, ui::GetTarget target, const char* picture, int width) {
      con.say(row, 5, label);
      fields.push_back({row, 19, target, picture, colour, {}, {}, width});
      ++row;
    };
    field("KODE BARANG :", &q.kode, "@!", 10);
    // The per-warehouse report adds the warehouse and all-warehouses fields, so the field rows
    // shift down by two.
    if (q.perWarehouse) {
      field("GUDANG      :", &q.gudang, "@!", 4);
      field("SEMUA GDNG  :", &q.allWarehouses, "Y", 0);
    }
    field("GOLONGAN    :", &q.golongan, "@!", 10);
    field("TANGGAL SO  :", &q.date, "", 0);
    field("Baris/Hal   :", &perPage, "99", 0);
    if (ui::READ(fields) == key::ESC || q.date.empty()) continue;
    // A page length of zero or less falls back to 50.
    q.perPage = perPage > 0 ? int(perPage) : 50;
    const console::Region saved = con.saveScreen();
    ui::WARNING("Tunggu sedang buat file Laporan", "Gr+/r");
    const std::vector<VarianceRow> rows =
        collectVariance(q, [&](const std::string& kode) { output::PROGRESS(24, 0, base::pad(kode, 10), "W+/r"); });
    reports::SeriesSink sink;
    // An empty base name skips the report and goes back to the G/P choice with the screen
    // restored.
    if (sink.base().empty()) {
      con.restore(saved);
      continue;
    }
    // The report returns its width, which the printing step needs together with the page count.
    const int width = varianceReport(q, rows, productGroups(), sink);
    sink.endPage();
    con.restore(saved);
    output::CETLAPOR(sink.base(), width, sink.pages(), "VARIANCE", 0, 32, 8, false);
  }
  store::db().closeAll();
}

namespace {

// A blank warehouse adjusts every warehouse: every uncounted balance is
// written off. Before it writes, say how many balances of which warehouses
// become 0 and ask once more.
bool allWarehousesConfirmed(const AdjustmentRequest& q) {
  // Only a blank warehouse asks again; a named warehouse goes straight on.
  if (!base::trim(q.gudang).empty()) return true;
  // The preview writes nothing, so answering no leaves the tables as they were.
  const std::string zeroed = zeroedText(previewAdjustment(q));
  return ui::ASKYT("Semua gudang: saldo jadi 0 " + (zeroed.empty() ? std::string("tidak ada") : zeroed) +
                   ". Lanjut (Y/T)");
}

}  // namespace

void OP5() {
  const auto access = signedInBranch("R", "7");
  if (!access || !openCountTables(CountUse::Adjustment, access->branch)) return;
  auto& con = console::screen();
  AdjustmentRequest q;
  q.branch = access->branch;
  q.operatorNik = access->operatorNik;
  q.kode = std::string(10, ' ');
  q.gudang = std::string(4, ' ');
  // The count date defaults to the first tag's date, empty when there are no tags.
  q.date = firstTagDate();
  for (int r = 1; r <= 23; ++r) con.say(r, 0, std::string(80, ' '));
  con.say(3, 5, "     Ajustment Stock Opnme " + lookups::CABANG(std::string(1, access->branch)));
  const std::string colour = "Gr+/,Gr+/r";
  con.say(5, 5, "              KODE BARANG :");
  con.say(6, 5, "              KODE GUDANG :");
  con.say(7, 5, "     TANGGAL STOCK OPNAME :");
  std::vector<ui::GetField> fields(3);
  fields[0] = {5, 33, &q.kode, "@!", colour, {}, {}, 10};
  fields[1] = {6, 33, &q.gudang, "@!", colour, {}, {}, 4};
  // The check lets an empty date leave the field; the run below still refuses it.
  fields[2] = {7, 33, &q.date, "", colour, [&] {
                 if (q.date.empty()) return true;  // an empty date leaves
                 const std::string why = countDateProblem(q.date);
                 if (!why.empty()) ui::PESAN(why, "gr+/r");
                 return why.empty();
               }, {}, 0};
  // The run needs a form not left by ESC, a date, a yes to the date question and, for a blank
  // warehouse, a yes to the zeroed-balance question.
  if (ui::READ(fields) != key::ESC && !q.date.empty() && ui::ASKYT("Yakin Tanggal Sudah Betul (Y/T)") &&
      allWarehousesConfirmed(q)) {
    ui::WARNING("Tunggu Sedang Proses Ajusment", "Gr+/r");
    const AdjustmentResult r = runAdjustment(q, [&](const std::string& what) { showProgress(what); });
    // The run state takes the count date only after the run has returned.
    base::state().TGAJUSMENT = q.date;
    ui::PESAN("Ajusment selesai, " + std::to_string(r.rows) + " baris ditulis");
  }
  store::db().closeAll();
}

void OP4() {
  const auto access = signedInBranch("P", "5");
  if (!access || !openCountTables(CountUse::TagDeletion, access->branch)) return;
  if (ui::ASKYT("Yakin Data Stock Opname Akan Dihapus (Y/T)")) {
    // The tags' logged saves must not be made again on the emptied table.
    if (const dbf::Area* master = store::db().find("MASTBRJ")) store::checkpointSaves(master->path().parent_path());
    // Emptying the table is why TagDeletion opens the tags exclusive.
    store::db().select("Tag1").zap();
  }
  store::db().closeAll();
}

}  // namespace bjadi::counting
