/*
 * Builds the delivery evaluation rows. It walks Invoice in date order from request.from through
 * request.to, and keeps only the forms JUAL+, KRCB+ and KRCB- whose relation starts with the
 * requested prefix. For each note it totals value and boxes from its Kartu lines, then follows it
 * through the admin, driver, return and receivables stages via stageLine, then through TAGIHAN,
 * PIUTANG and the carrier tables. The status is overwritten as each later stage is found, so the
 * last stage found decides it. Notes with no Kartu lines are dropped.
 */
#include <optional>

#include "base/dates.h"
#include "base/value.h"
#include "dispatch/evaluation_request.h"
#include "dispatch/memo_chain.h"
#include "dispatch/note_stages.h"
#include "output/progress.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

// Selects the alias under a temporary index and returns the trimmed field of the live match, or an
// empty string when there is none. The selected area is left changed.
std::string lookup(const char* alias, const char* order, const std::string& key, const char* field) {
  dbf::Area& a = store::db().select(alias);
  store::UseOrder o(a, order);
  return seekLive(a, padToField(a, order, key)) ? trim(a.str(field)) : std::string();
}

}  // namespace

std::vector<EvaluationRow> evaluationRows(const EvaluationRequest& request) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& inv = db.select("Invoice");
  dbf::Area& kartu = db.select("Kartu");
  dbf::Area& item = db.select("MASTBRJ");
  store::UseOrder byDate(inv, "DTOS(TANGGAL)");
  const std::string relasi = trim(request.relasi), last = request.to.dtos();
  std::vector<EvaluationRow> rows;
  // DTOS keys are YYYYMMDD, so comparing them as strings against the last date's key stops the
  // walk at the end of the period.
  for (inv.seek(request.from.dtos(), true); !inv.eof() && inv.currentKey() <= last; inv.skip(1)) {
    const std::string form = inv.str("FORM");
    if (form != "JUAL+" && form != "KRCB+" && form != "KRCB-") continue;
    // An empty prefix compares zero characters and matches every relation.
    if (inv.str("RELASI").compare(0, relasi.size(), relasi) != 0) continue;
    output::PROGRESS(24, 0, base::DTOC(inv.date("TANGGAL")));
    // The Invoice position is saved because the stage and table lookups below may move it; it is
    // restored before skip at the end of the loop.
    const uint32_t rec = inv.recno();
    EvaluationRow r;
    r.invoice = trim(inv.str("INVOICE"));
    r.relasi = trim(inv.str("RELASI"));
    r.orderNumber = trim(inv.str("NOMOR"));
    r.tanggal = inv.date("TANGGAL");
    r.pesan = inv.date("PESAN");
    const std::string nomorId = inv.str("NOMOR_ID");
    const std::string notSent = "TIDAK TEKIRIM  " + trim(inv.str("KTR1")) + nomorId.substr(0, 10);
    // Set only when NOMOR_ID is not blank: the trimmed KTR1 followed by the first ten characters
    // of NOMOR_ID.
    if (!trim(nomorId).empty()) r.administrativeReturn = trim(inv.str("KTR1")) + nomorId.substr(0, 10);
    // The header discounts are applied one after the other. For example, DISCOUNT 10 and DISCOUNT2
    // 5 give 0.90 × 0.95 = 0.855.
    const double headerFactor = (100 - inv.num("DISCOUNT")) / 100 * (100 - inv.num("DISCOUNT2")) / 100;
    bool rows_ = false;
    {
      store::UseOrder o(kartu, "FORM+INVOICE");
      const std::string key = form + inv.str("INVOICE");
      for (bool ok = seekLive(kartu, key); ok && !kartu.eof() && kartu.currentKey() == key; kartu.skip(1)) {
        rows_ = true;
        const double out = kartu.num("KELUAR");
        // For example, KELUAR 12 at HARGA 1000 with no line discounts and a header factor of 0.855
        // adds 10,260.
        r.value += out * kartu.num("HARGA") * (100 - kartu.num("DISCOUNT")) / 100 * (100 - kartu.num("DISCOUNT2")) /
                   100 * headerFactor;
        store::UseOrder io(item, "KODE");
        // An item missing from MASTBRJ passes 0 as DOS to DIV.
        const double dos = seekLive(item, padToField(item, "KODE", kartu.str("KODE"))) ? item.num("DOS") : 0;
        r.boxes += base::DIV(out, dos);
      }
    }
    if (!rows_) continue;
    r.nama = lookup("Relasi", "RELASI", r.relasi, "NAMA");
    r.kota = lookup("Relasi", "RELASI", r.relasi, "KOTA");
    // Status order matters. Admin sets TERKIRIM, or notSent when there is a delivery date without
    // delivery. A driver memo replaces that with SEDANG DIKIRIM, and an admin memo without one
    // replaces it with MASIH DIGUDANG. The return stage and then payment override both.
    r.status = "MASIH DI ADM  ";
    const auto admin = stageLine(ADMIN, r.invoice);
    if (admin) {
      r.admin = admin->date;
      if (admin->terkirim) r.status = "TERKIRIM      ";
      else if (!admin->tgKirim.empty()) r.status = notSent;
    }
    if (const auto driver = stageLine(DRIVER, r.invoice)) {
      r.driver = driver->date;
      r.status = "SEDANG DIKIRIM [" + driver->number + "]";
      r.armada = driver->armada;
      r.sopir = driver->sopir;
      r.driverName = lookup("KARYAWAN", "NIK", driver->sopir, "NAMA");
      // Age is the day difference between the note date and the driver memo date, taken from the
      // dates' serial numbers.
      r.age = double(driver->date.serial() - r.tanggal.serial());
    } else if (admin) {
      r.status = "MASIH DIGUDANG [" + admin->number + "]";
    }
    if (const auto back = stageLine(RETURN, r.invoice)) {
      r.back = back->date;
      r.status = back->terkirim ? "TERKIRIM      " : notSent;
    }
    if (const auto pjk = stageLine(RECEIVABLES, r.invoice)) r.receivables = pjk->date;
    {
      dbf::Area& t = db.select("TAGIHAN");
      store::UseOrder o(t, "INVOICE");
      if (seekLive(t, padToField(t, "INVOICE", r.invoice))) r.billed = t.date("TG_TAGIH");
    }
    {
      dbf::Area& p = db.select("PIUTANG");
      store::UseOrder o(p, "NOTA");
      const std::string key = padToField(p, "NOTA", r.invoice);
      // Every PIUTANG record under the note is read, and the last PIUT- one sets the payment date,
      // number and DIBAYAR status.
      for (bool ok = seekLive(p, key); ok && !p.eof() && p.currentKey() == key; p.skip(1))
        if (trim(p.str("FORM")) == "PIUT-") {
          r.paid = p.date("TANGGAL");
          r.paidNumber = trim(p.str("KTR"));
          r.status = "DIBAYAR        " + r.paidNumber;
        }
    }
    {
      dbf::Area& e = db.select("EXPED2");
      store::UseOrder o(e, "INVOICE");
      // The carrier is found in a chain: EXPED2 gives the expedition number, EXPED1 maps it to an
      // expedition code, and EXPEDISI gives the name.
      if (seekLive(e, padToField(e, "INVOICE", r.invoice))) {
        r.carrierNumber = trim(e.str("NO_EXPED"));
        const std::string carrier = lookup("EXPED1", "NO_EXPED", r.carrierNumber, "EXPEDISI");
        r.carrierName = lookup("EXPEDISI", "EXPEDISI", carrier, "NAMA");
      }
    }
    rows.push_back(std::move(r));
    inv.go(rec);
  }
  return rows;
}

}  // namespace bjadi::dispatch
