#include "returns/cancel_delivery.h"

#include <vector>

#include "base/dates.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "store/stock/stock_kinds.h"
#include "base/value.h"

namespace bjadi::returns {

using store::detail::lockFresh;
using store::detail::padToField;
using store::detail::seekLive;
using store::detail::UseOrder;

std::string cancelRefusal(dbf::Area& header, const Date& adjustment) {
  if (!adjustment.empty() && header.date("TANGGAL") < adjustment)
    return "SJ sebelum tanggal " + common::DTOC(adjustment) + " tidak boleh dibatalkan";
  if (!header.logical("CETAK")) return "Surat Jalan belum dicetak diralat saja";
  if (header.logical("BATAL")) return "Surat Jalan sudah dibatalkan";
  if (header.str("KTR1").rfind("RETUR ADMINISTRASI", 0) == 0)
    return "Sudah Retur Administrasi, Nomor " + ui::trim(header.str("NOMOR_ID"));
  return {};
}

std::string cancelStamp(const Date& day, const std::string& operatorNik) {
  return common::DTOC(day) + "/" + operatorNik;
}

namespace {

void stampHeader(dbf::Area& header, const CancelRequest& r) {
  header.replace("BATAL", true);
  header.replace("KTR1", r.reason);
  header.replace("KTR2", cancelStamp(common::today(), r.operatorNik));
}

// Flags every live row of form + number; a row not yet flagged that counted
// as stock gives its effect back (pieces out return, pieces in leave).
void cancelRows(std::string_view form, const std::string& number, const store::ExcludedKinds& excluded) {
  dbf::Session& db = store::db();
  dbf::Area& kartu = db.select("Kartu");
  std::vector<uint32_t> rows;
  {
    UseOrder order(kartu, "FORM+INVOICE");
    eachWithKey(kartu, padToField(kartu, "FORM", form) + padToField(kartu, "INVOICE", number),
                [&](dbf::Area& row) { rows.push_back(row.recno()); });
  }
  for (uint32_t recno : rows) {
    kartu.go(recno);
    lockFresh(kartu);
    if (kartu.deleted() || kartu.logical("BATAL")) {
      kartu.unlock();
      continue;
    }
    const bool counted = store::countsAsStock(kartu, excluded);
    const std::string gudang = kartu.str("GUDANG"), kode = kartu.str("KODE");
    const double masuk = kartu.num("MASUK"), keluar = kartu.num("KELUAR");
    kartu.replace("BATAL", true);
    kartu.unlock();
    if (counted) store::UPDATESTOCK(gudang, kode, masuk, keluar);
  }
}

void cancelIncomingSide(const CancelRequest& r, const store::ExcludedKinds& excluded) {
  dbf::Area& heads = store::db().select("Invoice");
  {
    UseOrder order(heads, "FORM+INVOICE");
    if (seekLive(heads, std::string(kConversionIn) + padToField(heads, "INVOICE", r.number))) {
      lockFresh(heads);
      if (!heads.logical("BATAL")) stampHeader(heads, r);
      heads.unlock();
    }
  }
  cancelRows(kConversionIn, r.number, excluded);
}

// Appends the reversal of the sale's receivable: the first receivable of the
// number with its DEBET negated. A number already reversed is left alone.
void reverseReceivable(const CancelRequest& r) {
  dbf::Area& piutang = store::db().select("PIUTANG");
  UseOrder order(piutang, "NOTA");
  const std::string key = padToField(piutang, "NOTA", r.number);
  std::optional<uint32_t> source;
  for (bool ok = seekLive(piutang, key); ok && !piutang.eof() && piutang.currentKey() == key; piutang.skip(1)) {
    if (piutang.deleted()) continue;
    if (ui::trim(piutang.str("KTR")) == kReversalText) return;
    if (!source) source = piutang.recno();
  }
  if (!source) return;
  piutang.go(*source);
  const store::FieldList copied = {
      {"RELASI", piutang.str("RELASI")},   {"TIPE", piutang.str("TIPE")},   {"TANGGAL", piutang.date("TANGGAL")},
      {"SALES", piutang.str("SALES")},     {"TEMPO", piutang.date("TEMPO")}, {"CODE_ID", piutang.str("CODE_ID")},
      {"DEBET", -piutang.num("DEBET")}};
  store::db().select("PIUTANG");
  store::APP_REC();
  piutang.replace("FORM", "PIUT+");
  piutang.replace("NOTA", r.number);
  store::writeFields(piutang, copied);
  piutang.replace("KDCB", r.kdcb);
  piutang.replace("KTR", kReversalText);
  piutang.replace("CECKING", common::today());
  piutang.replace("OPERATOR", r.operatorNik);
  piutang.unlock();
}

}  // namespace

std::string cancelDeliveryNote(const CancelRequest& r) {
  dbf::Session& db = store::db();
  store::detail::KeepCurrentArea keep(db);
  dbf::Area& heads = db.select("Invoice");
  std::string form;
  {
    UseOrder byNumber(heads, "INVOICE");
    if (!seekLive(heads, padToField(heads, "INVOICE", r.number))) return "Surat Jalan belum terdaftar";
    lockFresh(heads);
    if (std::string refusal = cancelRefusal(heads, r.adjustment); !refusal.empty()) {
      heads.unlock();
      return refusal;
    }
    form = heads.str("FORM");
    stampHeader(heads, r);
    heads.unlock();
  }
  const store::ExcludedKinds excluded = store::ExcludedKinds::fromSetup(db.select("SETUP"));
  cancelRows(form, r.number, excluded);
  if (form == kConversionOut) cancelIncomingSide(r, excluded);
  if (form == kSaleForm && db.find("PIUTANG")) reverseReceivable(r);
  return {};
}

}  // namespace bjadi::returns
