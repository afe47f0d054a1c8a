/*
 * Writes the head office's shipments to the Surabaya and Bandung branches and to the Batam site,
 * their receipts, and the returns from the branches, through the Tables helper. The letter passed
 * to document picks the branch side, and a number written on both sides, such as KS-0000001, is a
 * shipment that has arrived. Two SETUP rows name the branch warehouses GS01 and GB01.
 */
#include "demo_branch_shipments.h"

#include "demo_documents.h"

namespace bjadi::tools::demo {

void fillBranchShipmentDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  Tables t(root, period);
  t.add("SETUP", {{"SETUP", std::string("GUDANGGS01")}, {"KET", std::string("GUDANG GS01 SURABAYA")}});
  t.add("SETUP", {{"SETUP", std::string("GUDANGGB01")}, {"KET", std::string("GUDANG GB01 BANDUNG")}});
  // Each line gives item, quantity and price. Reusing toSurabaya for the receipt at GS01 keeps
  // both sides of KS-0000001 equal.
  const std::vector<Line> toSurabaya = {{"BJ0031", 96, 4000}, {"BJ0032", 24, 5200}};
  const std::vector<Line> toBandung = {{"BJ0033", 60, 3100}};
  const std::vector<Line> toBatam = {{"BJ0034", 48, 2900}};
  // Sent by the head office.
  t.document('P', {"KRCB+", "KS-0000001", "RPSB01", "GD01", 4, true, toSurabaya}, nik);
  // This second Surabaya shipment has no receipt, so it shows as under way.
  t.document('P', {"KRCB+", "KS-0000002", "RPSB01", "GD01", 1, true, {{"BJ0031", 48, 4000}}}, nik);
  t.document('P', {"KRCB+", "KB-0000001", "RPBDA", "GD02", 3, true, toBandung}, nik);
  t.document('P', {"JUAL+", "SJ-B000001", "NRPBATAM", "GD02", 3, true, toBatam}, nik);
  // Received: KS-0000001 at Surabaya, the Batam site's receipt; the rest are under way.
  t.document('S', {"KRCB+", "KS-0000001", "PUSAT", "GS01", 2, false, toSurabaya}, nik);
  // Batam's receipt is purchase receipt BPB-00001, dated yesterday. It points at shipment
  // SJ-B000001 and repeats its single line of 48 BJ0034 at 2900.
  t.add("BPBELI1", {{"NO_BPB", std::string("BPB-00001")}, {"NOMOR", std::string("SJ-B000001")},
                    {"TANGGAL", base::today().plusDays(-1)}, {"RELASI", std::string("NRPBATAM")}});
  t.add("BPBELI2", {{"NO_BPB", std::string("BPB-00001")}, {"URUTAN", std::string("  1")},
                    {"KODE", std::string("BJ0034")}, {"QUANTITY", 48.0}, {"HARGA", 2900.0}});
  // Returns from the branches: Surabaya's realised at the head office, Bandung's not yet.
  const std::vector<Line> fromSurabaya = {{"BJ0032", 12, 5200}};
  const store::FieldList surabaya = {{"KTR1", std::string("Dari Surabaya")}, {"KTR2", std::string("RUSAK KEMASAN")}};
  t.document('S', {"KRCB-", "RS-0000001", "PUSAT", "GS01", 3, true, fromSurabaya, surabaya}, nik);
  // The head office's copy of the Surabaya return carries the same notes plus NOMOR "Retur
  // Cabang". Bandung's RB-0000001 gets no head-office document, so it stays unrealised.
  store::FieldList realised = surabaya;
  realised.push_back({"NOMOR", std::string("Retur Cabang")});
  t.document('P', {"KRCB-", "RS-0000001", "RPSB01", "GD01", 1, false, fromSurabaya, realised}, nik);
  t.document('B', {"KRCB-", "RB-0000001", "PUSAT", "GB01", 2, true, {{"BJ0033", 6, 3100}},
                   {{"KTR1", std::string("Dari Bandung")}}}, nik);
}

}  // namespace bjadi::tools::demo
