// KGB: the form of the combined card over branch "P" and its output.
#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "output/cetlapor.h"
#include "output/series.h"
#include "reports/combined_card.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "reports/stock_card.h"
#include "store/access.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Opens the four tables in order, each under its alias and with its index. The first failure or
// dbf::Error closes every open table, so no partial set stays open, and an error's text is shown.
bool openCombinedTables() {
  struct Open {
    const char *table, *alias, *index;
  };
  const Open tables[] = {{"MASTBRJ", "Stock", "mastbrj1"},
                         {"Stockip", "Invoice", "Stockip3"},
                         {"Stockkp", "Kartu", "Stockkp1"},
                         {"SETUP", "Setup", "setup"}};
  try {
    for (const auto& t : tables) {
      if (!store::BUKAFILE(t.table, false, 5, t.alias)) {
        store::db().closeAll();
        return false;
      }
      // Relies on BUKAFILE leaving the table just opened as the current area.
      store::db().current().attachIndex(t.index);
    }
  } catch (const dbf::Error& e) {
    store::db().closeAll();
    ui::PESAN(e.what());
    return false;
  }
  return true;
}

// The item code check: "?" opens the pick list from the text before it; a
// code no item begins with stays in the field.
bool checkItem(std::string& kode) {
  // Selecting the Stock alias makes it the area that the pick list browses.
  dbf::Area& items = store::db().select("Stock");
  // A '?' anywhere starts the list at the text before it, so "AB?" starts at "AB". A picked code
  // replaces the field; otherwise the field keeps its text. The field is then padded or cut to 10
  // characters.
  const auto mark = kode.find('?');
  if (mark != std::string::npos) {
    std::vector<ui::BantuanColumn> columns = {
        ui::BantuanColumn("KODE"),
        ui::BantuanColumn("Gudang",
                          [](dbf::Area& a) { return a.fieldIndex("GUDANG") < 0 ? std::string(4, ' ') : a.str("GUDANG"); }),
        ui::BantuanColumn("NAMA"), ui::BantuanColumn("JUMLAH")};
    base::Value v = ui::BANTUAN(items, 9, 2, 20, 76, columns, {"Kode", "Gudang", "Nama", "Jumlah"}, 0, 1,
                              kode.substr(0, mark));
    if (const auto* s = std::get_if<std::string>(&v)) kode = *s;
    kode.resize(10, ' ');
  }
  // The prefix check runs on both picked and typed codes.
  return accepted(itemPrefixRefusal(kode, "Stock"), "GR+/R");
}

bool readForm(CombinedRequest& request) {
  auto& con = console::screen();
  // Label i is written at row 4 + i. This puts Kode Barang on row 6, the dates on rows 7 and 8,
  // the warehouses on rows 9 to 18 and lines per page on row 19, matching the field rows below.
  ui::ISHADOW(3, 23, 20, 56, "GR+/BG");
  const uint8_t attr = console::colorAttr("GR+/BG");
  std::vector<std::string> lines = {"      KARTU STOCK GABUNGAN      ", "", "   Kode Barang  : ..........    ",
                                    "   Dari Tanggal : ..........    ", "    s/d Tanggal : ..........    "};
  for (int g = 1; g <= 10; ++g)
    lines.push_back(g < 10 ? "       Gudang " + std::to_string(g) + " : ....          "
                           : "       Gudang 10: ....          ");
  lines.push_back("       Baris/Hal:               ");
  for (size_t i = 0; i < lines.size(); ++i) con.write(4 + static_cast<int>(i), 24, lines[i], attr);

  request.kode.resize(10, ' ');
  double perPage = request.perPage;
  std::vector<ui::GetField> fields;
  // The returned reference points into fields and may be invalidated by a later push_back. That is
  // why the item check is attached through fields[0] only after every field is added.
  auto add = [&](int row, ui::GetTarget target, std::string picture) -> ui::GetField& {
    ui::GetField f;
    f.row = row;
    f.col = 42;
    f.target = target;
    f.picture = std::move(picture);
    f.colour = "G+/BG,W+/G";
    fields.push_back(std::move(f));
    return fields.back();
  };
  add(6, &request.kode, "@!");
  add(7, &request.from, "");
  add(8, &request.to, "");
  // Exactly 10 warehouse entries, each padded to 4 characters, one for each field.
  request.gudang.resize(10);
  for (int g = 0; g < 10; ++g) {
    request.gudang[g].resize(4, ' ');
    add(9 + g, &request.gudang[g], "@!");
  }
  add(19, &perPage, "99");
  fields[0].valid = [&] { return checkItem(request.kode); };
  const int last = ui::READ(fields);
  request.perPage = static_cast<int>(perPage);
  // The form ends on Esc or on a blank item code.
  return last != key::ESC && !base::trim(request.kode).empty();
}

}  // namespace

void KGB() {
  if (!openCombinedTables()) return;
  CombinedRequest request;
  request.from = request.to = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(request)) {
    bool any = false;
    // At least one warehouse must be filled in. Otherwise the message shows and the form returns.
    for (const auto& g : request.gudang) any = any || !base::trim(g).empty();
    if (!any) {
      ui::PESAN("gudang tidak boleh kosong");
      continue;
    }
    if (!periodAccepted(request.from, request.to)) continue;
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    const std::string scratch = output::CREATETEMPLETE();
    SeriesSink sink;
    // When either the scratch name or the page series name is empty, both are released and the
    // loop ends.
    if (scratch.empty() || sink.base().empty()) {
      output::releaseName(scratch);
      output::releaseName(sink.base());
      break;
    }
    combinedCard(request, scratch, sink);
    // Closes the last page before the scratch file is deleted and the series is printed with its
    // page count.
    sink.endPage();
    output::deleteScratch(scratch);
    con.restore(screen);
    output::CETLAPOR(sink.base(), kCombinedWidth, sink.pages(), "STOCK AKHIR ", 0, 32, 5);
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
