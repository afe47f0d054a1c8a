// The walk of the shipment and return recaps (KRMCB, RRCB): the centre's
// documents of the period, their ledger lines per item and group.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "output/progress.h"
#include "reports/branch_documents.h"
#include "reports/branch_shipment_request.h"
#include "reports/card_rules.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// One shipment destination: its heading and the relation code prefix that selects it.
struct RecapDestination {
  const char* heading;
  const char* relasi;
};
// The index order here is the group order of the shipment recap. The first relation code that
// begins a document's RELASI wins, so a shorter code placed before a longer one it prefixes would
// take that one's documents.
constexpr RecapDestination kRecapDestinations[] = {
    {"KE JATENG (SOLO)", "RPSLO"}, {"KE JAKARTA", "RPJKA"},   {"KE JASA JKT", "RPPLT"},    {"KE BANDUNG", "RPBDA"},
    {"KE SURABAYA", "RPSB"},       {"KE MANADO", "RPMDO"},    {"KE BALI", "RPBALI"},       {"KE LAMPUNG", "RPPLB"},
    {"KE PALEMBANG", "RPLPG"},     {"KE PADANG", "RPPDG"},    {"KE PEKANBARU", "RPPKB"},   {"KE MEDAN", "RPMDA"},
    {"KE MAKASSAR", "RPMKS"},      {"KE BANJARMASIN", "RPBMA"}, {"KE SAMARINDA", "RPSMD"}, {"KE PONTIANAK", "RPPONT"},
    {"KE BATAM", kBatamRelation.data()},
};

// Sources: the remark the return begins with, and the first character of
// its number that splits one remark into two sources ('\0': none).
struct Source {
  const char* heading;
  std::vector<const char*> remarks;
  char numberStart;
  bool otherNumbers;  // takes the numbers the split does not
};
// Built once on first call; its order is the group order of the return recap.
const std::vector<Source>& sources() {
  static const std::vector<Source> s = {
      {"DARI JATENG (SOLO)", {"Dari RP Solo"}, '\0', false},
      {"DARI JAKARTA (MM)", {"Dari Jakarta/Pluit"}, '2', false},
      {"DARI JAKARTA (TM)", {"Dari Jakarta/Pluit"}, '2', true},
      {"DARI BANDUNG", {"Dari Bandung"}, '\0', false},
      {"DARI SURABAYA", {"Dari Surabaya"}, '\0', false},
      {"DARI IMAJINER (DIST)", {"IMAJINER"}, '\0', false},
      {"DARI BALI", {"Dari RP Bali"}, '\0', false},
      {"DARI LAMPUNG", {"Dari Plbg/Lampung", "Dari Palembang"}, 'G', false},
      {"DARI PALEMBANG", {"Dari Plbg/Lampung", "Dari Palembang"}, 'G', true},
      {"DARI PADANG", {"Dari Padang"}, '\0', false},
      {"DARI PEKANBARU", {"Dari Pekanbaru"}, '\0', false},
      {"DARI MEDAN", {"Dari Medan"}, '\0', false},
      {"DARI MAKASSAR", {"Dari Makassar"}, '\0', false},
      {"DARI BANJARMASIN", {"Dari Banjarmasin"}, '\0', false},
      {"DARI SAMARINDA", {"Dari Samarinda"}, '\0', false},
      {"DARI PONTIANAK", {"Dari RP Pontianak"}, '\0', false},
  };
  return s;
}

}  // namespace

// Headings in table order, built once per kind; branchRecap's group indexes count on this order.
const std::vector<std::string>& recapGroups(RecapKind kind) {
  static const std::vector<std::string> shipments = [] {
    std::vector<std::string> g;
    for (const auto& d : kRecapDestinations) g.push_back(d.heading);
    return g;
  }();
  static const std::vector<std::string> returns = [] {
    std::vector<std::string> g;
    for (const auto& s : sources()) g.push_back(s.heading);
    return g;
  }();
  return kind == RecapKind::Shipments ? shipments : returns;
}

// The index of the first destination whose code begins RELASI, or -1.
int shipmentDestination(std::string_view relasi) {
  for (size_t i = 0; i < std::size(kRecapDestinations); ++i)
    if (relasi.starts_with(kRecapDestinations[i].relasi)) return static_cast<int>(i);
  return -1;
}

// Sources are tried in order, and a split source is chosen by the number. For "Dari
// Jakarta/Pluit", a number starting with '2' gives DARI JAKARTA (MM), while any other number, an
// empty one included, gives DARI JAKARTA (TM). The result is -1 when no remark matches.
int returnSource(std::string_view ktr1, std::string_view number) {
  const auto& all = sources();
  for (size_t i = 0; i < all.size(); ++i) {
    const Source& s = all[i];
    const bool remark = std::any_of(s.remarks.begin(), s.remarks.end(), [&](const char* r) { return ktr1.starts_with(r); });
    if (!remark) continue;
    if (s.numberStart == '\0') return static_cast<int>(i);
    const bool split = !number.empty() && number[0] == s.numberStart;
    if (split != s.otherNumbers) return static_cast<int>(i);
  }
  return -1;
}

// Collects per item the quantities and values of the period's shipment or return documents. First
// the Invoice headers pick the documents and their groups; then each document's ledger lines in
// Kartu are summed per item.
RecapResult branchRecap(const RecapRequest& request) {
  auto& db = store::db();
  dbf::Area& inv = *db.find("Invoice");
  dbf::Area& kartu = *db.find("Kartu");
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& golong = *db.find("GOLONG");
  const bool shipments = request.kind == RecapKind::Shipments;
  // Slot 0 is TOTAL, slots 1 to N are the recap groups, and the last slot holds documents no group
  // took.
  const size_t groups = recapGroups(request.kind).size() + 2;  // TOTAL, the groups, none
  struct Doc {
    std::string form, number;
    int group;
  };
  std::vector<Doc> docs;
  inv.setOrder(1);
  const std::string last = request.to.dtos();
  // Invoice order 1 is sought with the from date and left once TANGGAL passes the last day, so
  // that order must run by date.
  for (inv.seek(request.from.dtos(), true); !inv.eof() && inv.date("TANGGAL").dtos() <= last; inv.skip()) {
    output::PROGRESS(24, 0, base::TRANSFORM(double(inv.recno()), "9999999"));
    // Cancelled documents are skipped.
    if (inv.logical("BATAL")) continue;
    const std::string form = inv.str("FORM"), nomor = inv.str("NOMOR");
    int group;
    // Shipments are KRCB+ documents and JUAL+ sales to the Batam relation. Returns are KRCB-
    // "Retur Cabang" and KRCBZ "Retur Imajiner" documents, told apart by the start of NOMOR.
    if (shipments && (form == "KRCB+" || (form == "JUAL+" && inv.str("RELASI").starts_with(kBatamRelation))))
      group = shipmentDestination(inv.str("RELASI"));
    else if (!shipments && ((form == "KRCB-" && nomor.starts_with("Retur Cabang")) ||
                            (form == "KRCBZ" && nomor.starts_with("Retur Imajiner"))))
      group = returnSource(inv.str("KTR1"), inv.str("INVOICE"));
    else
      continue;
    // -1 goes to the last slot; every other group moves up one, past TOTAL.
    docs.push_back({form, inv.str("INVOICE"), group < 0 ? static_cast<int>(groups) - 1 : group + 1});
  }
  std::map<std::string, RecapRow> byItem;
  RecapResult result;
  for (const Doc& d : docs) {
    // Walks the document's ledger lines, which follow one another under its FORM+INVOICE key.
    for (kartu.seek(documentKey(d.form, d.number)); BranchDocuments::onDocument(kartu, d.form, d.number);
         kartu.skip()) {
      // Cancelled lines are skipped.
      if (kartu.logical("BATAL")) continue;
      const std::string kode = kartu.str("KODE");
      auto [it, fresh] = byItem.try_emplace(kode);
      RecapRow& r = it->second;
      // On an item's first line the slots are zeroed and golongan is set to UNKNOWN, replaced only
      // when GOLONG holds exactly the item's group code. urutan comes from that row's trimmed text
      // via atoi, which gives 0 when the text is not numeric.
      if (fresh) {
        r.kode = kode;
        r.qty.assign(groups, 0);
        r.value.assign(groups, 0);
        r.golongan = "UNKNOWN";
        if (item.seek(kodeKey(kode))) {
          r.nama = item.str("NAMA");
          r.dos = item.num("DOS");
          r.harga4 = item.num("HARGA4");
          const std::string g = item.str("GOLONGAN");
          if (golong.seek(g) && golong.str("KODE") == g) {
            r.golongan = base::rtrim(g);
            r.urutan = std::atoi(base::trim(golong.str("URUTAN")).c_str());
          }
        }
      }
      // Shipments count pieces out, returns pieces in.
      const double q = kartu.num(shipments ? "KELUAR" : "MASUK");
      // Each line adds to TOTAL and to the document's group, at harga4 per piece.
      for (size_t g : {size_t{0}, static_cast<size_t>(d.group)}) {
        r.qty[g] += q;
        r.value[g] += q * r.harga4;
      }
      // Marks that the extra group's columns are needed.
      if (static_cast<size_t>(d.group) == groups - 1) result.unclassified = true;
    }
  }
  // The map hands rows over in code order; the stable sort then orders them by urutan and, within
  // it, by code.
  for (auto& [kode, r] : byItem) result.rows.push_back(std::move(r));
  std::stable_sort(result.rows.begin(), result.rows.end(), [](const RecapRow& a, const RecapRow& b) {
    return a.urutan != b.urutan ? a.urutan < b.urutan : a.kode < b.kode;
  });
  return result;
}

}  // namespace bjadi::reports
