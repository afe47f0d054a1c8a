// "Mutasi belum real": transfers still in transit.
#include "base/dates.h"
#include "movements/report_pages.h"
#include "movements/transfer_lists.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "entry/entry_tables.h"

namespace bjadi::movements {

namespace mtsag4 {

// The list as report pages.
void CETAKMUTASIBELUMREAL(const std::string& code, const Date& from, const Date& to, int perPage) {
  auto pages = openTransferPages(openTransfers(code, from, to), code, from, to, perPage);
  outputPages(pages, 87, "MUTASI", "S");
}

}  // namespace mtsag4

void MTSAG4() {
  if (!openTransferScreen()) return;
  // These values live outside the loop, so each new form starts with the previous entries.
  std::string code(10, ' ');
  Date from = base::today(), to = from;
  double perPage = 50;
  // The box spans rows 5 to 13 and columns 20 to 59, with labels at column 26; reports repeat for
  // as long as readListForm returns true.
  while (readListForm(5, 20, 13, 59, "MUTASI ANTAR GUDANG BELUM REAL", 26,
                      {{"Kode        :", &code, "@!", 10},
                       {"TANGGAL     :", &from, "", 0},
                       {"s/d TANGGAL :", &to, "", 0},
                       {"BRS/HAL     :", &perPage, "99", 0}})) {
    // The code is trimmed before filtering.
    mtsag4::CETAKMUTASIBELUMREAL(base::trim(code), from, to, int(perPage));
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
