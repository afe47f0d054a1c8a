// The tables of the data directory. Field lists use the dictionary of
// catalogue_fields.cpp ("NAME" = standard width, "NAME:C20" = this table's own).
// Index keys are written as the engine evaluates them: fields joined with
// "+", date fields as DTOS(field).
//
// Keys chosen here where no writer fixes them (the owning screens only rely
// on the leading fields noted):
//   General SETUP; Logsetup LOGEDPATH; Karya1 NAMA; golong2 URUTAN+KODE
//   (any fixed group order serves); patron22 KODE; KdInduk/subInduk/produk
//   KODE; Sales SALES; tipe TIPE; Giro1 FORM+NOMOR (sought so), Giro2..7
//   RELASI, DTOS(TANGGAL), NOMOR, KDCB+NOMOR, RELASI+DTOS(TANGGAL),
//   DTOS(TG_TERIMA); piutang3 NOTA (sought with the document number),
//   piutang1 FORM+NOTA, piutang2 RELASI, piutang4..8 DTOS(TANGGAL), SALES,
//   DTOS(TEMPO), KDCB+NOTA, RELASI+NOTA; pajak1 and tagihan2 INVOICE;
//   Suplier1 and mesin KODE; Orderc2 NOMOR+KODE, Orderc3 KODE+NOMOR;
//   gabungSj1 FORM+NOMOR (sought so), gabungSj2 FORM+INVOICE; MemoSj/ReMemo
//   NOMOR, MemoSj2/ReMemo2 NO_SJ; Job NO_JOB; Jos NO_JOS; real
//   FORM+NO_FORM+NO_URUT (kind + number + position); Realjob1 and RealHis1
//   NO_JOB+KODE; RealHis FORM+NO_FORM; stobrj KODE+NO_JOB (item + job order),
//   stobrj1 NO_JOB; history1 KODE+DTOS(TANGGAL); bpbeli11 NOMOR (the
//   shipment number the receipt refers to); bpBeli21 NO_BPB+URUTAN; d1_dtl1,
//   memtmp1, memTMP2 INVOICE; kwip FORM+NOMOR; IMGNR_11 NOMOR, IMGNR_12
//   DTOS(TANGGAL), IMGNR_21 NOMOR, IMGNR_22 KODE+GUDANG.
// DRAFTR22 is INVOICE+URUTAN: the draft lines carry their position in URUTAN.
// App_rt1 and App_rt2 are keyed on the draft number NOMOR (C 20, as DRAFTR1);
// EXPED7's register NOMOR is C 10 (the counter right-aligned in ten).
#include "store/catalogue_data.h"

namespace bjadi::store::detail {

const std::vector<TableSpec>& singleTableSpecs() {
  static const std::vector<TableSpec> specs = {
      // settings and operators
      {"SETUP", "SETUP", "SETUP KET:C80", {{"setup", "SETUP"}}},
      {"GENERAL", "GENERAL", "SETUP KET:C80", {{"General", "SETUP"}}},
      {"LOGSETUP", "LOGSETUP", "DEFAULT BUDGET KOMPUTER LOGEDPATH LOGEDDATE", {{"Logsetup", "LOGEDPATH"}}},
      {"TRANSAK", "TRANSAK", "NIK NAMA:C20 CABANG DEPT LEVEL KODEPROG GUDANG PASS", {{"Transak", "NIK"}}},
      {"KARYAWAN", "KARYAWAN", "NIK NAMA:C30 DEPT CABANG TG_OUT", {{"Karyawan", "NIK"}, {"Karya1", "NAMA"}}},
      {"MASTCOS", "center", "KODE:C6 NAMA:C30", {{"Mastcos", "KODE"}}},
      // master data
      {"MASTBRJ", "MASTBRJ",
       "KODE NAMA NAMA2 GOLONGAN SATUAN DOS PAK HARGA HARGA1 HARGA2 HARGA3:N15.2 HARGA4 HPP HRG_RATA "
       "JUMLAH INDUK TG_INPUT",
       {{"MASTBRJ1", "KODE"}, {"MASTBRJ2", "NAMA"}}},
      {"GOLONG", "GOLONG", "KODE:C4 NAMA:C30 URUTAN", {{"golong", "KODE"}, {"golong2", "URUTAN+KODE"}}},
      {"PATRON2", "PATRON2", "PATRON KODE", {{"patron22", "KODE"}}},
      {"KDINDUK", "KDINDUK", "KODE NAMA:C30", {{"KdInduk", "KODE"}}},
      {"SUBINDUK", "SUBINDUK", "KODE INDUK NAMA:C30", {{"subInduk", "KODE"}}},
      {"PRODUK", "PRODUK", "KODE NAMA:C30", {{"produk", "KODE"}}},
      {"RELASI", "Relasi", "RELASI NAMA ALAMAT ALAMAT2 KOTA PROPINSI TELP TEMPO3 TG_UPDATE",
       {{"RELASI", "RELASI"}, {"RELASI2", "NAMA"}, {"RELASI3", "DTOS(TG_UPDATE)"}}},
      {"SALES", "SALES", "SALES NAMA:C30", {{"Sales", "SALES"}}},
      {"TIPE", "TIPE", "TIPE NAMA:C30", {{"tipe", "TIPE"}}},
      {"SUPLIER", "SUPLIER", "KODE NAMA ALAMAT KOTA", {{"Suplier1", "KODE"}}},
      {"MESIN", "MESIN", "KODE NAMAM", {{"mesin", "KODE"}}},
      {"EXPEDISI", "EXPEDISI", "EXPEDISI NAMA ALAMAT", {{"EXPEDISI", "EXPEDISI"}}},
      // receivables and tax
      {"GIRO", "GIRO", "FORM NOMOR KDCB RELASI TANGGAL TG_TERIMA KET DEBET KREDIT AUDIT CODE_ID REALISASI OPERATOR",
       {{"Giro1", "FORM+NOMOR"}, {"Giro2", "RELASI"}, {"Giro3", "DTOS(TANGGAL)"}, {"Giro4", "NOMOR"},
        {"Giro5", "KDCB+NOMOR"}, {"Giro6", "RELASI+DTOS(TANGGAL)"}, {"Giro7", "DTOS(TG_TERIMA)"}}},
      {"PIUTANG", "PIUTANG", "FORM NOTA RELASI TIPE TANGGAL SALES DEBET KREDIT TEMPO CODE_ID KDCB KTR CECKING OPERATOR",
       {{"piutang1", "FORM+NOTA"}, {"piutang2", "RELASI"}, {"piutang3", "NOTA"}, {"piutang4", "DTOS(TANGGAL)"},
        {"piutang5", "SALES"}, {"piutang6", "DTOS(TEMPO)"}, {"piutang7", "KDCB+NOTA"}, {"piutang8", "RELASI+NOTA"}}},
      {"PAJAK", "PAJAK", "NOMOR INVOICE TANGGAL RELASI NILAI", {{"pajak1", "INVOICE"}}},
      {"TAGIHAN", "TAGIHAN", "NOMOR INVOICE TANGGAL TG_TAGIH RELASI NILAI", {{"tagihan2", "INVOICE"}}},
      // delivery-note drafts, return drafts, orders
      {"DFT_SJ1", "DFT_SJ1", "INVOICE NOMOR TANGGAL RELASI TEMPO CETAK BATAL DISCOUNT DISCOUNT2 AUDIT",
       {{"DFT_SJ11", "INVOICE"}, {"DFT_SJ12", "NOMOR"}, {"DFT_SJ13", "DTOS(TANGGAL)"}, {"DFT_SJ14", "RELASI"}}},
      {"DFT_SJ2", "DFT_SJ2", "INVOICE URUTAN KODE GUDANG KELUAR HARGA DISCOUNT DISCOUNT2 KET",
       {{"DFT_SJ21", "INVOICE"}, {"DFT_SJ22", "KODE+GUDANG"}, {"DFT_SJ23", "INVOICE+URUTAN"}}},
      {"DRAFTR1", "DRAFTR1",
       "NOMOR TANGGAL RELASI CODE_ID TIPE SALES GUDANG KDCB DISCOUNT1 DISCOUNT2 NILAI ALASAN1 APPROVAL REALISASI",
       {{"DRAFTR11", "NOMOR"}, {"DRAFTR12", "DTOS(TANGGAL)"}}},
      {"DRAFTR2", "DRAFTR2", "NOMOR KODE BOX PAK PCS QUANTITY INVOICE HARGA DISCOUNT1 DISCOUNT2 HRG_RATA URUTAN",
       {{"DRAFTR21", "NOMOR"}, {"DRAFTR22", "INVOICE+URUTAN"}}},
      // the sales administration's approval of return drafts (opened from the
      // directory the operator names; an empty pair is made in the data root)
      {"APP_RT1", "App_rt1", "NOMOR TANGGAL SETUJU ALASAN1 ALASAN2 NILAI", {{"App_rt1", "NOMOR"}}},
      {"APP_RT2", "App_rt2", "NOMOR URUTAN KODE BOX PAK PCS QUANTITY INVOICE HARGA", {{"App_rt2", "NOMOR"}}},
      {"ORDER", "ORDER", "NOMOR TANGGAL RELASI KODE GUDANG JUMLAH KIRIM:N12 HARGA BATAL",
       {{"ORDER1", "NOMOR"}, {"ORDER2", "NOMOR+KODE"}, {"ORDER3", "RELASI+KODE"}, {"ORDER4", "RELASI+NOMOR+KODE"},
        {"ORDER5", "DTOS(TANGGAL)+NOMOR"}}},
      {"ORDERC", "ORDERC", "NOMOR ORDER:D KDCB RELASI KODE GUDANG JUMLAH KIRIM:N12 HARGA BATAL",
       {{"Orderc2", "NOMOR+KODE"}, {"Orderc3", "KODE+NOMOR"}}},
      // delivery notes and memoranda
      {"GABUNGSJ", "GABUNGSJ", "NOMOR:C10 FORM INVOICE TANGGAL",
       {{"gabungSj1", "FORM+NOMOR"}, {"gabungSj2", "FORM+INVOICE"}}},
      {"MEMOSJ", "MEMOSJ", "NOMOR:C10 TANGGAL NO_SJ TG_SJ RELASI NO_PO TG_INPUT KEMBALI TG_BALI SOPIR",
       {{"MemoSj", "NOMOR"}, {"MemoSj2", "NO_SJ"}}},
      {"REMEMO", "REMEMO", "NOMOR:C10 TANGGAL NO_SJ KET:C20 APPROVAL:C1 TG_INPUT",
       {{"ReMemo", "NOMOR"}, {"ReMemo2", "NO_SJ"}}},
#define BJADI_MEMO_HEADER "KDCB NOMOR:C10 TANGGAL TGINPUT APPROVAL TGAPPROV NOTES OPERATOR SOPIR ARMADA JAM_PERGI"
#define BJADI_MEMO_LINES "KDCB NOMOR:C10 INVOICE CARTON TERKIRIM TG_KIRIM JAM_KIRIM JAM_REAL NOTES"
      {"MEMADM1", "MEMADM1", BJADI_MEMO_HEADER, {{"MEMADM11", "KDCB+NOMOR"}, {"MEMADM12", "DTOS(TANGGAL)"}}},
      {"MEMDRV1", "MEMDRV1", BJADI_MEMO_HEADER, {{"MEMDRV11", "KDCB+NOMOR"}, {"MEMDRV12", "DTOS(TANGGAL)"}}},
      {"MEMGDG1", "MEMGDG1", BJADI_MEMO_HEADER, {{"MEMGDG11", "KDCB+NOMOR"}, {"MEMGDG12", "DTOS(TANGGAL)"}}},
      {"MEMPJK1", "MEMPJK1", BJADI_MEMO_HEADER, {{"MEMPJK11", "KDCB+NOMOR"}, {"MEMPJK12", "DTOS(TANGGAL)"}}},
      {"MEMADM2", "MEMADM2", BJADI_MEMO_LINES,
       {{"MEMADM21", "KDCB+NOMOR"}, {"MEMADM22", "INVOICE"}, {"MEMADM23", "DTOS(TG_KIRIM)"}}},
      {"MEMDRV2", "MEMDRV2", BJADI_MEMO_LINES, {{"MEMDRV21", "KDCB+NOMOR"}, {"MEMDRV22", "INVOICE"}}},
      {"MEMGDG2", "MEMGDG2", BJADI_MEMO_LINES, {{"MEMGDG21", "KDCB+NOMOR"}, {"MEMGDG22", "INVOICE"}}},
      {"MEMPJK2", "MEMPJK2", BJADI_MEMO_LINES, {{"MEMPJK21", "KDCB+NOMOR"}, {"MEMPJK22", "INVOICE"}}},
#undef BJADI_MEMO_HEADER
#undef BJADI_MEMO_LINES
      {"KIRIMSJ1", "KIRIMSJ1", "KDCB NOMOR:C10 TANGGAL TGINPUT APPROVAL TGAPPROV NOTES OPERATOR CETAK",
       {{"KIRIMSJ11", "KDCB+NOMOR"}}},
      {"KIRIMSJ2", "KIRIMSJ2", "KDCB NOMOR:C10 INVOICE TANGGAL NOTES TERKIRIM",
       {{"KIRIMSJ21", "KDCB+NOMOR"}, {"KIRIMSJ22", "INVOICE"}}},
      // shipments
      {"EXPED1", "EXPED1", "NO_EXPED TANGGAL EXPEDISI VESSEL NOTES OPERATOR",
       {{"EXPED1", "NO_EXPED"}, {"EXPED12", "DTOS(TANGGAL)"}}},
      {"EXPED2", "EXPED2", "NO_EXPED INVOICE NO_CONTEN VESSEL CARTON TANGGAL RELASI",
       {{"EXPED2", "NO_EXPED"}, {"EXPED22", "INVOICE"}, {"EXPED23", "NO_EXPED+NO_CONTEN"}, {"EXPED24", "VESSEL"}}},
      {"EXPED7", "EXPED7", "NOMOR:C10 TANGGAL FORM INVOICE RELASI KODE GUDANG QUANTITY CARTON REALISASI:N12 KET",
       {{"EXPED71", "NOMOR"}, {"EXPED72", "DTOS(TANGGAL)"}, {"EXPED73", "INVOICE+KODE"}}},
      {"IMGNR_1", "IMGNR_1", "NOMOR TANGGAL RELASI APPROVAL CETAK BATAL NOTES",
       {{"IMGNR_11", "NOMOR"}, {"IMGNR_12", "DTOS(TANGGAL)"}}},
      {"IMGNR_2", "IMGNR_2", "NOMOR URUT KODE GUDANG QTY", {{"IMGNR_21", "NOMOR"}, {"IMGNR_22", "KODE+GUDANG"}}},
      // production archive
      {"JOB", "JOB", "NO_JOB TGL_JOB NO_JOS KODE JUMLAH BAGIAN", {{"Job", "NO_JOB"}}},
      {"JOS", "JOS", "NO_JOS TGL_JOB KODE JUMLAH BAGIAN", {{"Jos", "NO_JOS"}}},
      {"REAL", "REAL",
       "FORM NO_FORM NO_URUT NO_JOB TGL_JOB KODE JUMLAH1 JUMLAH2 JUMLAH3 BAGIAN KDBRG REAL REAL1 REAL2 TGL_REAL HARGA",
       {{"real", "FORM+NO_FORM+NO_URUT"}, {"Realjob1", "NO_JOB+KODE"}}},
      {"REALHIS", "REALHIS", "FORM NO_FORM TGL_FORM NO_URUT KODE NO_JOB TGL_JOB",
       {{"RealHis", "FORM+NO_FORM"}, {"RealHis1", "NO_JOB+KODE"}}},
      {"STOBRJ", "STOBRJ", "KODE NO_JOB KONV1_2 KONV2_3", {{"stobrj", "KODE+NO_JOB"}, {"stobrj1", "NO_JOB"}}},
      {"BAC_NPP", "BAC_NPP",
       "FORM NOMOR INVOICE NOTA URUTAN NO_JOS KODE GUDANG TANGGAL KDCB RELASI MASUK I_BOX I_PAK I_PCS HARGA OP KTR "
       "CODE_ID OPERATOR AUDIT",
       {{"BAC_NPP1", "NOMOR"}, {"BAC_NPP2", "NO_JOS"}, {"BAC_NPP3", "KODE"}}},
      {"HISTORY", "HISTORY", "KODE TANGGAL NO_JOB FORM INVOICE JUMLAH KET", {{"history1", "KODE+DTOS(TANGGAL)"}}},
      // purchases and report sources
      {"BPBELI1", "BPBELI1", "NO_BPB NOMOR TANGGAL KDCB RELASI", {{"bpbeli11", "NOMOR"}}},
      {"BPBELI2", "BPBELI2", "NO_BPB URUTAN KODE QUANTITY HARGA", {{"bpBeli21", "NO_BPB+URUTAN"}}},
      {"D1_DTL", "D1_DTL", "INVOICE KODE QTY", {{"d1_dtl1", "INVOICE"}}},
      {"MEMTMP", "MEMTMP", "INVOICE TANGGAL", {{"memTMP2", "INVOICE"}, {"memtmp1", "INVOICE"}}},
      {"KWIP", "KWIP", "FORM NOMOR URUT:N3 DEBET KODE GUDANG QTY TANGGAL", {{"kwip", "FORM+NOMOR"}}},
      {"DBLOKIR", "DBLOKIR", "RELASI BLOKIR:N4", {}},
  };
  return specs;
}

const std::vector<FamilySpec>& familySpecs() {
  static const std::vector<FamilySpec> specs = {
      {Family::Stock, "STOCK", "STOCKB", "Stock", "KODE GUDANG JUMLAH HRG_RATA",
       {{"", "KODE+GUDANG"}, {"2", "GUDANG+KODE"}}},
      {Family::Ledger, "KSTOCK", "STOCKK", "Kartu",
       "FORM INVOICE URUTAN KODE GUDANG TANGGAL KDCB MASUK KELUAR I_BOX I_PAK I_PCS HARGA DISCOUNT DISCOUNT2 "
       "RELASI NOTA OP KTR CODE_ID OPERATOR AUDIT BATAL SALES TIPE PAJAK C_QTY C_BOX C_PAK C_PCS C_HARGA",
       {{"1", "KODE+GUDANG+DTOS(TANGGAL)"},
        {"2", "FORM+INVOICE"},
        {"3", "FORM+INVOICE+URUTAN"},
        {"4", "FORM+INVOICE+KODE"},
        {"5", "FORM+NOTA+URUTAN"},
        {"6", "KODE+DTOS(TANGGAL)"}}},
      {Family::Headers, "INVOICE", "STOCKI", "Invoice",
       "FORM INVOICE NOMOR NOMOR_ID TANGGAL GUDANG RELASI SALES KDCB OP KTR1 KTR2 CODE_ID OPERATOR AUDIT BATAL "
       "CETAK KIRIM PESAN TEMPO TIPE DISCOUNT DISCOUNT2 PAJAK",
       {{"", "INVOICE"}, {"2", "RELASI"}, {"3", "FORM+INVOICE"}, {"4", "DTOS(TANGGAL)"}, {"5", "NOMOR+INVOICE"}}},
      {Family::CountTags, "TAG_O", "TAG_O", "Tag1", "NOMOR KODE GUDANG LOKASI TANGGAL TGINPUT NIK BOX PAK PCS JUMLAH",
       {{"1", "NOMOR"}, {"2", "KODE+GUDANG"}, {"3", "KODE+LOKASI"}}},
      {Family::CountSnapshot, "STO_OP", "STO_OP", "Acuan", "KODE GUDANG TANGGAL JUMLAH", {{"", "KODE+GUDANG"}}},
  };
  return specs;
}

}  // namespace bjadi::store::detail
