/*
 * Writes the variance demo through DemoTables: two export items in MASTBRJ, a conversion row for
 * C0001, and production archive notes written to both REALHIS and REAL. Then, for each realised
 * line, it appends a PROD+ header and ledger row to branch P's period tables. An archive line and
 * a receipt share note number and position. C0001's archive line holds 10 boxes, which is 240
 * pieces at 24 per box, while its receipt brings 228, so it comes out 12 pieces short.
 */
#include "demo_variance_notes.h"

#include "base/dates.h"
#include "demo_tables.h"

namespace bjadi::tools::demo {

void fillVarianceNotesDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  using store::Family;
  DemoTables tables(root);
  auto add = DemoTables::add;
  const std::filesystem::path dir = root / period;
  dbf::Area& headers = tables.family(Family::Headers, 'P', dir, "Invoice");
  dbf::Area& ledger = tables.family(Family::Ledger, 'P', dir, "Kartu");
  const Date today = base::today();

  dbf::Area& items = tables.table("MASTBRJ");
  add(items, {{"KODE", std::string("C0001")}, {"NAMA", std::string("BISKUIT KELAPA EKSPOR")}, {"SATUAN", std::string("PCS")},
              {"GOLONGAN", std::string("EKS")}, {"DOS", 24.0}, {"PAK", 6.0}, {"HARGA4", 3000.0}});
  add(items, {{"KODE", std::string("EX0001")}, {"NAMA", std::string("WAFER EKSPOR")}, {"SATUAN", std::string("PCS")},
              {"GOLONGAN", std::string("EKS")}, {"DOS", 12.0}, {"PAK", 4.0}, {"HARGA4", 2500.0}});
  // The conversions multiply to C0001's box size: 4 × 6 = 24, matching its DOS.
  add(tables.table("STOBRJ"), {{"KODE", std::string("C0001")}, {"NO_JOB", std::string("9999999999")},
                           {"KONV1_2", 4.0}, {"KONV2_3", 6.0}});

  // The archive's notes: kind, number, position, item, job, boxes, packs, pieces.
  struct ArchiveLine {
    const char *kind, *number, *position, *kode, *job;
    double j1, j2, j3;
  };
  const ArchiveLine archive[] = {
      {"LHP", "HPA0000001", "  1", "AA620001", "JOB0000101", 0, 0, 24},
      {"LHP", "HPA0000001", "  2", "C0001", "JOB0000101", 10, 0, 0},  // 240 pieces
      {"LHPN", "HPN0000001", "  1", "EX0001", "", 0, 0, 36},
  };
  dbf::Area& his = tables.table("REALHIS");
  dbf::Area& real = tables.table("REAL");
  // Each archive line is written twice: REALHIS keeps the form and job dates, and REAL keeps the
  // quantities in JUMLAH1 to JUMLAH3 as boxes, packs and pieces.
  for (const ArchiveLine& a : archive) {
    add(his, {{"FORM", std::string(a.kind)}, {"NO_FORM", std::string(a.number)}, {"TGL_FORM", today},
              {"NO_URUT", std::string(a.position)}, {"KODE", std::string(a.kode)}, {"NO_JOB", std::string(a.job)},
              {"TGL_JOB", today}});
    add(real, {{"FORM", std::string(a.kind)}, {"NO_FORM", std::string(a.number)}, {"NO_URUT", std::string(a.position)},
               {"NO_JOB", std::string(a.job)}, {"TGL_JOB", today}, {"KODE", std::string(a.kode)}, {"JUMLAH1", a.j1},
               {"JUMLAH2", a.j2}, {"JUMLAH3", a.j3}});
  }

  // Realisations: note, position, item received, pieces (the AA62 line and
  // the database's EX0001 line stay unrealised).
  struct Receipt {
    const char *number, *position, *kode;
    double pieces;
  };
  // HPC0000001 has no archive row here. Its 96 pieces of C0001 are 4 boxes of 24.
  const Receipt receipts[] = {{"HPA0000001", "  2", "C0001", 228}, {"HPN0000001", "  1", "EX0001", 36},
                              {"HPC0000001", "  1", "C0001", 96}};
  for (const Receipt& r : receipts) {
    // One header per receipt, so every note gets its own header and a single ledger row into GD01,
    // with NOTA repeating the note number.
    add(headers, {{"FORM", std::string("PROD+")}, {"INVOICE", std::string(r.number)}, {"TANGGAL", today},
                  {"KDCB", std::string("PST01")}, {"KTR1", std::string("Realisasi LHP")}, {"OP", std::string("P+")},
                  {"CODE_ID", std::string("0")}, {"OPERATOR", nik}, {"AUDIT", today}});
    add(ledger, {{"FORM", std::string("PROD+")}, {"INVOICE", std::string(r.number)}, {"NOTA", std::string(r.number)},
                 {"URUTAN", std::string(r.position)}, {"KODE", std::string(r.kode)}, {"GUDANG", std::string("GD01")},
                 {"TANGGAL", today}, {"KDCB", std::string("PST01")}, {"MASUK", r.pieces}, {"OP", std::string("P+")},
                 {"CODE_ID", std::string("0")}, {"OPERATOR", nik}, {"AUDIT", today}});
  }
}

}  // namespace bjadi::tools::demo
