// The shipment and return recaps (KRMCB, RRCB) as workbooks: three columns
// (quantity, cartons, value) per group, TOTAL first, items by product group
// with a subtotal per group and a total.
#include "reports/branch_shipment_output.h"
#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

}  // namespace

// Writes the recap from the rows as branchRecap sorted them: headings in rows 1 to 5 and item rows
// from row 6. A JUMLAH row follows each run of one golongan, and a TOTAL row comes at the end.
sheet::Workbook branchRecapWorkbook(const RecapRequest& request, const RecapResult& result) {
  const bool shipments = request.kind == RecapKind::Shipments;
  // The group order matches the slots of RecapRow: TOTAL in 0, the recap groups next, then the
  // extra group. The extra heading appears only when some document fell in no group; otherwise
  // that last slot is skipped.
  std::vector<std::string> groups = {"TOTAL"};
  for (const auto& g : recapGroups(request.kind)) groups.push_back(g);
  // Documents no group takes still add up to TOTAL; their own group shows them.
  if (result.unclassified) groups.push_back(shipments ? "KE LAIN-LAIN" : "DARI LAIN-LAIN");
  // Three fixed columns plus three per group: 16 return sources plus TOTAL, with no extra group,
  // give 3 + 51 = 54 columns.
  const int columns = 3 + 3 * static_cast<int>(groups.size());
  const std::string last = columnLetter(columns);
  sheet::Workbook book;
  book.setText("A1", shipments ? "REKAP PENGIRIMAN KE CABANG" : "REKAP RETUR DARI CABANG");
  book.setText("A2", "PERIODE " + base::dateText(request.from) + " s/d " + base::dateText(request.to));
  // NO., KODE and NAMA BARANG span both heading rows, while each group's heading spans its three
  // columns in row 4.
  const std::pair<const char*, const char*> fixed[] = {{"A", "NO."}, {"B", "KODE"}, {"C", "NAMA BARANG"}};
  for (const auto& [col, text] : fixed) {
    book.merge(std::string(col) + "4:" + col + "5");
    book.setText(std::string(col) + "4", text);
  }
  for (size_t g = 0; g < groups.size(); ++g) {
    const int c = 4 + 3 * static_cast<int>(g);
    book.merge(columnLetter(c) + "4:" + columnLetter(c + 2) + "4");
    book.setText(4, c, groups[g]);
    book.setText(5, c, "QUANTITY");
    book.setText(5, c + 1, "CARTON");
    book.setText(5, c + 2, "VALUE");
  }
  book.setHorizontalAlignment("A1:" + last + "5", sheet::kAlignCenter);
  book.setBold("A1:" + last + "5");
  book.setBorderWeight("A4:" + last + "5", sheet::kBorderThin);
  book.setColumnWidth("A:A", 5);
  book.setColumnWidth("B:B", 12);
  book.setNumberFormat("D:" + last, sheet::kFormatQuantity);
  book.setFontSize("1:2", 12);

  const size_t n = groups.size();
  // Indexed 3 * group + column, in sheet order from column D.
  std::vector<double> subtotal(3 * n, 0.0), total(3 * n, 0.0);
  // Writes a label in column C and every sum from column D, then fills and bolds the whole row;
  // fill 36 is used for group subtotals and 46 for the total.
  auto sums = [&](int r, const std::string& label, std::vector<double>& s, int fill) {
    book.setText(r, 3, label);
    for (size_t c = 0; c < s.size(); ++c) book.setNumber(r, 4 + static_cast<int>(c), s[c]);
    book.setFillColorIndex("A" + std::to_string(r) + ":" + last + std::to_string(r), fill);
    book.setBold("A" + std::to_string(r) + ":" + last + std::to_string(r));
  };
  int r = 6, number = 0;
  std::string group;
  bool first = true;
  for (const RecapRow& item : result.rows) {
    // A new heading and subtotal start whenever golongan differs from the previous row's, so a
    // golongan that reappears later gets a second block.
    if (first || item.golongan != group) {
      if (!first) {
        sums(r++, "JUMLAH " + group, subtotal, 36);
        std::fill(subtotal.begin(), subtotal.end(), 0.0);
      }
      group = item.golongan;
      first = false;
      book.setText(r++, 2, group);
    }
    book.setNumber(r, 1, ++number);
    book.setText(r, 2, base::rtrim(item.kode));
    book.setText(r, 3, base::rtrim(item.nama));
    for (size_t g = 0; g < n; ++g) {
      // Quantity, cartons via base::DIV with the item's dos, and value; each also goes into both
      // sums.
      const double v[3] = {item.qty[g], base::DIV(item.qty[g], item.dos), item.value[g]};
      for (int k = 0; k < 3; ++k) {
        book.setNumber(r, 4 + 3 * static_cast<int>(g) + k, v[k]);
        subtotal[3 * g + k] += v[k];
        total[3 * g + k] += v[k];
      }
    }
    ++r;
  }
  // The last group's subtotal, skipped when there were no rows, which leaves only TOTAL.
  if (!first) sums(r++, "JUMLAH " + group, subtotal, 36);
  sums(r, "TOTAL", total, 46);
  book.autoFit("B:" + last);
  // Body borders run from row 6 to the TOTAL row.
  book.setBorderWeight("A6:" + last + std::to_string(r), sheet::kBorderThin);
  return book;
}

}  // namespace bjadi::reports
