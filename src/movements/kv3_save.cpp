/*
 * Builds the two movement documents of an internal transfer and saves them in one call. The MTSAG
 * side carries the header (source as GUDANG, destination as SALES, the notes, CETAK) and rows
 * taking QTY out of the source, with availability checked. The MTSGD side writes no header; its
 * rows bring QTY2 into the destination. On each side, SALES names the other warehouse. The
 * incoming document's rules are checked first, and a refusal goes to hooks.refuse before anything
 * is written. The result is whether saveMovements returned a number.
 */
#include "movements/kv3_save.h"

#include <utility>
#include <vector>

#include "base/dates.h"
#include "base/value.h"
#include "movements/mts_common.h"
#include "store/stock/document_rules.h"

namespace bjadi::movements::kv3 {

using entry::numAt;
using entry::textAt;

bool saveBothSides(const Header& h, const Lines& lines, const std::string& kdcb, const std::string& operatorNik,
                   const store::MovementSaveHooks& hooks) {
  const Date today = base::today();
  const std::string number = base::trim(h.number);
  // Row fields shared by both sides; each side then adds its own OP and SALES.
  store::FieldList common = {{"TANGGAL", h.date}, {"KDCB", kdcb}, {"CODE_ID", std::string("0")},
                             {"OPERATOR", operatorNik}, {"AUDIT", today}};

  store::MovementDocument out;
  out.form = std::string(mts::OUT_FORM);
  out.invoice = number;
  out.header = {{"TANGGAL", h.date}, {"GUDANG", h.source}, {"SALES", h.destination},
                {"KDCB", kdcb}, {"OP", std::string("M-")}, {"AUDIT", today}, {"CODE_ID", std::string("0")},
                {"OPERATOR", operatorNik}, {"KTR1", h.note1}, {"KTR2", h.note2},
                {"CETAK", true}};
  out.rowFields = common;
  out.rowFields.push_back({"OP", std::string("M-")});
  out.rowFields.push_back({"SALES", h.destination});
  out.checkAvailability = true;

  store::MovementDocument in;
  in.form = std::string(mts::IN_FORM);
  in.invoice = number;
  // The incoming rows file under the same number without a header of their own.
  in.writeHeader = false;
  in.rowFields = common;
  in.rowFields.push_back({"OP", std::string("M+")});
  in.rowFields.push_back({"SALES", h.source});

  // Each line yields one outgoing and one incoming row in the same order. This keeps the positions
  // GETDATA pairs back into lines.
  for (const auto& l : lines) {
    store::MovementLine o;
    o.kode = textAt(l, KODE);
    o.gudang = h.source;
    o.keluar = numAt(l, QTY);
    o.fields = {{"I_BOX", numAt(l, BOX)}, {"I_PAK", numAt(l, PAK)}, {"HARGA", numAt(l, HARGA)}, {"KTR", textAt(l, KET)}};
    out.lines.push_back(std::move(o));
    store::MovementLine i;
    // A destination without a source line moves nothing.
    i.kode = base::trim(textAt(l, KODE)).empty() ? std::string() : textAt(l, KODE2);
    i.gudang = h.destination;
    i.masuk = numAt(l, QTY2);
    i.fields = {{"I_BOX", numAt(l, BOX2)}, {"I_PAK", numAt(l, PAK2)}, {"HARGA", numAt(l, HARGA)}, {"KTR", textAt(l, KET)}};
    in.lines.push_back(std::move(i));
  }
  // The incoming side's refusal is told first, as it always was.
  if (std::string why = store::documentRefusal(in); !why.empty()) {
    if (hooks.refuse) hooks.refuse(why);
    return false;
  }
  // The outgoing side goes first, then the incoming side.
  std::vector<store::MovementDocument> sides;
  sides.push_back(std::move(out));
  sides.push_back(std::move(in));
  return store::saveMovements(std::move(sides), hooks).has_value();
}

}  // namespace bjadi::movements::kv3
