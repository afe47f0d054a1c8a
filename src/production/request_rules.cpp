/*
 * Reads request forms from pm_h and pm_d over SQL and prepares their realisation as a "PROD-"
 * stock movement. readRequest builds one RequestLine per detail row, with what the "Kartu" ledger
 * already issued for that number and line position and the stock that is left. It proposes a
 * quantity capped by both. saveRequestRealisation turns the lines into a MovementDocument and adds
 * a hook that checks the earlier issues again under the save lock. The dbf lookups here restore
 * the caller's current area.
 */
#include "production/request_rules.h"

#include <map>

#include "base/dates.h"
#include "base/value.h"
#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "production/line_position.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

sql::Result requestHeaders(sql::Connection& db, const std::string& kind, const std::string& prefix) {
  return db.query("SELECT nomor, form, tanggal, mh, spv FROM pm_h WHERE form = ? AND nomor LIKE CONCAT(?, '%') "
                  "ORDER BY nomor",
                  {kind, base::trim(prefix)});
}

// The key is GUDANG padded to its field width followed by the trimmed code; a missing or deleted
// stock row counts as 0.
double stockOf(const std::string& warehouse, const std::string& code) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& stock = db.select("Stock");
  store::UseOrder order(stock, "GUDANG+KODE");
  const std::string key = store::padToField(stock, "GUDANG", base::trim(warehouse)) + base::trim(code);
  return store::seekLive(stock, key) ? stock.num("JUMLAH") : 0.0;
}

std::vector<EarlierIssue> earlierIssues(const std::string& number, int position) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& kartu = db.select("Kartu");
  store::UseOrder order(kartu, "FORM+NOTA+URUTAN");
  // Rows of a line share the prefix "PROD-", the number padded to NOTA's width, and linePosition
  // of the position; the walk takes each row that starts with it.
  const std::string key = "PROD-" + store::padToField(kartu, "NOTA", base::trim(number)) + linePosition(position);
  std::vector<EarlierIssue> issues;
  for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().rfind(key, 0) == 0; kartu.skip())
    issues.push_back({kartu.str("INVOICE"), kartu.date("TANGGAL"), kartu.num("KELUAR"), kartu.str("KODE"),
                      kartu.str("GUDANG"), kartu.str("KTR")});
  return issues;
}

double issuedBefore(const std::string& number, int position) {
  double sum = 0;
  for (const EarlierIssue& e : earlierIssues(number, position)) sum += e.quantity;
  return sum;
}

namespace {

// Gives an empty name when the alias is not open or the code is blank.
std::string nameIn(const char* alias, const std::string& code, const char* field) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area* area = db.find(alias);
  if (!area || base::trim(code).empty()) return {};
  store::UseOrder order(*area, "KODE");
  return store::seekLive(*area, store::padToField(*area, "KODE", base::trim(code))) ? base::trim(area->str(field))
                                                                                     : std::string();
}

}  // namespace

std::string machineName(const std::string& code) { return nameIn("MESIN", code, "NAMAM"); }
std::string costCentreName(const std::string& code) { return nameIn("center", code, "NAMA"); }

std::vector<RequestLine> readRequest(sql::Connection& db, const std::string& kind, const std::string& number,
                                     const std::string& warehouse) {
  const sql::Result r = db.query(
      "SELECT d.nomor, d.urutan, d.no_jop, d.kode, d.qty, d.ket, d.satuan, d.mesin_jop, h.tanggal, h.mh "
      "FROM pm_d d JOIN pm_h h ON h.form = d.form AND h.nomor = d.nomor WHERE d.form = ? AND d.nomor = ? "
      "ORDER BY d.urutan",
      {kind, base::trim(number)});
  std::vector<RequestLine> lines;
  for (size_t n = 1; n <= r.rowCount(); ++n) {
    RequestLine l;
    l.number = base::pad(r.text(n, "nomor"), 10);
    l.position = int(r.number(n, "urutan"));
    l.job = base::pad(r.text(n, "no_jop"), 10);
    // Issued starts as the requested code, cut and padded to 10 characters.
    l.requested = l.issued = base::pad(r.text(n, "kode").substr(0, 10), 10);
    l.warehouse = base::pad(warehouse, 4);
    l.requestedQty = r.number(n, "qty");
    l.requestedUnit = base::pad(r.text(n, "satuan"), 5);
    l.remark = base::pad(r.text(n, "ket"), 20);
    l.machine = base::trim(r.text(n, "mesin_jop"));
    l.costCentre = base::trim(r.text(n, "mh"));
    l.date = r.date(n, "tanggal");
    l.price = entry::itemFacts(base::trim(l.issued)).harga4;
    l.realisedBefore = issuedBefore(l.number, l.position);
    // The proposal is the smaller of the open quantity and the stock, never below 0, e.g. open 40
    // and stock 25 give 25, and a stock of -5 gives 0.
    l.quantity = std::max(0.0, std::min(l.open(), stockOf(l.warehouse, l.issued)));
    lines.push_back(std::move(l));
  }
  return lines;
}

std::string requestCounterKey(const std::string& kind) { return "REAL" + kind; }

std::optional<std::string> saveRequestRealisation(const std::string& kind, const Date& date,
                                                  const std::string& warehouse,
                                                  const std::vector<RequestLine>& lines,
                                                  const std::string& operatorNik, entry::DocumentNumber& docNumber,
                                                  store::MovementSaveHooks hooks) {
  dbf::Area& setup = store::db().select("SETUP");
  store::MovementDocument doc;
  doc.form = "PROD-";
  doc.header = {{"TANGGAL", date},         {"GUDANG", warehouse},          {"KDCB", std::string("B201")},
                {"CODE_ID", std::string("0")}, {"CETAK", true},            {"OPERATOR", operatorNik}};
  doc.newHeaderFields = {{"AUDIT", base::today()}};
  doc.rowFields = {{"TANGGAL", date}};
  // URUTAN is written per row from the line position, with OP numbering the saved rows 1, 2, ...
  doc.writeUrutan = false;
  doc.lastLineIsEntryRow = false;
  doc.checkAvailability = true;
  doc.honourExemptions = false;
  int k = 0;
  for (const RequestLine& l : lines) {
    // Lines without a quantity or a number get no row.
    if (l.quantity <= 0 || base::trim(l.number).empty()) continue;
    store::MovementLine ml;
    ml.kode = base::trim(l.issued);
    ml.gudang = base::trim(l.warehouse);
    ml.keluar = l.quantity;
    ml.fields = {{"NOTA", l.number},  {"PAJAK", l.job},     {"OPERATOR", l.requested}, {"KTR", l.remark},
                 {"HARGA", l.price},  {"URUTAN", linePosition(l.position)}, {"OP", linePosition(++k)},
                 {"AUDIT", l.date}};
    doc.lines.push_back(std::move(ml));
  }
  // What the request lines may still take, read under the save lock: a
  // line realised meanwhile elsewhere is not issued twice.
  hooks.alsoPlan = [lines](store::SavePlan&) -> std::string {
    std::map<std::pair<std::string, int>, double> taken;
    for (const RequestLine& l : lines) {
      if (l.quantity <= 0) continue;
      double& sum = taken[{base::trim(l.number), l.position}];
      if (sum == 0) sum = issuedBefore(l.number, l.position);
      sum += l.quantity;
      if (sum > l.requestedQty)
        return "PMB " + base::trim(l.number) + " baris " + std::to_string(l.position) +
               " sudah direalisasi di komputer lain; sisa PMB " + base::trim(base::TRANSFORM(l.requestedQty - sum + l.quantity, "9,999,999.99"));
    }
    return {};
  };
  entry::NumberRules rules = entry::movementNumbering({"PROD-"});
  // The number comes from a plain SETUP counter keyed "REAL" plus the kind, 10 characters wide.
  entry::usePlainCounter(rules, setup, requestCounterKey(kind), 10);
  docNumber.startNew("");
  docNumber.hook(hooks, rules);
  return store::saveMovement(std::move(doc), hooks);
}

}  // namespace bjadi::production
