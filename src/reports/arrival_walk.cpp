/*
 * Walks the stock rows for the arrival recap. For each item and warehouse, ledger rows before the
 * period go into the opening stock, and rows in the period are classified by form into production,
 * transfers, shipments and sales. A KRCB+ shipment is judged by ArrivalTest, which searches the
 * Batam receipts, then the head office's KRCBX headers, then the other branches' headers, and
 * caches its verdict per form and number. Every counted row moves the closing stock. An item and
 * warehouse is reported only when it had rows in the period or a non-zero opening stock.
 */
#include <unordered_map>

#include "output/progress.h"
#include "reports/arrival_request.h"
#include "reports/branch_documents.h"
#include "reports/card_rules.h"
#include "reports/ledger_walk.h"
#include "reports/paged_report.h"
#include "reports/report_tables.h"
#include "reports/stock_range.h"
#include "store/access.h"
#include "store/stock/ledger_figures.h"
#include "base/value.h"

namespace bjadi::reports {

// The order fixes the workbook columns. destinationOf tries only the first 16 prefixes, in this
// order, and the first prefix that matches wins.
const std::array<Destination, kDestinations> kArrivalDestinations = {{
    {"JTG", "RPSL"}, {"JKT", "RPJK"}, {"SBY", "RPSB"}, {"BDG", "RPBD"}, {"LPG", "RPLP"}, {"PDG", "RPPD"},
    {"PLB", "RPPLB"}, {"BALI", "RPBALI"}, {"BJM", "RPBM"}, {"MDN", "RPMDA"}, {"PONT", "RPPONT"}, {"SMD", "RPSMD"},
    {"MDO", "RPMDO"}, {"PKB", "RPPKB"}, {"MKS", "RPMKS"}, {"DIST", "RPDIST"}, {"BTM", nullptr}, {"LAIN", nullptr},
}};

namespace {

// This is the index of the DIST entry.
constexpr int kDistributor = 15;

// Where a shipment has been booked on the receiving side, decided once per
// document number.
enum class Arrival { AtBatam, AtDistributor, AtBranch, UnderWay, Unchecked };

class ArrivalTest {
 public:
  // The batam table is dereferenced when the test is built, so openArrivalTables, which opens it,
  // must have run first.
  explicit ArrivalTest(BranchDocuments& branches) : branches_(branches), batam_(*store::db().find("batam")) {}

  Arrival of(const std::string& form, const std::string& number) {
    // The placeholder is replaced right away on first sight, so each form and number pair is
    // searched only once however many ledger rows share it.
    auto [it, fresh] = seen_.try_emplace(form + number, Arrival::UnderWay);
    if (fresh) it->second = decide(form, number);
    return it->second;
  }
  bool atBatam(const std::string& number) { return batam_.seek(fit(number, 20)); }

 private:
  Arrival decide(const std::string& form, const std::string& number) {
    // Batam is searched first, then the head office's own headers under KRCBX. Only when neither
    // holds the number and some branch's tables are missing is the shipment left undecided.
    if (atBatam(number)) return Arrival::AtBatam;
    if (branches_.seek('P', BranchDocuments::kHeaders, "KRCBX", number)) return Arrival::AtDistributor;
    // The first letter is the head office, which was already searched above with KRCBX.
    const std::string_view others = kArrivalHeaderBranches.substr(1);
    if (branches_.firstHolding(others, BranchDocuments::kHeaders, form, number)) return Arrival::AtBranch;
    return branches_.anyMissing(kArrivalHeaderBranches) ? Arrival::Unchecked : Arrival::UnderWay;
  }

  BranchDocuments& branches_;
  dbf::Area& batam_;
  std::unordered_map<std::string, Arrival> seen_;
};

// A period row moves the pair's columns by its form; rows of forms that have
// no column (sales returns, adjustments) still move the closing stock, so it
// is the stock the ledger holds at the end of the period and the opening of
// the next.
void classify(dbf::Area& k, ArrivalRow& r, ArrivalTest& test) {
  const std::string form = k.str("FORM");
  const double in = k.num("MASUK"), out = store::piecesOutOf(k);
  // The closing stock moves for every row, whatever its form, so the columns need not add up to
  // it.
  r.closing += in - out;
  if (form.starts_with("PROD")) {
    r.production += in - out;
  } else if (form.starts_with("MTS") || form.starts_with("KRCB-") || form.starts_with("KRCBZ") ||
             form.starts_with("KRCBX")) {
    r.transferIn += in;
    r.transferOut += out;
  } else if (form.starts_with("KRCB+")) {
    const std::string relasi = k.str("RELASI");
    switch (test.of(form, k.str("INVOICE"))) {
      case Arrival::AtBatam: r.arrived[kBatam] += out; break;
      case Arrival::AtDistributor: r.arrived[kDistributor] += out; break;
      // A shipment that arrived at a branch is credited to the destination its relation names, the
      // same as one still under way.
      case Arrival::AtBranch: r.arrived[destinationOf(relasi)] += out; break;
      case Arrival::UnderWay: r.underWay[destinationOf(relasi)] += out; break;
      case Arrival::Unchecked: r.unchecked += out; break;
    }
  } else if (form.starts_with("JUAL+")) {
    // Sales to the Batam site have arrived once the site booked its receipt
    // against the delivery note's number.
    if (!k.str("RELASI").starts_with(kBatamRelation)) r.underWay[kOtherDestination] += out;
    else if (test.atBatam(k.str("INVOICE"))) r.arrived[kBatam] += out;
    else r.underWay[kBatam] += out;
  }
}

}  // namespace

int destinationOf(std::string_view relasi) {
  for (int d = 0; d < kBatam; ++d)
    if (relasi.starts_with(kArrivalDestinations[d].relationPrefix)) return d;
  return kOtherDestination;
}

bool openArrivalTables(BranchDocuments& branches) {
  // The tables are opened in this order, and the first failure stops the rest.
  if (!openStockReportTables(StockReportTables::Recapitulation, 'P')) return false;
  if (!openReportTables({{"BPBELI1", "batam", {"bpbeli11"}}})) return false;
  return branches.open(kArrivalHeaderBranches, BranchDocuments::kHeaders);
}

ArrivalResult arrivalRecap(const ArrivalRequest& request, BranchDocuments& branches) {
  auto& db = store::db();
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  // Ledger dates are compared as text with this form of the start date.
  const std::string first = request.from.dtos();
  ArrivalTest test(branches);
  ArrivalResult result;
  result.missingBranches = branches.missingText();
  forEachStockRow(request.fromCode, request.toCode, request.gudang, [&](dbf::Area& stock, const std::string& kode,
                                                                         const std::string& wh) {
    output::PROGRESS(24, 0, base::TRANSFORM(double(stock.recno()), "9999999"));
    ArrivalRow r;
    r.kode = kode;
    r.gudang = wh;
    if (item.seek(kodeKey(kode))) {
      r.nama = item.str("NAMA");
      r.dos = item.num("DOS");
    }
    bool active = false;
    // Rows are taken only up to the period's end, so the closing stock is the stock on request.to.
    forEachCountedRow(kartu, kode, wh, {}, request.to, excluded, [&](dbf::Area& k) {
      if (k.str("TANGGAL") < first) {
        const double net = k.num("MASUK") - store::piecesOutOf(k);
        r.opening += net;
        r.closing += net;
        return;
      }
      active = true;
      classify(k, r, test);
    });
    // A pair with no period rows and a zero opening is left out, even if earlier rows netted to
    // zero.
    if (active || r.opening != 0) result.rows.push_back(std::move(r));
  });
  return result;
}

}  // namespace bjadi::reports
