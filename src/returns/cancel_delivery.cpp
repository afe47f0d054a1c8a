/*
 * Cancels a printed delivery note as one journalled save whose plan is built inside the callback
 * that saveJournalled runs under its lock. cancelRefusal screens the header first. CancelPlan then
 * gathers write steps for the header (role 'I') and the ledger rows ('K'), an appended receivable
 * reversal ('P'), and a map of net balance changes per warehouse and item. addBalanceSteps turns
 * that map into steps last. A conversion out also cancels its KNVSX side, and a sale reverses its
 * receivable only when a PIUTANG area is open.
 */
#include "returns/cancel_delivery.h"

#include <vector>

#include "base/dates.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/journalled_save.h"
#include "store/stock/stock_kinds.h"
#include "base/value.h"

namespace bjadi::returns {

using store::detail::lockFresh;
using store::detail::padToField;
using store::detail::seekLive;
using store::detail::UseOrder;

// The order of the checks decides which message wins. A note dated before a non-empty adjustment
// date is refused on its date even if it is unprinted or already cancelled; an empty adjustment
// date skips that check.
std::string cancelRefusal(dbf::Area& header, const Date& adjustment) {
  if (!adjustment.empty() && header.date("TANGGAL") < adjustment)
    return "SJ sebelum tanggal " + common::DTOC(adjustment) + " tidak boleh dibatalkan";
  if (!header.logical("CETAK")) return "Surat Jalan belum dicetak diralat saja";
  if (header.logical("BATAL")) return "Surat Jalan sudah dibatalkan";
  // rfind(..., 0) == 0 is a prefix test on KTR1.
  if (header.str("KTR1").rfind("RETUR ADMINISTRASI", 0) == 0)
    return "Sudah Retur Administrasi, Nomor " + ui::trim(header.str("NOMOR_ID"));
  return {};
}

std::string cancelStamp(const Date& day, const std::string& operatorNik) {
  // listCancelled reads the personnel number back from position 11 of KTR2, so it relies on this
  // exact layout of date, slash and number.
  return common::DTOC(day) + "/" + operatorNik;
}

namespace {

// The cancellation planned as one journalled save: every flag, the net
// change of every balance and item total, and the receivable's reversal.
struct CancelPlan {
  const CancelRequest& r;
  store::ExcludedKinds excluded;
  store::SavePlan plan;
  store::BalanceChanges change;

  // Writes to the record `header` is positioned on, so the caller must have sought it first. KTR1
  // is overwritten with the reason.
  void stamp(dbf::Area& header) {
    plan.steps.push_back(store::writeStep(
        'I', header.recno(),
        {{"BATAL", true}, {"KTR1", r.reason}, {"KTR2", cancelStamp(common::today(), r.operatorNik)}}));
  }

  // Flags every live row of form + number; a row not yet flagged that
  // counted as stock gives its effect back (pieces out return, pieces in
  // leave).
  void rows(std::string_view form) {
    // Rows already flagged are skipped, so a replay of the plan never counts their pieces twice.
    // Changes of one warehouse and item accumulate: two rows of KELUAR 12 and 8 add +20 to that
    // entry, and a MASUK 5 row adds -5.
    dbf::Area& kartu = store::db().select("Kartu");
    UseOrder order(kartu, "FORM+INVOICE");
    eachWithKey(kartu, padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", r.number), [&](dbf::Area& row) {
      if (row.logical("BATAL")) return;
      plan.steps.push_back(store::writeStep('K', row.recno(), {{"BATAL", true}}));
      if (store::countsAsStock(row, excluded))
        change[{ui::rtrim(row.str("GUDANG")), ui::rtrim(row.str("KODE"))}] += row.num("KELUAR") - row.num("MASUK");
    });
  }

  // The incoming header is stamped only when it is live and not yet cancelled, but its rows are
  // flagged in either case. Its MASUK rows give negative changes, so those pieces leave the
  // balances.
  void incomingSide() {
    dbf::Area& heads = store::db().select("Invoice");
    {
      UseOrder order(heads, "FORM+INVOICE");
      if (seekLive(heads, std::string(kConversionIn) + padToField(heads, "INVOICE", r.number)) &&
          !heads.logical("BATAL"))
        stamp(heads);
    }
    rows(kConversionIn);
  }

  // The reversal of the sale's receivable: the first receivable of the
  // number with its DEBET negated. A number already reversed is left alone.
  void reverseReceivable(dbf::Area& piutang) {
    UseOrder order(piutang, "NOTA");
    const std::string key = padToField(piutang, "NOTA", r.number);
    std::optional<uint32_t> source;
    // Walks every record sharing the NOTA key. Deleted records are ignored, and the first live one
    // becomes the source of the reversal.
    for (bool ok = seekLive(piutang, key); ok && !piutang.eof() && piutang.currentKey() == key; piutang.skip(1)) {
      if (piutang.deleted()) continue;
      // A record already carrying the reversal text means the number was reversed, so no step is
      // added.
      if (ui::trim(piutang.str("KTR")) == kReversalText) return;
      if (!source) source = piutang.recno();
    }
    if (!source) return;
    piutang.go(*source);
    // The table is registered under role 'P' before the append, and the source is re-read for the
    // copied fields. A DEBET of 1,500,000 is booked as -1,500,000.
    store::addTable(plan, 'P', piutang);
    plan.steps.push_back(store::appendStep('P', 2,
                                           {{"FORM", std::string("PIUT+")},
                                            {"NOTA", r.number},
                                            {"RELASI", piutang.str("RELASI")},
                                            {"TIPE", piutang.str("TIPE")},
                                            {"TANGGAL", piutang.date("TANGGAL")},
                                            {"SALES", piutang.str("SALES")},
                                            {"TEMPO", piutang.date("TEMPO")},
                                            {"CODE_ID", piutang.str("CODE_ID")},
                                            {"DEBET", -piutang.num("DEBET")},
                                            {"KDCB", r.kdcb},
                                            {"KTR", std::string(kReversalText)},
                                            {"CECKING", common::today()},
                                            {"OPERATOR", r.operatorNik}}));
  }
};

}  // namespace

std::string cancelDeliveryNote(const CancelRequest& r) {
  dbf::Session& db = store::db();
  // Restores the selected area when the function returns.
  store::detail::KeepCurrentArea keep(db);
  dbf::Area& heads = db.select("Invoice");
  dbf::Area* piutang = db.find("PIUTANG") ? &db.select("PIUTANG") : nullptr;
  store::SaveAreas areas{db, &heads, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
  if (piutang) areas.others.emplace_back('P', piutang);
  const store::ExcludedKinds excluded = store::ExcludedKinds::fromSetup(db.select("SETUP"));

  // Checked again under the save lock: of two workstations cancelling the
  // same note one does it, the other finds it cancelled.
  std::string refusal;
  // Returning nullopt writes nothing. The plan is rebuilt from scratch on each run, so no step is
  // carried over from an earlier attempt.
  store::saveJournalled(areas, [&]() -> std::optional<store::SavePlan> {
    CancelPlan c{r, excluded, {}, {}};
    std::string form;
    {
      UseOrder byNumber(heads, "INVOICE");
      // The seek is on the number alone, so the first live document of that number is taken
      // whatever its form.
      if (!seekLive(heads, padToField(heads, "INVOICE", r.number))) {
        refusal = "Surat Jalan belum terdaftar";
        return std::nullopt;
      }
      if (refusal = cancelRefusal(heads, r.adjustment); !refusal.empty()) return std::nullopt;
      form = heads.str("FORM");
      c.plan.document = "BATAL " + ui::rtrim(form) + " " + r.number;
      // Registers the four tables while the header is still the current record; areas.byRole
      // supplies the area of each role.
      for (char role : {'I', 'K', 'S', 'M'}) store::addTable(c.plan, role, areas.byRole(role));
      c.stamp(heads);
    }
    c.rows(form);
    if (form == kConversionOut) c.incomingSide();
    if (form == kSaleForm && piutang) c.reverseReceivable(*piutang);
    // Balance steps are added only after every row has contributed its change.
    store::addBalanceSteps(c.plan, c.change);
    return std::move(c.plan);
  });
  return refusal;
}

}  // namespace bjadi::returns
