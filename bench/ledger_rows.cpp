/*
 * Builds reproducible stock ledger rows from a seeded xorshift generator and writes their stock
 * fields into a ledger area. makeRows groups consecutive rows into documents under one invoice,
 * picks form and op together, and draws item, warehouse, date and quantity. The same count and
 * salt always give the same rows.
 */
#include "ledger_rows.h"

#include <algorithm>
#include <cstdio>

namespace bjadi::bench {
namespace {

// xorshift64*: small, fast and the same on every machine.
struct Random {
  uint64_t s;
  // The added constant keeps the state nonzero even for seed 0, since a zero xorshift state would
  // stay zero.
  explicit Random(uint64_t seed) : s(seed * 2654435761u + 88172645463325252ull) {}
  uint64_t next() {
    s ^= s >> 12;
    s ^= s << 25;
    s ^= s >> 27;
    return s * 2685821657736338717ull;
  }
  // n must be nonzero.
  size_t below(size_t n) { return static_cast<size_t>(next() % n); }
};

std::string fmt(const char* f, long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, f, v);
  return buf;
}

// One item per thousand rows, at least ten; a million rows give 1000 items.
size_t itemCount(size_t rowCount) { return std::max<size_t>(10, rowCount / 1000); }

}  // namespace

std::vector<std::string> itemCodes(size_t rowCount) {
  std::vector<std::string> codes;
  for (size_t i = 0; i < itemCount(rowCount); ++i) codes.push_back(fmt("BRG%06ld", long(i)));
  return codes;
}

std::vector<LedgerRow> makeRows(size_t count, uint64_t salt) {
  static const char* forms[] = {"MTSAG", "MTSGD", "PROD+", "JUAL+", "NPBR+", "PROD-"};
  static const char* ops[] = {"M-", "M+", "P+", "J-", "P+", "P-"};
  const auto codes = itemCodes(count);
  Random r(salt + 1);
  std::vector<LedgerRow> rows;
  rows.reserve(count);
  // Invoices start at salt × 100,000,000, so streams with different salts don't share numbers.
  long invoice = long(salt) * 100000000L;
  int line = 0;
  for (size_t i = 0; i < count; ++i) {
    // A new document starts on the first row and then with a chance of one in five.
    if (line == 0 || r.below(5) == 0) {
      ++invoice;
      line = 0;
    }
    ++line;
    LedgerRow row;
    size_t f = r.below(6);
    row.form = forms[f];
    row.op = ops[f];
    row.invoice = fmt("%010ld", invoice);
    row.urutan = fmt("%3ld", line);
    row.kode = codes[r.below(codes.size())];
    row.gudang = fmt("G%02ld", long(r.below(8)));
    long day = long(r.below(730));
    // day 400 gives year 2026 and d = 35, so month 2, day 8: "20260208". Days never pass 28, so
    // every date is valid.
    int y = 2025 + int(day / 365), d = int(day % 365);
    row.tanggal = fmt("%04ld", y) + fmt("%02ld", 1 + d / 31 % 12) + fmt("%02ld", 1 + d % 28);
    row.nota = fmt("N%09ld", long(r.below(1000000)));
    row.kdcb = "PST-01";
    row.ktr = "MUTASI GUDANG";
    row.operatorNik = "0001234567";
    (f % 2 == 0 ? row.masuk : row.keluar) = long(1 + r.below(500));
    row.harga = double(r.below(100000)) / 4;
    rows.push_back(std::move(row));
  }
  return rows;
}

void writeStockFields(dbf::Area& a, const LedgerRow& r) {
  a.replace("FORM", r.form);
  a.replace("INVOICE", r.invoice);
  a.replace("KODE", r.kode);
  a.replace("GUDANG", r.gudang);
  a.replace("TANGGAL", Date::fromDtos(r.tanggal));
  a.replace("MASUK", double(r.masuk));
  a.replace("KELUAR", double(r.keluar));
}

}  // namespace bjadi::bench
