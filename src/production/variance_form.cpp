/*
 * Starts a realisation variance report and reads its parameter box. startVarianceReport checks the
 * clearance and opens the tables, closing them again on refusal, and returns a request for today;
 * readVarianceForm then draws the captions and binds fields row by row from row 9, so captions and
 * fields must be added under the same conditions and in the same order.
 */
#include "production/variance_form.h"

#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"

namespace bjadi::production {

std::optional<VarianceRequest> startVarianceReport(const std::string& kind, bool archive) {
  const access::Clearance c = access::SCREENGUARD("L", "2");
  // A refused guard also closes the tables.
  if (!c.allowed || !openVarianceTables(archive)) {
    entry::closeTables();
    return std::nullopt;
  }
  VarianceRequest request;
  // Without a signed-in user the layout is chosen for a blank department.
  request.values = reports::valueLayoutFor(c.signedIn ? base::trim(c.signedIn->dept) : std::string(), "");
  request.kind = kind;
  request.from = request.to = base::today();
  return request;
}

bool readVarianceForm(const std::string& title, VarianceFormFields fields, VarianceRequest& r) {
  std::vector<std::string> lines;
  if (fields.code) lines.push_back("    Kode Barang : ..........     ");
  lines.push_back("        Tanggal : ..........     ");
  lines.push_back("    s/d Tanggal : ..........     ");
  if (fields.flags) {
    lines.push_back("Belum Realisasi : .              ");
    lines.push_back("      Dalam Box : .              ");
  }
  lines.push_back("  Baris/Halaman : ...            ");
  reports::TOM(title, lines);
  // The code is fitted to its field's width of 10 before editing.
  r.code = reports::fit(r.code, 10);
  reports::FormFields f(41, "W+/B,W+/R");
  int row = 9;
  if (fields.code) f.add(row++, &r.code, "@!");
  f.add(row++, &r.from);
  f.add(row++, &r.to).valid = [&] { return reports::periodAccepted(r.from, r.to); };
  if (fields.flags) {
    f.add(row++, &r.unrealisedOnly, "Y");
    f.add(row++, &r.inBoxes, "Y");
  }
  f.addPerPage(row, r.perPage, "999");
  return f.read();
}

}  // namespace bjadi::production
