/*
 * Runs the access step shared by the stock card reports, then draws and reads their request form.
 * cardBranch must come first: it yields the branch letter and the signed-in warehouse, which the
 * callers put into the request before readCardForm prefills the fields from it. readCardForm pads
 * the text fields to their widths, builds the get list with its validations, and writes the lines
 * per page back into the request after reading.
 */
#include "reports/card_form.h"

#include "access/guard.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "reports/paged_report.h"
#include "reports/report_screen.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "base/value.h"

namespace bjadi::reports {

std::optional<char> cardBranch(std::string& warehouse) {
  // Starts blank so it stays blank when access is refused or nobody signed in at the report.
  warehouse = std::string(4, ' ');
  access::Clearance c = access::SCREENGUARD("L", "2");
  if (!c.allowed) return std::nullopt;
  if (c.signedIn) warehouse = fit(base::trim(c.signedIn->warehouse), 4);
  std::string branch = base::trim(c.branch);
  // Branch "G" asks the operator for a branch; an empty choice ends the report.
  if (branch == "G") {
    branch = lookups::KODECABANG();
    if (branch.empty()) return std::nullopt;
  }
  // Only the first character of the branch is used; blank selects the unsuffixed table set.
  return branch.empty() ? ' ' : branch[0];
}

bool readCardForm(CardFormKind kind, CardRequest& request) {
  auto& con = console::screen();
  const char* box = "GR+/BG";
  ui::ISHADOW(2, 17, 15, 61, box);
  ui::ISHADOW(3, 18, 5, 60, box, true, true);
  ui::ISHADOW(6, 18, 14, 60, box, true, true);
  const std::string title =
      (kind == CardFormKind::History ? " HISTORY INPUT BARANG " : " KARTU  STOCK ") + request.branchName;
  ui::CENTER_(17, 61, 4, title);

  // Padded so each get field has a fixed width: codes 10, warehouse 4, form 5.
  request.fromCode = fit(request.fromCode, 10);
  request.toCode = fit(request.toCode, 10);
  request.gudang = fit(request.gudang, 4);
  request.form = fit(request.form, 5);
  // Read as a double for the get and truncated back to an int once the form closes.
  double perPage = request.perPage;
  std::string copy;
  const std::string colour = "G+/BG,W+/G";
  std::vector<ui::GetField> fields;
  auto label = [&](int row, const std::string& text) {
    // Labels end at column 38, right-aligned against the fields at column 40.
    con.write(row, 39 - static_cast<int>(text.size()), text, console::colorAttr(box));
  };
  auto add = [&](int row, const std::string& text, ui::GetTarget target, std::string picture) {
    label(row, text);
    ui::GetField f;
    f.row = row;
    f.col = 40;
    f.target = target;
    f.picture = std::move(picture);
    f.colour = colour;
    fields.push_back(std::move(f));
    return fields.size() - 1;
  };
  const size_t from = add(7, "Kode Barang :", &request.fromCode, "@!");
  fields[from].valid = [&] { return lookups::CARIMASTERBARANG(request.fromCode, request.toCode); };
  const size_t to = add(8, "s/d Kode Barang :", &request.toCode, "@!");
  // The to-code lookup gets a throwaway second argument, so it cannot change the from-code.
  fields[to].valid = [&] { return lookups::CARIMASTERBARANG(request.toCode, copy); };
  // The global card has no warehouse, leaving row 9 empty.
  if (kind != CardFormKind::Global)
    fields[add(9, "Kode Gudang :", &request.gudang, "@!")].valid = [&] { return reportWarehouseAccepted(request.gudang); };
  add(10, "Mulai Tanggal :", &request.start, "");
  // The history report has no carton output.
  if (kind != CardFormKind::History) add(11, "Output (Box) :", &request.cartons, "Y");
  add(12, "Form :", &request.form, "@!");
  add(13, "Baris/Halaman :", &perPage, "99");
  const int last = ui::READ(fields);
  request.perPage = static_cast<int>(perPage);
  return last != key::ESC;
}

}  // namespace bjadi::reports
