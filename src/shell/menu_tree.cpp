/*
 * Holds the main menu tree as data and works out the hot letters of its lists. build creates three
 * top menus, each a list of groups; a group either holds entries or, when made by single, runs one
 * action itself. menuTree builds the tree once and returns the same vector on every call.
 * hotLetterPositions gives each title in a list the first A-Z letter that no earlier title took.
 * hotLetters turns those positions into letters, and HURUF finds a pressed letter among them.
 */
#include "shell/menu_tree.h"

#include <cctype>

namespace bjadi::shell {
namespace {

// A group with no entries, whose own action runs when it is chosen. Groups with entries pass an
// empty action instead, because their entries carry the actions.
MenuGroup single(std::string title, std::string action) { return {std::move(title), {}, std::move(action)}; }

std::vector<TopMenu> build() {
  // Title, hot letter, the switch key compared by switchTarget, and the groups filled in below.
  // HEAD looks the hot letter up in the title to mark it on the bar.
  TopMenu input{" Input ", 'I', 23, {}};
  input.groups = {
      {"RETUR",
       {{"Retur Belum Realisasi", "RBRL"},
        {"Realisasi Retur berUrutan", "RRT1"},
        {"Realisasi per Nomor", "RRT11"},
        {"Realisasi Retur dari Cabang", "RRDCB"},
        {"Realisasi Retur Imajiner", "RRDDL"},
        {"Barang tidak termuat", "MUNTAH"},
        {"Cetak tidak termuat", "CMUNTAH"},
        {"Retur IMG belum Real", "RBRLDDL"},
        {"Kirim IMG belum Real", "IMGBLR"}},
       ""},
      {"Hasil Produksi",
       {{"Retur Produksi", "RHP"},
        {"Realisasi HP (JOP)", "NEWLHP(\"LHP\")"},
        {"Realisasi HP (Non Jop)", "NEWLHP(\"LHPN\")"},
        {"Realisasi NPB (JOP)", "NEWNPB(\"NPB\")"},
        {"Realisasi NPB (NON JOP)", "NEWNPB(\"NPBN\")"}},
       ""},
      single("Cetak Form", "CTKFRM"),
      {"SJ Gabungan",
       {{"Data Gagungan", "SJGABUNG"}, {"Rekap SJ Gabungan", "CTKGABUNG"}, {"Cetak by Sj", "CTKBYSJ"}},
       ""},
      single("MEMORANDUM", "MEMORANDUM"),
      {"PMBBJ",
       {{"PMBJ JOB", "RPMBJ(\"  4\", \"PMBBJ\")"},
        {"PMBJ NON JOB", "RPMBJ(\"  9\", \"PMBJN\")"},
        {"Retur PMBJ JOB", "RTPMBJ(\" 20\", \"(J O B)\")"},
        {"Retur PMBJ non JOB", "RTPMBJ(\" 25\", \"(Non Job)\")"}},
       ""},
      {"NPBJR",
       {{"Nota penyerahan barang rusak", "NPBJR"},
        {"Cetak Form", "CNPBJR"},
        {"NPBJR belum real", "BRNPB"},
        {"Realisasi NPBJR", "RNPBJR"}},
       ""},
      {"MUTASI",
       {{"Mutasi Intern Gudang", "KV3"},
        {"Cetak Mutasi Intern", "CMUT"},
        {"Memorandum", "MEMO1"},
        {"Sj Kembali", "MEMO2"},
        {"Memo Panding", "LMEMO"},
        {"Mutasi Keluar Gudang", "MTSAG1"},
        {"Cetak Mutasi Keluar", "MTSAG2"},
        {"Realisasi Mutasi Masuk", "MTSAG3"},
        {"Mutasi belum real", "MTSAG4"},
        {"Mutasi & Realisasi", "MTSAG5"}},
       ""},
      {"STOCK OPNAME",
       {{"Input Tag", "OP1"},
        {"Sj dibuat Tag", "OP11"},
        {"Cetak Data", "OP2"},
        {"Variance", "OP3"},
        {"Hapus Tag", "OP4"},
        {"Ajustmen", "OP5"},
        {"Rekap Stock per Gudang", "OPS1"}},
       ""},
      {"PEMBATALAN",
       {{"Batalkan SJ", "BATAL"}, {"Daftar SJ Batal", "SJBATAL"}, {"Daftar Sj Blm Cetak", "DSJBCT"}},
       ""},
  };

  TopMenu laporan{" Laporan ", 'L', 38, {}};
  laporan.groups = {
      {"Kartu Stock",
       {{"Per Gudang", "KS"},
        {"Global", "KG"},
        {"Gabungan", "KGB"},
        {"History", "HIST"},
        {"RMS & TOR", "RMS"},
        {"Stock Fisik", "SFSK"},
        {"Kartu Stock Fisik", "KSFSK"},
        {"New Mutasi Barang", "MTNEW"}},
       ""},
      {"Lap pengiriman",
       {{"D4", "D4"},
        {"D42", "D42"},
        {"D43", "D44"},
        {"Rekap", "RKRCB"},
        {"jurnal", "JKRCB"},
        {"dari cabang", "RTCB"},
        {"Evaluasi pengiriman", "EVKR"}},
       ""},
      {"Stock",
       {{"Stock Akhir", "STA(1)"},
        {"Stock Akhir per Gudang", "STPG"},
        {"Stock per Tanggal", "STP(1)"},
        {"Stock per Tanggal per Gudang", "STP(2)"},
        {"Stock per Tanggal Gabungan", "STPGB"},
        {"Rekap Mutasi", "MT"},
        {"Jurnal", "JP"}},
       ""},
      {"HASIL PRODUKSI",
       {{"LHP /Kode /Tgl", "HP1"},
        {"LHP per JOB", "HP2"},
        {"Realisasi (Job)", "HP3(\"LHP\")"},
        {"Realisasi (Non Job)", "HP3(\"LHPN\")"},
        {"Rekap Realisasi (Job)", "HP4(.T.)"},
        {"Rekap Realisasi (Non Job)", "HP4(.F.)"},
        {"By Nomor (Job)", "HP5(.T.)"},
        {"By Nomor (Non Job)", "HP5(.F.)"},
        {"EVALUASI Tg. INPUT", "ELHP"},
        {"HP per TANGGAL", "REKAPHP"},
        {"SJ per Tanggal", "SJKIRIM"},
        {"Evaluasi Lhp 1", "EVLHP"},
        {"Evaluasi Lhp 2", "EVLHP2"},
        {"Rekap HP by Gudang", "LRHP"},
        {"Rekap NPBR per Gudang", "RNPBR"}},
       ""},
      single("Rekap Kirim ke Cabang", "KRMCB"),
      single("Rekap Retur Dari Cabang", "RRCB"),
      single("Rekap Pembelian", "LPBL"),
      single("Detail Pembelian", "DPBL"),
      single("Sj Klaim", "KLAIM3"),
  };

  TopMenu maintenance{" Maintenance ", 'M', 50, {}};
  maintenance.groups = {
      {"Generate",
       {{"Stock", "PKM"}, {"Sales Order", "PKO"}, {"NPBJR", "GNPBJR"}, {"Blockir", "BLOKREL"}, {"Stock Baru", "PKMB"}},
       ""},
      single("Proses Impor LHP", "IMPORLHPEXCEL"),
      single("Ganti Directory", "GANTIDIR"),
      single("Password", "PASS"),
      single("Data Master ke .csv", "TMASBRJ"),
      single("Data stock ke .csv", "STOKPCB"),
      single("Set Margin Laser", "SETMGRN"),
  };
  // The order here is the bar order, and also the index kept in MenuState::top.
  return {input, laporan, maintenance};
}

}  // namespace

const std::vector<TopMenu>& menuTree() {
  // Built on the first call; later calls return the same vector, so pointers into it stay valid.
  static const std::vector<TopMenu> tree = build();
  return tree;
}

// Traced on the Laporan groups: Kartu Stock takes K at 0, Lap pengiriman L at 0, Stock S, HASIL
// PRODUKSI H, and Rekap Kirim ke Cabang R. Rekap Retur Dari Cabang finds R taken and takes E at 1.
// Rekap Pembelian skips R, E and K and takes A at 3. Detail Pembelian takes D, and Sj Klaim skips
// S and takes J at 1.
std::vector<int> hotLetterPositions(const std::vector<std::string>& titles) {
  std::vector<int> positions;
  std::string taken;
  for (const auto& t : titles) {
    int pos = -1;
    for (size_t i = 0; i < t.size(); ++i) {
      char up = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
      // Digits, blanks and other characters are skipped. A title whose letters are all taken keeps
      // -1 and gets no hot letter.
      if (up >= 'A' && up <= 'Z' && taken.find(up) == std::string::npos) {
        pos = static_cast<int>(i);
        taken += up;
        break;
      }
    }
    positions.push_back(pos);
  }
  return positions;
}

std::vector<char> hotLetters(const std::vector<std::string>& titles) {
  std::vector<int> pos = hotLetterPositions(titles);
  std::vector<char> letters;
  for (size_t i = 0; i < titles.size(); ++i)
    letters.push_back(pos[i] < 0 ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(titles[i][pos[i]]))));
  return letters;
}

int HURUF(char letter, const std::vector<char>& letters) {
  // '\0' stands both for no key and for no hot letter, so it is rejected first and can never match
  // a title that lacks one.
  if (letter == '\0') return 0;
  // The first equal letter wins; hot letters are already unique within one list.
  for (size_t i = 0; i < letters.size(); ++i)
    if (letters[i] == letter) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace bjadi::shell
