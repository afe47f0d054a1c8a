// "Batalkan SJ": cancels a printed delivery note.
#include "platform/console/console.h"
#include "returns/cancel_delivery.h"
#include "returns/return_tables.h"
#include "returns/returns.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/work_area.h"
#include "store/stock/save_recovery.h"
#include "ui/bantuan.h"
#include "entry/numbering.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::returns {

namespace batal {

// The number check: "?" picks from the documents in number order; an empty
// number is accepted (it ends the screen).
bool GETINV(std::string& number) {
  // The header must be found live under the padded number before cancelRefusal judges it against
  // the adjustment date. Otherwise the refusal stays "not registered".
  dbf::Area& heads = store::db().select("Invoice");
  // The text before '?' is handed to the picker. The picked value, or blanks when nothing is
  // picked, is padded back to the field's 20 characters.
  if (const size_t q = number.find('?'); q != std::string::npos) {
    base::Value v = ui::BANTUAN(heads, 8, 8, 20, 72, {"FORM", "INVOICE", "RELASI", "TANGGAL", "BATAL", "CETAK"},
                              {"Form", "Invoice", "Relasi", "Tanggal", "Batal", "Cetak"}, 0, 2, number.substr(0, q));
    const auto* chosen = std::get_if<std::string>(&v);
    number = base::pad(chosen ? *chosen : std::string(), 20);
  }
  // A blank number passes, so READ can finish and BATAL can leave its loop.
  if (base::trim(number).empty()) return true;
  std::string refusal = "Surat Jalan belum terdaftar";
  if (store::seekLive(heads, store::padToField(heads, "INVOICE", number)))
    refusal = cancelRefusal(heads, base::state().TGAJUSMENT);
  if (refusal.empty()) return true;
  ui::PESAN(refusal, "gr+/r");
  return false;
}

// Asks, then cancels the note; the branch prefix is the unsuffixed CABANG row's.
bool SIMPANDATA(const std::string& number, const std::string& operatorNik, const std::string& reason) {
  if (!ui::ASKYT("Yakin data akan dibatalkan (Y/T)")) return false;
  CancelRequest r;
  r.number = base::trim(number);
  r.reason = reason;
  r.operatorNik = operatorNik;
  r.kdcb = entry::branchPrefix(store::db().select("SETUP"), "");
  r.adjustment = base::state().TGAJUSMENT;
  // An empty string means the cancellation went through; any text is shown as the reason it did
  // not.
  const std::string refusal = cancelDeliveryNote(r);
  if (!refusal.empty()) {
    ui::PESAN(refusal, "gr+/r");
    return false;
  }
  return true;
}

}  // namespace batal

bool openCancelTables(char branch) {
  using store::Family;
  // A save or cancellation a workstation left half-made is finished first.
  store::recoverSavesBeforeOpening(store::db());
  // Stock, ledger and headers come from the signed-in branch's set, and the other tables from the
  // shared files.
  return openTables({{store::familyFile(Family::Stock, branch), "Stock", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, branch), "Kartu", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, branch), "Invoice", "INVOICE"},
                     {"MASTBRJ", "MASTBRJ", "KODE"},
                     {"RELASI", "Relasi", "RELASI"},
                     {"SETUP", "SETUP", "SETUP"},
                     {"GENERAL", "GENERAL", "SETUP"},
                     {"PIUTANG", "PIUTANG", "NOTA"}});
}

void BATAL() {
  auto ws = signInWorkingSet("\\COST", "7");
  // Nothing is opened or shown when sign-in fails, and nothing is left open when any table fails
  // to open.
  if (!ws || !openCancelTables(ws->branch)) return;
  auto& con = console::screen();
  // Number and reason keep their text across passes, so the last entries show again on the next
  // form.
  std::string number(20, ' '), reason(20, ' ');
  for (;;) {
    con.clear(1, 0, 24, 79);
    con.say(4, 10, "PEMBATALAN SURAT JALAN ");
    con.say(5, 10, std::string(33, '-'));
    con.say(7, 10, " SURAT JALAN :");
    con.say(8, 10, "ALASAN BATAL :");
    std::vector<ui::GetField> fields(2);
    fields[0] = {7, 25, &number, "@!", "gr+/,Gr+/r", [&] { return batal::GETINV(number); }, {}, 20};
    fields[1] = {8, 25, &reason, "", "gr+/,Gr+/r", {}, {}, 20};
    // Esc or a blank number ends the screen, and every table is closed after the loop either way.
    if (ui::READ(fields) == key::ESC || base::trim(number).empty()) break;
    // A refused or unconfirmed cancellation just redraws the form for another number.
    batal::SIMPANDATA(number, ws->operatorNik, reason);
  }
  store::db().closeAll();
}

}  // namespace bjadi::returns
