/*
 * Builds the purchase recapitulation, the purchase detail and the claim delivery notes from the
 * document headers ("Invoice") and their ledger lines ("Kartu"). forEachDocumentLine drives both
 * purchase walks: it steps through headers whose form begins with a prefix, filters them, and for
 * each accepted header walks the lines that share its FORM+INVOICE key, passing each uncancelled
 * line in the code range to a callback. purchaseRecap and purchaseDetail each run one walk for
 * receipts ("BPB") and one for returns. claimNotes steps through the headers by date on its own.
 * Every walk moves the record pointers of the shared areas, and item and supplier names are looked
 * up by seeking for each line.
 */
#include <algorithm>
#include <functional>
#include <map>

#include "output/progress.h"
#include "reports/card_rules.h"
#include "reports/purchase_request.h"
#include "store/access.h"
#include "base/dates.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// A code within the range, each bound compared over its own length.
bool inRange(std::string_view kode, const std::string& from, const std::string& to) {
  // Each bound is compared over its own length, so from "AB" and to "AC" accept both "AB0001" and
  // "AC9999". A blank bound compares zero characters and accepts every code.
  return kode.compare(0, from.size(), from) >= 0 && kode.compare(0, to.size(), to) <= 0;
}

// Calls `each` with the line area on every line, in the code range, of the
// documents whose form begins with `prefix` and that `wanted` accepts
// (header current in "Invoice").
void forEachDocumentLine(std::string_view prefix, const std::string& from, const std::string& to,
                         const std::function<bool(dbf::Area& header)>& wanted,
                         const std::function<void(dbf::Area& header, dbf::Area& line)>& each) {
  auto& db = store::db();
  dbf::Area& headers = *db.find("Invoice");
  dbf::Area& lines = *db.find("Kartu");
  // The soft seek lands on the first form at or after the prefix, and the walk stops at the first
  // form that no longer begins with it. The "RETB" walk therefore also takes forms that begin with
  // "RETBL".
  for (headers.seek(prefix, true); !headers.eof() && headers.str("FORM").starts_with(prefix); headers.skip()) {
    if (!wanted(headers)) continue;
    // Shows the header's record number on row 24 while the walk runs.
    output::PROGRESS(24, 0, base::TRANSFORM(double(headers.recno()), "9999999"));
    // FORM and INVOICE are joined untrimmed, the same way the ledger keys are built, so the key
    // can be compared whole with currentKey.
    const std::string key = headers.str("FORM") + headers.str("INVOICE");
    // Lines are read only while their key equals the header's, and cancelled lines are skipped.
    for (lines.seek(key); !lines.eof() && lines.currentKey() == key; lines.skip())
      if (!lines.logical("BATAL") && inRange(lines.str("KODE"), from, to)) each(headers, lines);
  }
}

// An item that is not in the master comes back with a blank name and group and a box size of 0. In
// that case averagePrice is not written.
ShipmentItem itemFacts(const std::string& kode, double* averagePrice = nullptr) {
  dbf::Area& item = *store::db().find("MASTBRJ");
  if (!item.seek(kodeKey(kode))) return {base::rtrim(kode), "", "", 0};
  if (averagePrice) *averagePrice = item.num("HRG_RATA");
  return {base::rtrim(kode), base::rtrim(item.str("NAMA")), base::rtrim(item.str("GOLONGAN")), item.num("DOS")};
}

}  // namespace

// The four percentage discounts are applied one after another. For example, 10 pieces at HARGA
// 1000 with line discounts 10 and 5 and no header discounts gives 10 × 1000 × 0.90 × 0.95 = 8550.
double purchaseValue(double q, dbf::Area& line, dbf::Area& header) {
  auto less = [](double percent) { return (100 - percent) / 100; };
  return q * line.num("HARGA") * less(line.num("DISCOUNT")) * less(line.num("DISCOUNT2")) *
         less(header.num("DISCOUNT")) * less(header.num("DISCOUNT2"));
}

// Merges receipts and returns into one PurchaseItem per right-trimmed code. The map keeps the
// items in code order.
PurchaseResult purchaseRecap(const PurchaseRequest& request) {
  PurchaseResult result;
  const std::string from = base::trim(request.fromCode), to = base::trim(request.toCode);
  const std::string supplier = base::trim(request.supplier);
  std::map<std::string, PurchaseItem> items;
  // Cancelled headers and headers outside the period are skipped.
  auto wanted = [&](dbf::Area& h) { return !h.logical("BATAL") && base::withinDates(h.date("TANGGAL"), request.from, request.to); };
  auto add = [&](dbf::Area& header, dbf::Area& line, bool bought) {
    // The line's trimmed PAJAK must begin with the requested supplier. A blank supplier therefore
    // takes every line.
    if (!base::trim(line.str("PAJAK")).starts_with(supplier)) return;
    const std::string kode = base::rtrim(line.str("KODE"));
    auto it = items.find(kode);
    // The item master is read only the first time a code appears.
    if (it == items.end()) {
      PurchaseItem p;
      p.item = itemFacts(kode, &p.averagePrice);
      it = items.emplace(kode, p).first;
    }
    auto& s = it->second.sums;
    const double q = bought ? line.num("MASUK") : line.num("KELUAR");
    const double box = base::DIV(q, it->second.item.dos), value = purchaseValue(q, line, header);
    // A return fills the returned columns and is subtracted from the net. For example, 10 bought
    // worth 8550 and 2 returned worth 1710 give a net of 8 worth 6840.
    const int sign = bought ? 1 : -1;
    s[bought ? kBoughtQty : kReturnedQty] += q;
    s[bought ? kBoughtBox : kReturnedBox] += box;
    s[bought ? kBoughtValue : kReturnedValue] += value;
    s[kNetQty] += sign * q;
    s[kNetBox] += sign * box;
    s[kNetValue] += sign * value;
  };
  forEachDocumentLine("BPB", from, to, wanted, [&](dbf::Area& h, dbf::Area& l) { add(h, l, true); });
  forEachDocumentLine("RETB", from, to, wanted, [&](dbf::Area& h, dbf::Area& l) { add(h, l, false); });
  for (auto& [kode, p] : items) result.items.push_back(std::move(p));
  // Product groups from "GOLONG" come first. Any group an item uses that is missing from the list
  // is appended, with its code also serving as its name; this includes the blank group of items
  // not found in the master.
  result.groups = productGroups(*store::db().find("GOLONG"));
  for (const auto& p : result.items) {
    bool known = false;
    for (const auto& g : result.groups) known = known || g.kode == p.item.golongan;
    if (!known) result.groups.push_back({p.item.golongan, p.item.golongan});
  }
  return result;
}

// Produces one detail line per ledger line, in walk order: all "BPB" documents first, then the
// "RETBL" ones.
std::vector<PurchaseDetailLine> purchaseDetail(const PurchaseDetailRequest& request) {
  std::vector<PurchaseDetailLine> out;
  const std::string from = base::trim(request.fromCode), to = base::trim(request.toCode);
  dbf::Area& suppliers = *store::db().find("SUPLIER");
  dbf::Area& items = *store::db().find("MASTBRJ");
  // Here only the period filters the headers.
  auto wanted = [&](dbf::Area& h) { return base::withinDates(h.date("TANGGAL"), request.from, request.to); };
  std::string lastDocument;
  auto add = [&](dbf::Area& header, dbf::Area& line, bool bought) {
    PurchaseDetailLine d;
    const std::string document = header.str("FORM") + header.str("INVOICE");
    // lastDocument carries over from one line to the next, and across both walks. This marks the
    // first line of each document so the output can print the document's fields only once.
    d.firstOfDocument = document != lastDocument;
    lastDocument = document;
    d.tanggal = header.date("TANGGAL");
    d.invoice = header.str("INVOICE");
    d.supplier = header.str("PAJAK");
    const std::string code = base::trim(d.supplier);
    // A blank supplier code is not looked up, and a code the supplier table lacks leaves the name
    // empty.
    d.supplierName = !code.empty() && suppliers.seek(code) ? suppliers.str("NAMA") : std::string();
    d.nota = line.str("NOTA");
    d.kode = line.str("KODE");
    const bool known = items.seek(kodeKey(d.kode));
    d.nama = known ? items.str("NAMA") : std::string();
    d.unit = known ? items.str("SATUAN") : std::string();
    d.quantity = bought ? line.num("MASUK") : line.num("KELUAR");
    d.harga = line.num("HARGA");
    // The value is signed: MASUK minus KELUAR. A return line, with only KELUAR, comes out
    // negative.
    d.value = purchaseValue(line.num("MASUK"), line, header) - purchaseValue(line.num("KELUAR"), line, header);
    out.push_back(std::move(d));
  };
  forEachDocumentLine("BPB", from, to, wanted, [&](dbf::Area& h, dbf::Area& l) { add(h, l, true); });
  forEachDocumentLine("RETBL", from, to, wanted, [&](dbf::Area& h, dbf::Area& l) { add(h, l, false); });
  return out;
}

std::vector<ClaimNote> claimNotes(const ClaimRequest& request) {
  auto& db = store::db();
  dbf::Area& headers = *db.find("Invoice");
  dbf::Area& lines = *db.find("Kartu");
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& relasi = *db.find("Relasi");
  dbf::Area& items = *db.find("MASTBRJ");
  std::vector<ClaimNote> notes;
  const std::string last = request.to.dtos();
  // The stored date text is compared with the end date's dtos text, so the headers must be in date
  // order. Of the headers in the period, only "JUAL+" forms are taken.
  for (headers.seek(request.from.dtos(), true); !headers.eof() && headers.str("TANGGAL") <= last; headers.skip()) {
    // A cancelled delivery note claims nothing.
    if (headers.str("FORM") != "JUAL+" || headers.logical("BATAL")) continue;
    ClaimNote n;
    n.invoice = headers.str("INVOICE");
    n.nomor = headers.str("NOMOR");
    n.sales = headers.str("SALES");
    n.relasi = headers.str("RELASI");
    n.ktr1 = headers.str("KTR1");
    n.ktr2 = headers.str("KTR2");
    n.tipe = headers.str("TIPE");
    n.gudang = headers.str("GUDANG");
    n.tanggal = headers.date("TANGGAL");
    n.tempo = headers.date("TEMPO");
    n.pesan = headers.date("PESAN");
    n.kirim = headers.date("KIRIM");
    const std::string key = "JUAL+" + n.invoice;
    for (lines.seek(key); !lines.eof() && lines.currentKey() == key; lines.skip()) {
      if (lines.logical("BATAL")) continue;
      ClaimLine l;
      l.kode = lines.str("KODE");
      l.box = lines.num("I_BOX");
      l.pak = lines.num("I_PAK");
      l.keluar = lines.num("KELUAR");
      // Name and price: the stock rows of this installation carry neither,
      // so the item master's, for an item that has a stock row.
      if (stock.seek(kodeKey(l.kode)) && items.seek(kodeKey(l.kode))) {
        l.nama = items.str("NAMA");
        l.harga = items.num("HARGA");
      }
      n.lines.push_back(std::move(l));
    }
    // A note whose lines are all cancelled is dropped.
    if (n.lines.empty()) continue;
    // A blank relation code is not looked up. An unknown relation leaves the customer fields
    // empty.
    if (!base::trim(n.relasi).empty() && relasi.seek(n.relasi)) {
      n.nama = relasi.str("NAMA");
      n.alamat = relasi.str("ALAMAT");
      n.telp = relasi.str("TELP");
      n.kota = relasi.str("KOTA");
      n.propinsi = relasi.str("PROPINSI");
    }
    notes.push_back(std::move(n));
  }
  return notes;
}

}  // namespace bjadi::reports
