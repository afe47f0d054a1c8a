// D4, D42, D44, EVKR: the shipment recapitulations' forms. No sign-in; the
// tables are the central warehouse's (branch "P") for every operator.
#include <algorithm>

#include "base/dates.h"
#include "platform/console/console.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "reports/shipment_output.h"
#include "reports/shipment_reports.h"
#include "reports/shipment_tables.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Opens the tables and runs the form until Esc.
template <class Request>
void runShipmentForm(Request request, bool (*readForm)(Request&), const std::function<void(const Request&)>& build) {
  // Without the shipment tables open, no form is shown.
  if (!openShipmentTables()) return;
  // Both closures share the one request, so the build sees exactly what readForm filled in. Taking
  // the request by value means every run starts from the caller's defaults.
  runReportForm([&] { return readForm(request); }, [&] { build(request); });
}

bool readD4(D4Request& r) {
  TOM("REKAPITULASI PENGIRIMAN", {"     KODE BARANG  : ..........", "    MULAI TANGGAL : ..........",
                                  "      s/d TANGGAL : ..........", "    Baris/Halaman : ..        "});
  // Padded to 10 characters, the width of the KODE box in the form text.
  r.kode = fit(r.kode, 10);
  FormFields f(42, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode)); };
  f.add(10, &r.from);
  // The period is checked on leaving the end date, once both dates have been entered.
  f.add(11, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  // Field rows 9 to 12 line up with the four lines of the form text.
  f.addPerPage(12, r.perPage, "99");
  return f.read();
}

bool readD42(D42Request& r) {
  TOM("Rekap Pengiriman Lokal", {"      Kode Barang : ..........   ", "  Kirim Dari Tgl. : ..........   ",
                                 "         s/d Tgl. : ..........   ", "        Baris/Hal : ..           "});
  r.kode = fit(r.kode, 10);
  FormFields f(43, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode)); };
  f.add(10, &r.from);
  f.add(11, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  f.addPerPage(12, r.perPage, "99");
  return f.read();
}

bool readD44(D44Request& r) {
  TOM("REKAP PENGIRIMAN DARI GUDANG PUSAT",
      {"      Kode Barang : ..........   ", "  Kirim Dari Tgl. : ..........   ", "         s/d Tgl. : ..........   ",
       "      Kode Gudang : ....         ", "        Baris/Hal : ..           "});
  r.kode = fit(r.kode, 10);
  // Padded to 4 characters, the width of the Kode Gudang box.
  r.gudang = fit(r.gudang, 4);
  FormFields f(43, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode)); };
  f.add(10, &r.from);
  f.add(11, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  // The warehouse is checked by reportWarehouseAccepted before the form moves on.
  f.add(12, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.addPerPage(13, r.perPage, "99");
  return f.read();
}

bool readEvkr(EvkrRequest& r) {
  TOM(" EVALUASI PENGIRIMAN ", {"  KODE : ..........  ", "   s/d :             ", " Tahun :             ",
                                "Output :   [Q/B]    ", " Baris :             "});
  r.fromCode = fit(r.fromCode, 10);
  r.toCode = fit(r.toCode, 10);
  // The year and the unit are edited as local copies, a number and a one-letter code. After the
  // read they are copied back into the request whether or not the read was accepted.
  double year = r.year;
  std::string unit = r.cartons ? "B" : "Q";
  FormFields f(38, "W+/B,W+/R");
  f.add(9, &r.fromCode, "@!").valid = [&] {
    if (base::trim(r.toCode).empty()) r.toCode = r.fromCode;  // leaving the from-code copies it
    return true;
  };
  // The range is checked on leaving the to-code, so the from-code has already been copied in when
  // left blank.
  f.add(10, &r.toCode, "@!").valid = [&] { return accepted(itemRangeRefusal(r.fromCode, r.toCode)); };
  f.add(11, &year, "9999").valid = [&] { return accepted(evkrYearRefusal(static_cast<int>(year))); };
  // Only B or Q leaves the field; after the read, B selects cartons and Q pieces.
  f.add(12, &unit, "!").valid = [&] { return unit == "B" || unit == "Q"; };
  // Rows per page take three digits here, against two on the other three forms.
  f.addPerPage(13, r.perPage, "999");
  const bool ok = f.read();
  r.year = static_cast<int>(year);
  r.cartons = unit == "B";
  return ok;
}

}  // namespace

std::optional<std::string> evkrYearRefusal(int year) {
  // Years 1900 to 2999 pass; 1899 or 3000 gets the refusal text.
  if (year >= 1900 && year <= 2999) return std::nullopt;
  return "Tahun salah";
}

void D4() {
  D4Request request;
  // Both dates start at today, so the default period is a single day.
  request.from = request.to = base::today();
  runShipmentForm<D4Request>(request, readD4, [](const D4Request& r) {
    const std::vector<D4Row> rows = d4Recap(r);
    // The viewer opens only when the recap found rows.
    if (!rows.empty()) toViewer({kD4Width, "D4", 0, 32, 7}, [&](PageSink& sink) { d4Report(r, rows, sink); });
  });
}

void D42() {
  D42Request request;
  request.from = request.to = base::today();
  runShipmentForm<D42Request>(request, readD42, [](const D42Request& r) {
    const GroupedRows42 result = d42Recap(r);
    toViewer({kD42Width, "Rekap Pengiriman Lokal", 0, 37, 8}, [&](PageSink& sink) { d42Report(r, result, sink); });
  });
}

void D44() {
  D44Request request;
  request.from = request.to = base::today();
  runShipmentForm<D44Request>(request, readD44, [](const D44Request& r) {
    const D44Result result = d44Recap(r);
    toViewer({kD44Width, "D4", 0, 32, 7}, [&](PageSink& sink) { d44Report(r, result, sink); });
  });
}

void EVKR() {
  EvkrRequest request;
  // The year starts at the current one.
  request.year = base::today().year;
  runShipmentForm<EvkrRequest>(request, readEvkr, [](const EvkrRequest& r) {
    const EvkrResult result = evkrRecap(r);
    // The viewer opens only when the recap found at least one document.
    if (result.anyDocument)
      toViewer({kEvkrWidth, "D4", 0, 32, 5}, [&](PageSink& sink) { evkrReport(r, result, sink); });
  });
}

}  // namespace bjadi::reports
