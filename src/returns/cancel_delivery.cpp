#include "returns/cancel_delivery.h"

#include <algorithm>
#include <vector>

#include "base/dates.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "store/stock/document_rules.h"
#include "store/stock/journalled_save.h"
#include "store/stock/stock_kinds.h"
#include "base/value.h"

namespace bjadi::returns {

using store::lockFresh;
using store::padToField;
using store::seekLive;
using store::UseOrder;

bool isDeliveryNote(dbf::Area& header) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& kartu = db.select("Kartu");
  UseOrder order(kartu, "FORM+INVOICE");
  bool shipped = false, received = false;
  eachWithKey(kartu, padToField(kartu, "FORM", header.str("FORM")) + padToField(kartu, "INVOICE", header.str("INVOICE")),
              [&](dbf::Area& row) {
                shipped |= row.num("KELUAR") != 0;
                received |= row.num("MASUK") != 0;
              });
  return shipped && !received;
}

std::string cancelRefusal(dbf::Area& header, const Date& adjustment) {
  if (!isDeliveryNote(header))
    return "Nomor " + base::trim(header.str("INVOICE")) + " (" + base::trim(header.str("FORM")) +
           ") bukan surat jalan, tidak bisa dibatalkan";
  if (!adjustment.empty() && header.date("TANGGAL") < adjustment)
    return "SJ sebelum tanggal " + base::DTOC(adjustment) + " tidak boleh dibatalkan";
  if (!header.logical("CETAK")) return "Surat Jalan belum dicetak diralat saja";
  if (header.logical("BATAL")) return "Surat Jalan sudah dibatalkan";
  if (header.str("KTR1").rfind("RETUR ADMINISTRASI", 0) == 0)
    return "Sudah Retur Administrasi, Nomor " + base::trim(header.str("NOMOR_ID"));
  return {};
}

std::string cancelStamp(const Date& day, const std::string& operatorNik) {
  return base::DTOC(day) + "/" + operatorNik;
}

namespace {

// The cancellation planned as one journalled save: every flag, the net
// change of every balance and item total, and the receivable's reversal.
struct CancelPlan {
  const CancelRequest& r;
  store::ExcludedKinds excluded;
  store::SavePlan plan;
  store::BalanceChanges change;

  void stamp(dbf::Area& header) {
    plan.steps.push_back(store::writeStep(
        'I', header.recno(),
        {{"BATAL", true}, {"KTR1", r.reason}, {"KTR2", cancelStamp(base::today(), r.operatorNik)}}));
  }

  // Flags every live row of form + number; a row not yet flagged that
  // counted as stock gives its effect back (pieces out return, pieces in
  // leave).
  void rows(std::string_view form) {
    dbf::Area& kartu = store::db().select("Kartu");
    UseOrder order(kartu, "FORM+INVOICE");
    eachWithKey(kartu, padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", r.number), [&](dbf::Area& row) {
      if (row.logical("BATAL")) return;
      plan.steps.push_back(store::writeStep('K', row.recno(), {{"BATAL", true}}));
      if (store::countsAsStock(row, excluded))
        change[{base::rtrim(row.str("GUDANG")), base::rtrim(row.str("KODE"))}] += row.num("KELUAR") - row.num("MASUK");
    });
  }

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
    for (bool ok = seekLive(piutang, key); ok && !piutang.eof() && piutang.currentKey() == key; piutang.skip(1)) {
      if (piutang.deleted()) continue;
      if (base::trim(piutang.str("KTR")) == kReversalText) return;
      if (!source) source = piutang.recno();
    }
    if (!source) return;
    piutang.go(*source);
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
                                            {"CECKING", base::today()},
                                            {"OPERATOR", r.operatorNik}}));
  }
};

}  // namespace

std::string cancelDeliveryNote(const CancelRequest& r) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& heads = db.select("Invoice");
  dbf::Area* piutang = db.find("PIUTANG") ? &db.select("PIUTANG") : nullptr;
  store::SaveAreas areas{db, &heads, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
  if (piutang) areas.others.emplace_back('P', piutang);
  const store::ExcludedKinds excluded = store::ExcludedKinds::fromSetup(db.select("SETUP"));

  // Checked again under the save lock: of two workstations cancelling the
  // same note one does it, the other finds it cancelled.
  std::string refusal;
  store::saveJournalled(areas, [&]() -> std::optional<store::SavePlan> {
    CancelPlan c{r, excluded, {}, {}};
    std::string form;
    {
      UseOrder byNumber(heads, "INVOICE");
      if (!seekLive(heads, padToField(heads, "INVOICE", r.number))) {
        refusal = "Surat Jalan belum terdaftar";
        return std::nullopt;
      }
      // The count closed meanwhile on another workstation closes this date too.
      const Date closed = std::max(r.adjustment, store::adjustmentDate(db.select("SETUP")));
      if (refusal = cancelRefusal(heads, closed); !refusal.empty()) return std::nullopt;
      form = heads.str("FORM");
      c.plan.document = "BATAL " + base::rtrim(form) + " " + r.number;
      for (char role : {'I', 'K', 'S', 'M'}) store::addTable(c.plan, role, areas.byRole(role));
      c.stamp(heads);
    }
    c.rows(form);
    if (form == kConversionOut) c.incomingSide();
    if (form == kSaleForm && piutang) c.reverseReceivable(*piutang);
    store::addBalanceSteps(c.plan, c.change);
    return std::move(c.plan);
  });
  return refusal;
}

}  // namespace bjadi::returns
