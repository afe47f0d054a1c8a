#include "demo_production_reports.h"

#include "demo_documents.h"

namespace bjadi::tools::demo {

void fillProductionReportDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  Tables t(root, period);
  // Receipts: the document's RELASI is the job (nine characters) on each of its rows.
  t.document('P', {"PROD+", "LHPD000001", "JP0000101", "GD01", 0, false, {{"BJ0035", 120, 2500}, {"BJ0036", 48, 2750}}},
             nik);
  t.document('P', {"PROD+", "LHPD000002", "JP0000102", "GD02", 0, false, {{"BJ0035", 60, 2500}}}, nik);
  t.document('P', {"PROD+", "FA00000001", "JP0000103", "GD01", 0, false, {{"BJ0037", 24, 3000}}}, nik);
  // Entered today for a receipt of three days ago: a late entry.
  t.document('P', {"PROD+", "LHPD000003", "JP0000102", "GD02", 3, false, {{"BJ0036", 24, 2750}},
                   {{"AUDIT", base::today()}}},
             nik);
  t.document('P', {"JUAL+", "SJ-P000001", "C001", "GD01", 0, true, {{"BJ0038", 36, 3200}},
                   {{"SALES", std::string("S01")}}},
             nik);
}

}  // namespace bjadi::tools::demo
