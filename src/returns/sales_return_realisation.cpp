// "Realisasi Retur berUrutan" and "Realisasi per Nomor": approved sales
// returns booked into the working set.
#include "base/dates.h"
#include "platform/console/console.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "returns/sales_return.h"
#include "entry/warehouse_check.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::returns {

namespace rrt1 {

// Offered as the DIR entry, padded to 32 characters before editing.
const char* const kDefaultDirectory = "d:\\data\\sales\\";

// Shows the draft's lines, asks the warehouse when the draft has none of the
// finished-goods warehouses ("G..."), asks, and books the return.
bool SAVING(Booking b, const entry::WorkingSet& ws) {
  // Clears rows 1 to 22 and shows at most 18 lines, on rows 5 to 22; any further lines are not
  // shown but are still booked.
  auto& con = console::screen();
  ReturnDraft& d = b.draft;
  con.clear(1, 0, 22, 79);
  con.say(1, 0, "REALISASI RETUR PENJUALAN, NOMOR [" + d.number + "], GUDANG [" + d.gudang + "]");
  con.say(2, 0, std::string(78, '='));
  con.say(3, 0, "NO KODE       Nama Barang             BOX    PAK     QTY EKS. SURAT JALAN    ");
  con.say(4, 0, std::string(78, '='));
  int row = 5, position = 0;
  for (const DraftLine& l : d.lines) {
    if (row > 22) break;
    con.say(row++, 0,
            base::TRANSFORM(double(++position), "99") + " " + base::pad(l.kode, 10) + " " + l.nama + base::TRANSFORM(l.box, " 999999") +
                base::TRANSFORM(l.pak, " 999999") + base::TRANSFORM(l.qty, " 9999999") + " " + l.invoice);
  }
  // Only a warehouse that begins with 'G' is taken as given; any other warehouse, or none, is
  // asked for.
  if (d.gudang.empty() || d.gudang[0] != 'G') {
    // Checked like every warehouse field: the operator's prefix and the
    // installation's list, blank refused.
    std::string gudang = base::pad(d.gudang, 4);
    con.say(1, 53, " ke GUDANG :");
    do {
      // ESC leaves without booking; the prompt repeats until checkWarehouse accepts the entry
      // against the operator's warehouse.
      if (ui::GET(entry::warehouseField(1, 65, &gudang, "", ws)) == key::ESC) return false;
    } while (!entry::checkWarehouse(gudang, ws.warehouse));
    // The chosen warehouse replaces the draft's only in this copy, because the booking is passed
    // by value.
    d.gudang = base::trim(gudang);
  }
  if (!ui::ASKYT("Yakin data retur akan direalisasi (Y/T)")) return false;
  std::string refusal;
  // Only Yes returns true, which lets realise remove the approval; DraftMissing returns without a
  // message.
  switch (bookSalesReturn(b, &refusal)) {
    case Booked::Yes: return true;
    case Booked::AlreadyEntered: ui::PESAN(" nota retur " + d.number + " pernah masuk....."); return false;
    case Booked::DraftMissing: return false;
    case Booked::Refused: ui::PESAN(refusal.empty() ? "Retur tidak bisa disimpan" : refusal, "gr+/r"); return false;
  }
  return false;
}

// Steps 2 to 6 of one approved record; `today` dates the document today.
void realise(const Approval& a, const entry::WorkingSet& ws, bool today) {
  // A number without a draft is skipped without a message, and its approval stays.
  auto draft = readDraft(a.number);
  if (!draft) return;
  Booking b;
  b.draft = *draft;
  // With today set the document is dated today; otherwise it takes the approval's TANGGAL.
  b.realisedOn = today ? base::today() : a.tanggal;
  b.taxReason = a.alasan1;
  b.secondNote = a.alasan2;
  b.operatorNik = ws.operatorNik;
  // The screen is saved and restored around SAVING, because SAVING clears most of it.
  const auto saved = console::screen().saveScreen();
  const bool booked = SAVING(b, ws);
  console::screen().restore(saved);
  // Approval records are removed only after a successful booking, so a refused or cancelled return
  // stays for a later run.
  if (booked) removeApproval(a.number);
}

}  // namespace rrt1

bool openSalesReturnTables(char branch, const std::string& directory) {
  using store::Family;
  // The three family files follow the branch letter. The approval tables open only after all the
  // others have opened, and any failure closes everything.
  return openTables({{"DRAFTR1", "DRAFTR1", "NOMOR"},
                     {"DRAFTR2", "DRAFTR2", "NOMOR"},
                     {"MASTBRJ", "MASTBRJ", "KODE"},
                     {store::familyFile(Family::Stock, branch), "Stock", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, branch), "Kartu", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, branch), "Invoice", "FORM+INVOICE"},
                     {"GIRO", "GIRO", "FORM+NOMOR"},
                     {"RELASI", "Relasi", "RELASI"},
                     {"TIPE", "TIPE", "TIPE"},
                     {"SETUP", "SETUP", "SETUP"},
                     {"SALES", "SALES", "SALES"},
                     {"GENERAL", "GENERAL", "SETUP"}}) &&
         openApprovalTables(directory);
}

namespace rrt1 {

void drawBox(const std::vector<std::string>& rows) {
  auto& con = console::screen();
  // The width is the first row's length plus two columns on each side, so every row should be that
  // long; the box is centred on 80 columns and starts at row 5.
  const int width = int(rows.front().size()) + 4;
  const int left = (80 - width) / 2;
  ui::ISHADOW(5, left, 5 + int(rows.size()) + 1, left + width - 1, con.pick("W+/bg", "W/w"));
  for (size_t i = 0; i < rows.size(); ++i) con.say(6 + int(i), left + 2, rows[i]);
}

}  // namespace rrt1

void RRT1() {
  using namespace rrt1;
  auto ws = signInWorkingSet("G", "3");
  if (!ws) return;
  drawBox({"    REALISASI RETUR BERURUTAN     ", "", " DIR :", ""});
  std::string directory = base::pad(kDefaultDirectory, 32);
  // The 32-character directory is edited through a 22-column scrolling picture; ESC leaves before
  // any table is opened.
  if (ui::GET({8, 30, &directory, "@!S22", {}, {}, {}, 32}) == key::ESC) return;
  if (!openSalesReturnTables(ws->branch, directory)) return;
  if (ui::ASKYT("Yakin proses realisasi Retur akan dijalankan (Y/T)")) {
    for (const Approval& a : approvals())
      if (a.approved) realise(a, *ws, ws->branch != ' ');
  }
  // The tables are closed however the loop ends.
  store::db().closeAll();
}

void RRT11() {
  using namespace rrt1;
  auto ws = signInWorkingSet("G", "3");
  if (!ws) return;
  auto& con = console::screen();
  drawBox({"     REALISASI RETUR by NOMOR     ", "       DIR :", "  NOMOR R1 : ....................",
           " ke GUDANG :", ""});
  std::string directory = base::pad(kDefaultDirectory, 32);
  if (ui::GET({7, 36, &directory, "@!S20", {}, {}, {}, 32}) == key::ESC) return;
  if (!openSalesReturnTables(ws->branch, directory)) return;
  // The number field keeps its last entry from one pass to the next; ESC on it ends the screen.
  std::string number(20, ' ');
  for (;;) {
    const console::Region saved = con.saveScreen();
    if (ui::GET({8, 36, &number, "@!", {}, {}, {}, 20}) == key::ESC) break;
    const std::string n = base::trim(number);
    if (!n.empty()) {
      auto a = findApproval(n);
      // A number with no approval record and one that is not approved get different messages; only
      // an approved one is realised, dated by its approval.
      if (!a)
        ui::PESAN("R1 " + n + " belum diajukan..");
      else if (!a->approved)
        ui::PESAN("R1 " + n + " belum disetujui....");
      else
        realise(*a, *ws, false);
    }
    // The screen is restored after each number, whatever realise did.
    con.restore(saved);
  }
  store::db().closeAll();
}

}  // namespace bjadi::returns
