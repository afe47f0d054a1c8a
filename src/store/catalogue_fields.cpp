// The field dictionary: one type and width per field name, used by every
// table that has the field unless the table says otherwise.
//
// Widths fixed by the installation's files: KODE C 10, GUDANG C 4, FORM C 5,
// INVOICE C 20, URUTAN C 3, KDCB C 6, RELASI C 9, OPERATOR C 10, CODE_ID C 1,
// OP C 2, SETUP C 10, BUDGET C 35, LOGEDPATH C 35, NIK C 10, CABANG C 1,
// DEPT C 6, LEVEL C 1, KODEPROG C 50, PASS C 10.
//
// Widths chosen here because no existing file fixes them:
//   text     NOMOR 20 (memorandum, hand-over and group numbers C 10 on their
//            own tables), NOTA 20, NOMOR_ID 20, NAMA 40 (TRANSAK 20,
//            KARYAWAN 30), NAMA2 40, KET 60 (SETUP/GENERAL 80: counters sit
//            from position 30 on; REMEMO 20), KTR 40, KTR1/KTR2 40, NOTES 60,
//            ALAMAT/ALAMAT2 50, KOTA/PROPINSI/TELP 20, SALES 10, TIPE 2,
//            PAJAK 20 (some ledger writers store a job number there),
//            GOLONGAN 4, SATUAN 6, INDUK/PATRON 10, LOKASI 10, KOMPUTER 15,
//            SOPIR/ARMADA 10, JAM_* 8 ("hh:mm:ss"), NO_EXPED/NO_CONTEN 20,
//            VESSEL 30, EXPEDISI 10, NO_JOS/NO_JOB/NO_FORM/NO_BPB 10,
//            NO_URUT 3, NO_SJ 20, NO_PO 15, BAGIAN 30, KDBRG 10, SETUJU 10,
//            ALASAN1/ALASAN2 60, URUT 3, NAMAM 30.
//   numbers  quantities (MASUK, KELUAR, JUMLAH, QTY, QUANTITY, C_QTY, KIRIM on
//            orders, REALISASI on EXPED7, JUMLAH1..3, REAL, REAL1, REAL2)
//            N 12; box/pack/piece counts (I_BOX, I_PAK, I_PCS, BOX, PAK, PCS,
//            C_BOX, C_PAK, C_PCS, DOS, CARTON) N 8; conversion factors
//            KONV1_2/KONV2_3 N 8; prices and costs (HARGA*, HPP, HRG_RATA,
//            C_HARGA) N 15.2; money (DEBET, KREDIT, NILAI) N 15.2; discounts
//            (DISCOUNT, DISCOUNT1, DISCOUNT2) N 6.2; TEMPO3 N 4.
#include <charconv>
#include <map>
#include <stdexcept>

#include "store/catalogue_data.h"

namespace bjadi::store::detail {
namespace {

struct Std {
  char type;
  uint16_t width;
  uint8_t decimals;
};

const std::map<std::string, Std, std::less<>>& dictionary() {
  static const std::map<std::string, Std, std::less<>> d = {
      // common document fields
      {"KODE", {'C', 10, 0}}, {"GUDANG", {'C', 4, 0}}, {"FORM", {'C', 5, 0}},
      {"INVOICE", {'C', 20, 0}}, {"NOMOR", {'C', 20, 0}}, {"NOTA", {'C', 20, 0}},
      {"NOMOR_ID", {'C', 20, 0}}, {"URUTAN", {'C', 3, 0}}, {"URUT", {'C', 3, 0}},
      {"TANGGAL", {'D', 8, 0}}, {"KDCB", {'C', 6, 0}}, {"RELASI", {'C', 9, 0}},
      {"OPERATOR", {'C', 10, 0}}, {"AUDIT", {'D', 8, 0}}, {"CODE_ID", {'C', 1, 0}},
      {"OP", {'C', 2, 0}}, {"KTR", {'C', 40, 0}}, {"KTR1", {'C', 40, 0}},
      {"KTR2", {'C', 40, 0}}, {"BATAL", {'L', 1, 0}}, {"CETAK", {'L', 1, 0}},
      {"SALES", {'C', 10, 0}}, {"TIPE", {'C', 2, 0}}, {"PAJAK", {'C', 20, 0}},
      {"KET", {'C', 60, 0}}, {"NOTES", {'C', 60, 0}},
      // quantities and money
      {"MASUK", {'N', 12, 0}}, {"KELUAR", {'N', 12, 0}}, {"JUMLAH", {'N', 12, 0}},
      {"QTY", {'N', 12, 0}}, {"QUANTITY", {'N', 12, 0}}, {"C_QTY", {'N', 12, 0}},
      {"I_BOX", {'N', 8, 0}}, {"I_PAK", {'N', 8, 0}}, {"I_PCS", {'N', 8, 0}},
      {"C_BOX", {'N', 8, 0}}, {"C_PAK", {'N', 8, 0}}, {"C_PCS", {'N', 8, 0}},
      {"BOX", {'N', 8, 0}}, {"PAK", {'N', 8, 0}}, {"PCS", {'N', 8, 0}},
      {"DOS", {'N', 8, 0}}, {"CARTON", {'N', 8, 0}},
      {"HARGA", {'N', 15, 2}}, {"HARGA1", {'N', 15, 2}}, {"HARGA2", {'N', 15, 2}},
      {"HARGA4", {'N', 15, 2}}, {"HPP", {'N', 15, 2}}, {"HRG_RATA", {'N', 15, 2}},
      {"C_HARGA", {'N', 15, 2}}, {"DEBET", {'N', 15, 2}}, {"KREDIT", {'N', 15, 2}},
      {"NILAI", {'N', 15, 2}}, {"DISCOUNT", {'N', 6, 2}}, {"DISCOUNT1", {'N', 6, 2}},
      {"DISCOUNT2", {'N', 6, 2}},
      // dates
      {"KIRIM", {'D', 8, 0}}, {"PESAN", {'D', 8, 0}}, {"TEMPO", {'D', 8, 0}},
      {"TGINPUT", {'D', 8, 0}}, {"TG_INPUT", {'D', 8, 0}}, {"TG_OUT", {'D', 8, 0}},
      {"TG_UPDATE", {'D', 8, 0}}, {"TGAPPROV", {'D', 8, 0}}, {"TG_KIRIM", {'D', 8, 0}},
      {"TG_TERIMA", {'D', 8, 0}}, {"CECKING", {'D', 8, 0}}, {"TG_SJ", {'D', 8, 0}},
      {"TG_BALI", {'D', 8, 0}}, {"TG_TAGIH", {'D', 8, 0}}, {"TGL_JOB", {'D', 8, 0}},
      {"TGL_FORM", {'D', 8, 0}}, {"TGL_REAL", {'D', 8, 0}}, {"LOGEDDATE", {'D', 8, 0}},
      // logicals
      {"APPROVAL", {'L', 1, 0}}, {"TERKIRIM", {'L', 1, 0}}, {"KEMBALI", {'L', 1, 0}},
      {"REALISASI", {'L', 1, 0}}, {"DEFAULT", {'L', 1, 0}}, {"BLOKIR", {'L', 1, 0}},
      // settings and operators
      {"SETUP", {'C', 10, 0}}, {"BUDGET", {'C', 35, 0}}, {"KOMPUTER", {'C', 15, 0}},
      {"LOGEDPATH", {'C', 35, 0}}, {"NIK", {'C', 10, 0}}, {"NAMA", {'C', 40, 0}},
      {"CABANG", {'C', 1, 0}}, {"DEPT", {'C', 6, 0}}, {"LEVEL", {'C', 1, 0}},
      {"KODEPROG", {'C', 50, 0}}, {"PASS", {'C', 10, 0}},
      // items, partners, groups
      {"NAMA2", {'C', 40, 0}}, {"GOLONGAN", {'C', 4, 0}}, {"SATUAN", {'C', 6, 0}},
      {"INDUK", {'C', 10, 0}}, {"PATRON", {'C', 10, 0}}, {"ALAMAT", {'C', 50, 0}},
      {"ALAMAT2", {'C', 50, 0}}, {"KOTA", {'C', 20, 0}}, {"PROPINSI", {'C', 20, 0}},
      {"TELP", {'C', 20, 0}}, {"TEMPO3", {'N', 4, 0}}, {"LOKASI", {'C', 10, 0}},
      // memoranda, shipments, production archive
      {"SOPIR", {'C', 10, 0}}, {"ARMADA", {'C', 10, 0}}, {"JAM_PERGI", {'C', 8, 0}},
      {"JAM_KIRIM", {'C', 8, 0}}, {"JAM_REAL", {'C', 8, 0}}, {"NO_EXPED", {'C', 20, 0}},
      {"NO_CONTEN", {'C', 20, 0}}, {"VESSEL", {'C', 30, 0}}, {"EXPEDISI", {'C', 10, 0}},
      {"NO_JOS", {'C', 10, 0}}, {"NO_JOB", {'C', 10, 0}}, {"NO_FORM", {'C', 10, 0}},
      {"NO_BPB", {'C', 10, 0}}, {"NO_URUT", {'C', 3, 0}}, {"NO_SJ", {'C', 20, 0}},
      {"NO_PO", {'C', 15, 0}}, {"BAGIAN", {'C', 30, 0}}, {"KDBRG", {'C', 10, 0}},
      {"JUMLAH1", {'N', 12, 0}}, {"JUMLAH2", {'N', 12, 0}}, {"JUMLAH3", {'N', 12, 0}},
      {"KONV1_2", {'N', 8, 0}}, {"KONV2_3", {'N', 8, 0}}, {"REAL", {'N', 12, 0}},
      {"REAL1", {'N', 12, 0}}, {"REAL2", {'N', 12, 0}}, {"SETUJU", {'C', 10, 0}},
      {"ALASAN1", {'C', 60, 0}}, {"ALASAN2", {'C', 60, 0}}, {"NAMAM", {'C', 30, 0}},
  };
  return d;
}

uint16_t parseNumber(std::string_view text, std::string_view spec) {
  unsigned v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || p != text.data() + text.size() || v > 65535)
    throw std::invalid_argument("bad field spec: " + std::string(spec));
  return static_cast<uint16_t>(v);
}

}  // namespace

dbf::Field fieldFromSpec(std::string_view spec) {
  dbf::Field f;
  auto colon = spec.find(':');
  f.name = std::string(spec.substr(0, colon));
  if (colon == std::string_view::npos) {
    auto it = dictionary().find(f.name);
    if (it == dictionary().end()) throw std::invalid_argument("field without a standard width: " + f.name);
    f.type = it->second.type;
    f.width = it->second.width;
    f.decimals = it->second.decimals;
    return f;
  }
  std::string_view t = spec.substr(colon + 1);
  if (t.empty()) throw std::invalid_argument("bad field spec: " + std::string(spec));
  f.type = t[0];
  t.remove_prefix(1);
  switch (f.type) {
    case 'D': f.width = 8; break;
    case 'L': f.width = 1; break;
    case 'M': f.width = 10; break;
    case 'C': f.width = parseNumber(t, spec); break;
    case 'N': {
      auto dot = t.find('.');
      f.width = parseNumber(t.substr(0, dot), spec);
      if (dot != std::string_view::npos) f.decimals = static_cast<uint8_t>(parseNumber(t.substr(dot + 1), spec));
      break;
    }
    default: throw std::invalid_argument("bad field type: " + std::string(spec));
  }
  return f;
}

std::vector<dbf::Field> fieldsFromSpec(std::string_view list) {
  std::vector<dbf::Field> out;
  size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && list[i] == ' ') ++i;
    size_t j = list.find(' ', i);
    if (j == std::string_view::npos) j = list.size();
    if (j > i) out.push_back(fieldFromSpec(list.substr(i, j - i)));
    i = j;
  }
  return out;
}

}  // namespace bjadi::store::detail
