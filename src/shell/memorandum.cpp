/*
 * Builds the memorandum menu: a four-item popup whose items each open a second popup from a fixed
 * table. Each item there runs its action text through runMenuAction. The tables are static, built
 * on the first call. In each box, the bottom row is the top row plus the item count plus one; for
 * admin that is 7 + 5 + 1 = 13.
 */
#include <string>
#include <utility>
#include <vector>

#include "shell/menu_actions.h"
#include "ui/popup.h"

namespace bjadi::shell {
namespace {

struct SubMenu {
  int top, left, bottom, right;
  // Titles and actions are pushed in pairs, so the i-th title runs the i-th action.
  std::vector<std::pair<std::string, std::string>> items;  // title, action
};

void openSubMenu(const SubMenu& m) {
  ui::PopupSpec spec;
  for (const auto& [title, action] : m.items) {
    spec.items.push_back(title);
    // The action text is copied into the closure, so it does not depend on m. It is passed as is,
    // including an argument in parentheses such as BRSIKI("D").
    spec.actions.push_back([a = action] { runMenuAction(a); });
  }
  ui::POPUP(m.top, m.left, m.bottom, m.right, spec, "W+/b");
}

}  // namespace

void MEMORANDUM() {
  static const SubMenu admin{7, 26, 13, 48,
                             {{"memo ke Gudang      ", "ISIMEMO"},
                              {"cetak memo ke Gudang", "CTKMEMO"},
                              {"Memo ke Adm Piutang ", "MEMOPJK"},
                              {"cetak memo adm Piutang", "CMEMOPJK"},
                              {"Approval Memo Piutang", "AMEMOPJK"}}};
  static const SubMenu gudang{7, 26, 16, 48,
                              {{"Approval Memo Admin ", "MADMAPP"},
                               {"memo ke Driver      ", "SJDIKIRIM"},
                               {"cetak memo ke Driver", "CSJDIKIRIM"},
                               {"ctk memo by barang  ", "BRSIKI(\"D\")"},
                               {"ctk memo by sj      ", "BRSIKI(\"S\")"},
                               {"ctk rekap memo by sj", "BRSIKI(\"R\")"},
                               {"Memo ke Adm/Acc     ", "MEMOKEACC"},
                               {"Cetak memo ke Adm   ", "CMEMOKEACC"}}};
  static const SubMenu laporan{10, 26, 19, 50,
                               {{"Daftar sj belum kirim  ", "SISAMEMO"},
                                {"Daftar SJ Blm Krm+Nilai", "_SISAMEMO"},
                                {"Sj+Brg belum Kirim     ", "SISASJ"},
                                {"Daftar Brng belum kirim", "SISABRG"},
                                {"Daftar SJ terkirim     ", "MEMOKIRIM"},
                                {"Daftar BRG Terkirim    ", "BRGKIRIM"},
                                {"Realisasi TTSJ         ", "LTTSJ"},
                                {"Evaluasi Pengiriman    ", "EVAMEM"}}};
  static const SubMenu serah{10, 26, 14, 56,
                             {{"Expedisi SJ ke FINANCE pusat ", "EXPSJ"},
                              {"Cetak expedisi SJ ke FINANCE ", "CEXPSJ"},
                              {"Approval expedisi SJ         ", "AEXPSJ"}}};
  ui::PopupSpec spec;
  // Items are listed in the same order as the actions below. The main box, rows 6 to 11, fits its
  // four items by the same top + count + 1 rule.
  spec.items = {"DARI ADMINISTRASI", "DARI GUDANG", "LAPORAN", "SERAH TERIMA SJ"};
  spec.actions = {[] { openSubMenu(admin); }, [] { openSubMenu(gudang); }, [] { openSubMenu(laporan); },
                  [] { openSubMenu(serah); }};
  ui::POPUP(6, 3, 11, 25, spec, "w+/n");
}

}  // namespace bjadi::shell
