/*
 * Gathers the helpers the transfer screens share. openTransferScreen runs the access check and
 * opens the branch's document tables. The checking helpers share one pattern: they return true
 * silently, or show a message through PESAN and return false. lineStock turns the entry lines into
 * figures for the quantity rules, and refusalHooks routes a refused save's message to the screen.
 * readPrintRequest and readListForm draw a shadowed box, place their fields in the colour from
 * fieldColour and run ui::READ.
 */
#include "movements/transfer_screen.h"

#include "access/rights.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

std::optional<entry::WorkingSet> openTransferScreen(std::string_view letter) {
  auto ws = entry::branchAccess(letter, "3", "4");
  // Tables are opened only once access is granted; either failure yields nullopt.
  if (!ws || !entry::openDocumentTables(ws->branch)) return std::nullopt;
  return ws;
}

// The screen picks one of the two colour pairs.
std::string fieldColour() { return std::string(console::screen().pick("W+/bg,W+/r", "W/w,W+/n")); }

std::string pickFromBalances(const std::string& typed, const std::string& warehouse, int top, int bottom) {
  // Only the text before the first "?" is kept as the start key. With warehouse "G1" and typed
  // "AB?", the list starts at "G1AB".
  const size_t q = typed.find('?');
  if (q == std::string::npos) return typed;
  dbf::Area& stock = store::db().select("Stock");
  // The warehouse is captured by value so that the filter doesn't depend on the argument's
  // lifetime.
  stock.setFilter([warehouse](dbf::Area& a) { return a.str("GUDANG") == warehouse; });
  base::Value v = ui::BANTUAN(
      stock, top, 12, bottom, 66,
      {"KODE", "GUDANG", ui::BantuanColumn("Nama", [](dbf::Area&) { return store::db().select("MASTBRJ").str("NAMA"); }),
       "JUMLAH"},
      {"Kode", "Gudang", "Nama", "Jumlah"}, 0, 1, warehouse + typed.substr(0, q));
  // The filter is removed after the list closes, so later reads of "Stock" see every warehouse
  // again.
  stock.clearFilter();
  const auto* chosen = std::get_if<std::string>(&v);
  // Any result that isn't a string, such as a list left without a choice, gives "".
  return chosen ? *chosen : std::string();
}

bool warehouseAccepted(const std::string& warehouse, const std::string& operatorPrefix) {
  // Trimming makes an all-space warehouse count as blank.
  if (base::trim(warehouse).empty()) {
    ui::PESAN("Gudang harus diisi");
    return false;
  }
  if (access::CEKGUDANG(warehouse, operatorPrefix)) return true;
  ui::PESAN("Gudang " + warehouse + " bukan gudang anda");
  return false;
}

bool hasItems(const entry::Lines& lines, int codeCol) {
  // Returns at the first line with a code; an empty list of lines shows the message.
  for (const auto& l : lines)
    if (!entry::blankAt(l, codeCol)) return true;
  ui::PESAN("Tidak ada barang yang disimpan");
  return false;
}

bool notNegative(const base::Value& value) {
  const auto* n = std::get_if<double>(&value);
  // Values that aren't numbers pass, and so does zero.
  if (!n || *n >= 0) return true;
  ui::PESAN("Jumlah tidak boleh minus");
  return false;
}

bool registeredIn(const std::string& warehouse, const std::string& code) {
  if (entry::hasBalance(store::db().select("Stock"), warehouse, code)) return true;
  ui::PESAN("Kode " + base::trim(code) + " digudang " + warehouse + " tidak terdaftar");
  return false;
}

std::vector<entry::LineStock> lineStock(const entry::Lines& lines, int codeCol, int qtyCol, int oldQtyCol,
                                            double sign) {
  using namespace entry;
  std::vector<LineStock> out;
  // The sign applies to both figures: with -1, a quantity of 5 and an old quantity of 3 become -5
  // and -3.
  for (const auto& l : lines) out.push_back({textAt(l, codeCol), sign * numAt(l, qtyCol), sign * numAt(l, oldQtyCol)});
  return out;
}

store::MovementSaveHooks refusalHooks() {
  store::MovementSaveHooks hooks;
  // Only the refusal hook is set; the other hooks keep their defaults.
  hooks.refuse = [](const std::string& m) { ui::PESAN(m, "gr+/r"); };
  return hooks;
}

bool readPrintRequest(std::string& number, double& perPage, const std::function<bool()>& check) {
  auto& con = console::screen();
  ui::ISHADOW(6, 18, 11, 61, con.pick("W+/bg", "W/w"));
  ui::CENTER(7, "MENCETAK BUKTI MUTASI");
  con.say(8, 24, "NOMOR   : ");
  con.say(9, 24, "BRS/HAL : ");
  const std::string colour = fieldColour();
  std::vector<ui::GetField> fields(2);
  // The number is a 20-wide upper-case field checked by `check`; lines per page accept two digits.
  fields[0] = {8, 34, &number, "@!", colour, check, {}, 20};
  fields[1] = {9, 34, &perPage, "99", colour, {}, {}, 0};
  // The number may have been edited even when false is returned.
  return ui::READ(fields) != key::ESC && !base::trim(number).empty();
}

bool readListForm(int top, int left, int bottom, int right, std::string_view title, int labelCol,
                  const std::vector<ListField>& fields) {
  auto& con = console::screen();
  ui::ISHADOW(top, left, bottom, right, con.pick("W+/bg", "W/w"));
  ui::CENTER(top + 1, title);
  const std::string colour = fieldColour();
  std::vector<ui::GetField> gets;
  // The first field sits three rows below the top of the box, and each further field one row
  // lower.
  int row = top + 3;
  for (const auto& f : fields) {
    con.say(row, labelCol, f.label);
    gets.push_back({row, labelCol + 14, f.target, f.picture, colour, {}, {}, f.width});
    ++row;
  }
  return ui::READ(gets) != key::ESC;
}

}  // namespace bjadi::movements
