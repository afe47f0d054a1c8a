// The recap per warehouse of branch P's production receipts (LRHP, form
// "PROD+", cartons) or damaged-goods notes (RNPBR, form "PRODR", pieces):
// per item its total, what went to warehouses not chosen ("GD LAIN") and
// one column per chosen warehouse, items grouped by product group with a
// total after each group and a grand total at the end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/sheet/workbook.h"
#include "reports/paged_report.h"
#include "reports/product_groups.h"

namespace bjadi::production {

enum class RecapKind { Receipts, DamagedGoods };

struct WarehouseRecapRequest {
  RecapKind kind = RecapKind::Receipts;
  Date from, to;
  std::vector<std::string> warehouses;  // the chosen ones; blanks are skipped
};

// How many warehouses the form offers.
inline int maxRecapWarehouses(RecapKind kind) { return kind == RecapKind::Receipts ? 8 : 20; }

// The chosen warehouse at `index` when an earlier field holds it already.
std::optional<std::string> repeatedWarehouseRefusal(const std::vector<std::string>& warehouses, size_t index);

// The chosen warehouses, blanks left out.
std::vector<std::string> chosenRecapWarehouses(const WarehouseRecapRequest& request);

struct RecapItem {
  std::string kode, nama, golongan;
};
struct RecapRow {
  RecapItem item;
  double total = 0, other = 0;  // all warehouses; the warehouses not chosen
  std::vector<double> perWarehouse;
};
struct WarehouseRecap {
  std::vector<RecapRow> rows;  // items whose total is not 0, in code order
  std::vector<reports::ProductGroup> groups;
};

// From the tables openDatedDocumentTables opens.
WarehouseRecap warehouseRecap(const WarehouseRecapRequest& request);

int warehouseRecapWidth(const WarehouseRecapRequest& request);
void warehouseRecapReport(const WarehouseRecapRequest& request, const WarehouseRecap& recap, reports::PageSink& sink);
sheet::Workbook warehouseRecapWorkbook(const WarehouseRecapRequest& request, const WarehouseRecap& recap);

}  // namespace bjadi::production
