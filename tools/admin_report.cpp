// report NAME DIR [options] --out FILE: a stock report without the screens.
// The options fill the same request the report's form fills; the same walk
// and output build it; the file's extension chooses the text copy (.txt),
// the PDF file (.pdf) or the workbook (.xlsx). The file is written beside
// its final name and renamed into place, so a failure leaves nothing behind.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin_commands.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "output/pdf_export.h"
#include "output/progress.h"
#include "output/series.h"
#include "output/text_copy.h"
#include "production/receipts_report.h"
#include "production/daily_lists.h"
#include "production/job_receipts.h"
#include "production/late_entries.h"
#include "production/warehouse_recap.h"
#include "production/production_db.h"
#include "production/production_evaluation.h"
#include "production/realisation_variance.h"
#include "base/runstate.h"
#include "shell/connfile.h"
#include "reports/arrival_output.h"
#include "reports/balance_output.h"
#include "reports/branch_documents.h"
#include "reports/branch_shipment_output.h"
#include "reports/card_output.h"
#include "dispatch/evaluation_output.h"
#include "dispatch/tracking_output.h"
#include "dispatch/memo_chain.h"
#include "reports/card_tables.h"
#include "reports/card_walks.h"
#include "reports/journal_output.h"
#include "reports/mutation_output.h"
#include "reports/per_date_output.h"
#include "reports/report_tables.h"
#include "reports/request_checks.h"
#include "reports/shipment_output.h"
#include "reports/shipment_reports.h"
#include "reports/shipment_tables.h"
#include "reports/floor_stock_output.h"
#include "reports/floor_stock_reports.h"
#include "reports/floor_stock_tables.h"
#include "reports/purchase_output.h"
#include "reports/purchase_tables.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::tools {
namespace fs = std::filesystem;
using reports::PageSink;

namespace {

// Marks errors meant for the user: runReport catches only this type and turns it into a message
// and exit code 2; any other exception reaches main and exits 1.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One command-line option of a report: name is matched against the text after "--", help is
// printed by help(), and a flag option takes no value, so runReport stores an empty string for it.
struct Option {
  const char* name;
  const char* help;
  bool flag = false;  // takes no value
};

// What a report gives the writer: its pages, and its workbook when it has one.
struct Built {
  // Either member may be empty: writeOutput refuses .txt and .pdf when pages is empty and .xlsx
  // when workbook is empty.
  std::function<void(PageSink&)> pages;
  std::function<sheet::Workbook()> workbook;
};

// Holds the raw --name values of one run and turns them into typed values on demand; each accessor
// throws Failure with its message when a value is malformed, so a build function stops at the
// first bad option it reads.
class Options {
 public:
  // A flag option is present with an empty string; a value option given twice keeps the last
  // value.
  std::map<std::string, std::string> values;
  // A missing option gives otherwise, an empty string unless the caller passes a default such as
  // "A" or "M".
  std::string text(const std::string& name, const std::string& otherwise = "") const {
    auto it = values.find(name);
    return it == values.end() ? otherwise : it->second;
  }
  // True whenever the option was given at all, so it also tells whether a value option such as
  // from was supplied.
  bool flag(const std::string& name) const { return values.count(name) > 0; }
  Date date(const std::string& name) const {
    auto it = values.find(name);
    // A missing date means base::today(), which help says BJADI_TODAY can fix.
    if (it == values.end()) return base::today();
    Date d;
    const std::string& v = it->second;
    // YYYY-MM-DD is recognised by length 10 and a dash at index 4, rearranged into the eight-digit
    // YYYYMMDD form for Date::fromDtos; an empty result falls through to base::parseDate.
    if (v.size() == 10 && v[4] == '-' && (d = Date::fromDtos(v.substr(0, 4) + v.substr(5, 2) + v.substr(8, 2)), !d.empty()))
      return d;
    // A value neither form accepts, or one that yields an empty date, is refused with the option's
    // name.
    if (base::parseDate(v, d) && !d.empty()) return d;
    throw Failure("tanggal salah untuk --" + name + ": " + v + " (YYYY-MM-DD atau dd-mm-yyyy)");
  }
  // A missing option gives otherwise, which is not checked against lowest and highest.
  int number(const std::string& name, int otherwise, int lowest, int highest) const {
    auto it = values.find(name);
    if (it == values.end()) return otherwise;
    try {
      size_t used = 0;
      const int n = std::stoi(it->second, &used);
      // used must cover the whole text, so "12x" is refused although stoi reads 12; stoi's own
      // exceptions for non-numbers and overflow are swallowed so every bad value gets the same
      // range message below.
      if (used == it->second.size() && n >= lowest && n <= highest) return n;
    } catch (const std::exception&) {
    }
    throw Failure("--" + name + " harus angka " + std::to_string(lowest) + ".." + std::to_string(highest) + ": " +
                  it->second);
  }
  char branch() const {
    const std::string b = base::upper(text("branch"));
    // No --branch gives the blank character, which the open functions receive as is and
    // jobReceipts uses to demand a branch.
    if (b.empty()) return ' ';
    // Only a single letter found in the listed set passes; "G" is named separately in the test and
    // refused too.
    if (b.size() != 1 || b == "G" || std::string_view("PCJSBDLUIHMKAONE").find(b[0]) == std::string_view::npos)
      throw Failure("cabang tidak dikenal: " + b);
    return b[0];
  }
  // The item code range; a from-code above the to-code selects nothing and is refused.
  std::pair<std::string, std::string> codeRange() const {
    // Both ends are upper-cased first, so the checks and the request see the same case.
    const std::string from = base::upper(text("from-code")), to = base::upper(text("to-code"));
    if (from.size() > 10 || to.size() > 10) throw Failure("kode barang lebih dari 10 huruf");
    // Only the first to.size() characters of from are compared with to: from AB12 with to AB
    // passes, from AC with to AB is refused, and an empty end never triggers the check.
    if (!from.empty() && !to.empty() && from.compare(0, to.size(), to) > 0)
      throw Failure("rentang kode salah: " + from + " s/d " + to);
    return {from, to};
  }
  // A comma-separated list, upper case, blanks left out.
  std::vector<std::string> list(const std::string& name) const {
    std::vector<std::string> out;
    const std::string all = base::upper(text(name));
    // Using <= also visits the piece after a trailing comma, which trim leaves empty and is
    // dropped: " a, ,b," gives A and B, and an absent option gives an empty list.
    for (size_t start = 0; start <= all.size();) {
      size_t comma = all.find(',', start);
      if (comma == std::string::npos) comma = all.size();
      const std::string item = base::trim(all.substr(start, comma - start));
      if (!item.empty()) out.push_back(item);
      start = comma + 1;
    }
    return out;
  }
  bool valueLayout() const {
    // The default is nilai; the text is not upper-cased, so only the exact lower-case spellings
    // pass, and the result is true for nilai.
    const std::string l = text("layout", "nilai");
    if (l != "nilai" && l != "gudang") throw Failure("--layout nilai atau gudang: " + l);
    return l == "nilai";
  }
};

void requireOpen(bool opened) {
  // The open functions report failure by returning false; this turns it into a Failure with one
  // shared message.
  if (!opened) throw Failure("tabel laporan tidak bisa dibuka");
}

// A value the report's form would refuse is refused with the form's message.
void refuse(const std::optional<std::string>& refusal) {
  // A refusal function returns a message only when it refuses; an empty optional lets the build go
  // on.
  if (refusal) throw Failure(*refusal);
}

void checkPeriod(const Date& from, const Date& to) {
  // periodRefusal decides; the message shows both dates through base::dateText.
  if (reports::periodRefusal(from, to))
    throw Failure("Tanggal salah: " + base::dateText(from) + " s/d " + base::dateText(to));
}

// Shared options reused by several catalogue entries; their help text is printed after the option
// name.
const Option kBranch{"branch", "L    cabang (kosong: tabel pusat tanpa akhiran)"};
const Option kFromCode{"from-code", "KODE dari kode barang"};
const Option kToCode{"to-code", "KODE s/d kode barang"};
const Option kPerPage{"per-page", "N    baris per halaman"};
const Option kLayout{"layout", "nilai|gudang  dengan nilai dan harga, atau jumlah saja (nilai)"};

// The production receipts per item and date (HP1).
Built productionReceipts(const Options& o) {
  // The branch is read first, so a bad --branch is refused before the other options are looked at.
  const char branch = o.branch();
  production::ReceiptsRequest r;
  r.code = base::upper(o.text("kode"));
  r.gudang = base::upper(o.text("gudang"));
  r.from = o.date("from");
  r.to = o.date("to");
  r.rekap = !o.flag("detail");
  r.allWarehouses = !o.flag("exact-gudang");
  r.perPage = o.number("per-page", 50, 1, 999);
  r.values = o.valueLayout();
  // All option values are parsed and the period checked before any table is opened; the prefix and
  // warehouse refusals run only after openReceiptTables succeeds.
  checkPeriod(r.from, r.to);
  requireOpen(production::openReceiptTables(branch));
  refuse(reports::itemPrefixRefusal(r.code));
  refuse(reports::warehouseRefusal(r.gudang));
  // The rows are gathered here, once, while the build runs; the shared_ptr lets the page lambda,
  // copied along with Built, print them later without copying the vector.
  auto rows = std::make_shared<std::vector<production::ReceiptRow>>(production::receiptRows(r));
  // The empty second member means this report has no workbook, so .xlsx output is refused.
  return {[=](PageSink& sink) { production::receiptsReport(r, *rows, sink); }, {}};
}

// ---- production reports per job, warehouse and date ----
Built jobReceipts(const Options& o) {
  const char branch = o.branch();
  // The blank branch means no --branch was given, and this report is refused then.
  if (branch == ' ') throw Failure("Program ini khusus untuk pusat: --branch L");
  production::JobReceiptsRequest r;
  r.job = base::upper(o.text("job"));
  // A job number longer than 9 characters is refused before any table is opened.
  if (r.job.size() > 9) throw Failure("nomor job lebih dari 9 huruf");
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.rekap = !o.flag("detail");
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(production::openJobReceiptTables(branch));
  auto rows = std::make_shared<std::vector<production::JobReceipt>>(production::jobReceipts(r));
  return {[=](PageSink& sink) { production::jobReceiptsReport(r, *rows, sink); }, {}};
}

Built warehouseRecap(const Options& o, production::RecapKind kind) {
  production::WarehouseRecapRequest r;
  r.kind = kind;
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.warehouses = o.list("gudang");
  // The allowed number of warehouses depends on kind through maxRecapWarehouses; the same value
  // appears in the message.
  if (r.warehouses.size() > size_t(production::maxRecapWarehouses(kind)))
    throw Failure("--gudang: paling banyak " + std::to_string(production::maxRecapWarehouses(kind)) + " gudang");
  requireOpen(production::openDatedDocumentTables());
  // Each listed warehouse is checked on its own by warehouseRefusal and, with its index, by
  // repeatedWarehouseRefusal.
  for (size_t i = 0; i < r.warehouses.size(); ++i) {
    refuse(reports::warehouseRefusal(r.warehouses[i]));
    refuse(production::repeatedWarehouseRefusal(r.warehouses, i));
  }
  auto recap = std::make_shared<production::WarehouseRecap>(production::warehouseRecap(r));
  Built built{[=](PageSink& sink) { production::warehouseRecapReport(r, *recap, sink); }, {}};
  // Only the DamagedGoods recap gets a workbook; the Receipts recap has pages only.
  if (kind == production::RecapKind::DamagedGoods)
    built.workbook = [=] { return production::warehouseRecapWorkbook(r, *recap); };
  return built;
}

Built dailyList(const Options& o, production::DailyList kind) {
  production::DailyListRequest r;
  r.kind = kind;
  r.kode = base::upper(o.text("kode"));
  r.gudang = base::upper(o.text("gudang"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(production::openDatedDocumentTables());
  refuse(reports::itemPrefixRefusal(r.kode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto lines = std::make_shared<std::vector<production::DailyListLine>>(production::dailyListLines(r));
  return {[=](PageSink& sink) { production::dailyListReport(r, *lines, sink); }, {}};
}

Built lateEntries(const Options& o) {
  production::LateEntriesRequest r;
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(production::openLateEntryTables());
  auto rows = std::make_shared<std::vector<production::LateEntry>>(production::lateEntries(r));
  return {[=](PageSink& sink) { production::lateEntriesReport(r, *rows, sink); }, {}};
}
// ---- end of production reports per job, warehouse and date ----

Built stockCard(const Options& o, reports::CardKind kind) {
  const char branch = o.branch();
  const bool perWarehouse = kind == reports::CardKind::PerWarehouse;
  reports::CardRequest r;
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.gudang = base::upper(o.text("gudang"));
  // allWarehouses is set only for the per-warehouse card with a blank gudang; the global card
  // always leaves it false.
  r.allWarehouses = perWarehouse && base::trim(r.gudang).empty();
  r.start = o.date("start");
  r.cartons = o.flag("box");
  r.form = base::upper(o.text("form"));
  r.perPage = o.number("per-page", 55, 1, 99);
  requireOpen(reports::openCardTables(perWarehouse ? reports::CardTables::PerWarehouse : reports::CardTables::Global,
                                      branch));
  r.branchName = reports::tableSetTitle(branch);
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  if (perWarehouse) refuse(reports::warehouseRefusal(r.gudang));
  // walk holds the choice between the per-warehouse and the global card; it captures a copy of r,
  // so both outputs run the same walk on the same request.
  auto walk = [r, perWarehouse](reports::CardOutput& out) {
    if (perWarehouse) reports::perWarehouseCard(r, out);
    else reports::globalCard(r, out);
  };
  // Unlike most reports here, nothing is collected ahead: each output runs the whole walk itself,
  // feeding a card output built on the page sink or on a workbook callback.
  return {[=](PageSink& sink) { walk(*reports::cardReport(kind, r, sink)); },
          [=] {
            sheet::Workbook book;
            // cardWorkbook hands the finished book to the callback, which copies it into book
            // before the lambda returns it.
            walk(*reports::cardWorkbook(kind, r, [&](const sheet::Workbook& b) { book = b; }));
            return book;
          }};
}

Built balance(const Options& o, bool perWarehouse) {
  const char branch = o.branch();
  reports::BalanceRequest r;
  r.perWarehouse = perWarehouse;
  r.kode = base::upper(o.text("kode"));
  r.gudang = base::upper(o.text("gudang"));
  // The sort column is a number from 1 to 13, default 1.
  r.sortColumn = o.number("sort", 1, 1, 13);
  // Cumulative is the default; --exact-gudang turns it off.
  r.cumulative = !o.flag("exact-gudang");
  r.includeEmpty = o.flag("kosong");
  r.perPage = o.number("per-page", 50, 1, 99);
  r.valueLayout = o.valueLayout();
  // today is stamped into the request at build time, so the pages and the workbook use the same
  // value.
  r.today = base::today();
  requireOpen(reports::openStockReportTables(reports::StockReportTables::OnHand, branch));
  r.branchTitle = reports::tableSetTitle(branch);
  // The item prefix is checked against the Stock table for the per-warehouse balance and against
  // MASTBRJ otherwise.
  refuse(reports::itemPrefixRefusal(r.kode, perWarehouse ? "Stock" : "MASTBRJ"));
  refuse(reports::warehouseRefusal(r.gudang));
  auto result = std::make_shared<reports::BalanceResult>(reports::collectBalances(r));
  return {[=](PageSink& sink) { reports::balanceReport(r, *result, sink); },
          [=] { return reports::balanceWorkbook(r, *result); }};
}

Built perDate(const Options& o) {
  reports::PerDateRequest r;
  r.branch = o.branch();
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.gudang = base::upper(o.text("gudang"));
  r.date = o.date("date");
  r.transitFrom = o.date("transit-from");
  r.valueLayout = o.valueLayout();
  requireOpen(reports::openStockReportTables(reports::StockReportTables::PerDate, r.branch));
  r.branchName = reports::tableSetTitle(r.branch);
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto result = std::make_shared<reports::PerDateResult>(reports::stockPerDate(r));
  return {[=](PageSink& sink) { reports::perDateReport(r, *result, sink); },
          [=] { return reports::perDateWorkbook(r, *result); }};
}

Built combinedPerDate(const Options& o) {
  reports::CombinedPerDateRequest r;
  r.kode = base::upper(o.text("kode"));
  r.date = o.date("date");
  // This report needs at least 2 lines per page.
  r.perPage = o.number("per-page", 55, 2, 99);
  r.gudang = o.list("gudang");
  // Between one and ten warehouses must be listed; an absent --gudang gives an empty list and is
  // refused.
  if (r.gudang.empty() || r.gudang.size() > 10) throw Failure("--gudang: satu sampai sepuluh gudang, dipisah koma");
  // This report always opens the tables of branch P; it has no --branch option.
  requireOpen(reports::openStockReportTables(reports::StockReportTables::CombinedPerDate, 'P'));
  refuse(reports::itemPrefixRefusal(r.kode, "Stock"));
  for (const auto& g : r.gudang) refuse(reports::warehouseRefusal(g));
  auto rows = std::make_shared<std::vector<reports::CombinedPerDateRow>>(reports::combinedStockPerDate(r));
  return {[=](PageSink& sink) { reports::combinedPerDateReport(r, *rows, sink); }, {}};
}

Built recapitulation(const Options& o) {
  reports::MutationRequest r;
  r.branch = o.branch();
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.gudang = base::upper(o.text("gudang"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(reports::openStockReportTables(reports::StockReportTables::Recapitulation, r.branch));
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto entries = std::make_shared<reports::MutationEntries>(reports::mutationRecap(r));
  return {[=](PageSink& sink) { reports::mutationReport(r, *entries, sink); }, {}};
}

Built journal(const Options& o) {
  reports::JournalRequest r;
  const char branch = o.branch();
  const std::string key = o.text("kind", "M");
  // Only a one-character --kind is looked up; a longer text and a letter journalKind does not know
  // get the same message, and the default is M.
  const auto kind = key.size() == 1 ? reports::journalKind(key[0]) : std::nullopt;
  if (!kind) throw Failure("--kind tidak dikenal: " + key + " (K R U M P H O V J + -)");
  r.kind = *kind;
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.relasi = base::upper(o.text("relasi"));
  r.number = base::upper(o.text("nomor"));
  r.kode = base::upper(o.text("kode"));
  r.gudang = base::upper(o.text("gudang"));
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(reports::openStockReportTables(reports::StockReportTables::Journal, branch));
  r.branchName = reports::tableSetTitle(branch);
  refuse(reports::itemPrefixRefusal(r.kode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto docs = std::make_shared<std::vector<reports::JournalDocument>>(reports::journalDocuments(r));
  return {[=](PageSink& sink) { reports::journalReport(r, *docs, sink); },
          [=] { return reports::journalWorkbook(r, *docs); }};
}

// The delivery evaluation of the memoranda.
Built evaluation(const Options& o) {
  dispatch::EvaluationRequest r;
  r.relasi = base::upper(o.text("relasi"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  // The branch is read only at this call, so a bad date is reported before a bad --branch.
  requireOpen(dispatch::openMemoTables(o.branch()));
  auto rows = std::make_shared<std::vector<dispatch::EvaluationRow>>(dispatch::evaluationRows(r));
  return {[=](PageSink& sink) { dispatch::evaluationReport(r, *rows, sink); },
          [=] { return dispatch::evaluationWorkbook(r, *rows); }};
}

// ---- the tracking lists of delivery notes ----
// The delivered lists look a week back unless told otherwise, as their forms do.
Date weekBack(const Options& o) { return o.flag("from") ? o.date("from") : base::today().plusDays(-7); }

Built pendingNotes(const Options& o) {
  dispatch::PendingRequest r;
  r.relasi = base::upper(o.text("relasi"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(dispatch::openMemoTables(o.branch()));
  auto notes = std::make_shared<std::vector<dispatch::PendingNote>>(dispatch::pendingNotes(r));
  // The page output takes only the page size from the request, while the workbook gets the whole
  // request.
  return {[=](PageSink& sink) { dispatch::pendingReport(*notes, r.perPage, sink); },
          [=] { return dispatch::pendingWorkbook(r, *notes); }};
}

Built unsent(const Options& o, bool byNote) {
  dispatch::UnsentRequest r;
  r.kdcb = base::upper(o.text("kdcb"));
  r.relasi = base::upper(o.text("relasi"));
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(dispatch::openMemoTables(o.branch()));
  auto notes = std::make_shared<std::vector<dispatch::UnsentNote>>(dispatch::unsentNotes(r));
  // One request and one note list serve both reports: byNote prints the notes, otherwise
  // unsentGoods regroups the same notes into goods inside the page lambda.
  if (byNote) return {[=](PageSink& sink) { dispatch::unsentNotesReport(r, *notes, sink); }, {}};
  return {[=](PageSink& sink) { dispatch::unsentGoodsReport(r, dispatch::unsentGoods(*notes), sink); }, {}};
}

Built deliveredNotes(const Options& o) {
  dispatch::DeliveredRequest r;
  r.relasi = base::upper(o.text("relasi"));
  // Without --from the delivered list starts a week before today, through weekBack; to still
  // defaults to today.
  r.from = weekBack(o);
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(dispatch::openMemoTables(o.branch()));
  auto notes = std::make_shared<std::vector<dispatch::DeliveredNote>>(dispatch::deliveredNotes(r));
  return {[=](PageSink& sink) { dispatch::deliveredReport(r, *notes, sink); }, {}};
}

Built returnedGoods(const Options& o) {
  dispatch::ReturnedGoodsRequest r;
  r.kdcb = base::upper(o.text("kdcb"));
  r.from = weekBack(o);
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(dispatch::openMemoTables(o.branch()));
  auto goods = std::make_shared<std::vector<dispatch::GoodsLine>>(dispatch::returnedGoods(r));
  return {[=](PageSink& sink) { dispatch::returnedGoodsReport(r, *goods, sink); }, {}};
}

Built receipts(const Options& o) {
  dispatch::ReceiptRequest r;
  r.driver = base::upper(o.text("driver"));
  // A blank driver is refused before any table is opened; an unregistered one is refused only
  // after the memo tables are open.
  if (base::trim(r.driver).empty()) throw Failure("--driver NIK driver harus diisi");
  r.from = weekBack(o);
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(dispatch::openMemoTables(o.branch()));
  if (dispatch::employeeName(r.driver).empty()) throw Failure("driver tidak terdaftar: " + r.driver);
  auto lines = std::make_shared<std::vector<dispatch::ReceiptLine>>(dispatch::receiptLines(r));
  return {[=](PageSink& sink) { dispatch::receiptReport(r, *lines, sink); }, {}};
}

// ---- branch shipments and their arrival ----
Built arrival(const Options& o) {
  reports::ArrivalRequest r;
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.gudang = base::upper(o.text("gudang"));
  const Date today = base::today();
  // Without --from the period starts on the first day of the current month.
  r.from = o.flag("from") ? o.date("from") : Date{today.year, today.month, 1};
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  // Filled by openArrivalTables and then read by arrivalRecap; only the result is captured by the
  // workbook lambda.
  auto branches = std::make_shared<reports::BranchDocuments>();
  requireOpen(reports::openArrivalTables(*branches));
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto result = std::make_shared<reports::ArrivalResult>(reports::arrivalRecap(r, *branches));
  // The empty pages member makes this a workbook-only report, so .txt and .pdf are refused.
  return {{}, [=] { return reports::arrivalWorkbook(r, *result); }};
}

Built shipments(const Options& o, bool journal) {
  reports::ShipmentRequest r;
  r.kode = base::upper(o.text("kode"));
  r.relasi = base::upper(o.text("relasi"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 99);
  auto branches = std::make_shared<reports::BranchDocuments>();
  requireOpen(reports::openBranchReportTables(
      journal ? reports::BranchReport::ShipmentJournal : reports::BranchReport::ShipmentRecap, *branches));
  refuse(reports::itemPrefixRefusal(r.kode));
  auto result = std::make_shared<reports::ShipmentResult>(reports::shipmentsAgainstReceipts(
      r, *branches, journal ? reports::kJournalBranches : reports::kRecapBranches));
  if (journal)
    return {[=](PageSink& sink) { reports::shipmentJournalReport(r, *result, sink); },
            [=] { return reports::shipmentJournalWorkbook(r, *result); }};
  return {[=](PageSink& sink) { reports::shipmentRecapReport(r, *result, sink); },
          [=] { return reports::shipmentRecapWorkbook(r, *result); }};
}

Built branchReturns(const Options& o) {
  reports::ReturnRequest r;
  r.number = base::upper(o.text("nomor"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  // --semua switches unrealisedOnly off and --nilai sets values.
  r.unrealisedOnly = !o.flag("semua");
  r.values = o.flag("nilai");
  r.perPage = o.number("per-page", 50, 1, 99);
  auto branches = std::make_shared<reports::BranchDocuments>();
  requireOpen(reports::openBranchReportTables(reports::BranchReport::Returns, *branches));
  auto result = std::make_shared<reports::ReturnResult>(reports::returnsAgainstRealisation(r, *branches));
  return {[=](PageSink& sink) { reports::returnJournalReport(r, *result, sink); },
          [=] { return reports::returnJournalWorkbook(r, *result); }};
}

Built branchRecap(const Options& o, reports::RecapKind kind) {
  reports::RecapRequest r;
  r.kind = kind;
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  // The tables are opened with an empty BranchDocuments that is not passed to branchRecap
  // afterwards.
  reports::BranchDocuments none;
  requireOpen(reports::openBranchReportTables(reports::BranchReport::Recap, none));
  auto result = std::make_shared<reports::RecapResult>(reports::branchRecap(r));
  return {{}, [=] { return reports::branchRecapWorkbook(r, *result); }};
}

// Shared date options; their defaults come from the base::today() fallback of Options::date.
const Option kFrom{"from", "TGL  dari tanggal (hari ini)"};
const Option kTo{"to", "TGL  s/d tanggal (hari ini)"};
// ---- end of branch shipments ----

// ---- the shipment recapitulations (central warehouse, branch "P") ----

// The item-code prefix of a shipment report, refused as its form refuses it.
std::string shipmentCode(const Options& o) {
  const std::string kode = base::upper(o.text("kode"));
  // The prefix is capped at 10 characters here, before the form's own prefix refusal runs.
  if (kode.size() > 10) throw Failure("kode barang lebih dari 10 huruf");
  return kode;
}

template <class Request>
void shipmentPeriod(const Options& o, Request& r) {
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  requireOpen(reports::openShipmentTables());
  refuse(reports::itemPrefixRefusal(r.kode));
}

Built shipmentD4(const Options& o) {
  reports::D4Request r;
  r.kode = shipmentCode(o);
  // d4 needs at least 2 lines per page; the other shipment recaps accept 1.
  r.perPage = o.number("per-page", 55, 2, 99);
  shipmentPeriod(o, r);
  auto rows = std::make_shared<std::vector<reports::D4Row>>(reports::d4Recap(r));
  return {[=](PageSink& sink) { reports::d4Report(r, *rows, sink); }, {}};
}

Built shipmentD42(const Options& o) {
  reports::D42Request r;
  r.kode = shipmentCode(o);
  r.perPage = o.number("per-page", 50, 1, 99);
  shipmentPeriod(o, r);
  auto result = std::make_shared<reports::GroupedRows42>(reports::d42Recap(r));
  return {[=](PageSink& sink) { reports::d42Report(r, *result, sink); }, {}};
}

Built shipmentD44(const Options& o) {
  reports::D44Request r;
  r.kode = shipmentCode(o);
  // gudang defaults to A and is checked by warehouseRefusal after the shared period checks.
  r.gudang = base::upper(o.text("gudang", "A"));
  r.perPage = o.number("per-page", 50, 1, 99);
  shipmentPeriod(o, r);
  refuse(reports::warehouseRefusal(r.gudang));
  auto result = std::make_shared<reports::D44Result>(reports::d44Recap(r));
  return {[=](PageSink& sink) { reports::d44Report(r, *result, sink); }, {}};
}

Built shipmentEvkr(const Options& o) {
  reports::EvkrRequest r;
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  // A single --from-code selects just that code: an empty to-code is set to the from-code, after
  // codeRange has already checked the pair.
  if (r.toCode.empty()) r.toCode = r.fromCode;
  // The year defaults to today's year and must lie in 0..9999; evkrYearRefusal then decides
  // whether the form would accept it.
  r.year = o.number("year", base::today().year, 0, 9999);
  refuse(reports::evkrYearRefusal(r.year));
  const std::string unit = base::upper(o.text("unit", "B"));
  if (unit != "B" && unit != "Q") throw Failure("--unit B atau Q: " + unit);
  // cartons is true for unit B and false for Q.
  r.cartons = unit == "B";
  r.perPage = o.number("per-page", 55, 1, 999);
  requireOpen(reports::openShipmentTables());
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  auto result = std::make_shared<reports::EvkrResult>(reports::evkrRecap(r));
  return {[=](PageSink& sink) { reports::evkrReport(r, *result, sink); }, {}};
}

const Option kShipmentCode{"kode", "KODE kode barang berawalan"};

// ---- turnover and physical stock ----

Built turnover(const Options& o) {
  reports::TurnoverRequest r;
  r.branch = o.branch();
  r.kode = shipmentCode(o);
  r.gudang = base::upper(o.text("gudang"));
  r.relasi = base::upper(o.text("relasi"));
  r.to = o.date("to");
  // Without --from the period starts on January 1 of the to-date's year, which is why to is read
  // first.
  r.from = o.values.count("from") ? o.date("from") : Date{r.to.year, 1, 1};
  checkPeriod(r.from, r.to);
  r.withSales = !o.flag("stock-only");
  // Pieces are the default; --box turns them off.
  r.pieces = !o.flag("box");
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(reports::openFloorStockTables(r.branch, false));
  r.branchCode = reports::branchDocumentCode(r.branch);
  refuse(reports::itemPrefixRefusal(r.kode));
  refuse(reports::warehouseRefusal(r.gudang));
  auto records = std::make_shared<std::vector<reports::TurnoverRecord>>(reports::turnoverRecap(r));
  // The groups are derived once from the collected records, and both outputs share the records and
  // the groups.
  auto groups = std::make_shared<std::vector<reports::ProductGroup>>(reports::turnoverGroups(*records));
  return {[=](PageSink& sink) { reports::turnoverReport(r, *records, *groups, sink); },
          [=] { return reports::turnoverWorkbook(r, *records, *groups); }};
}

// Common request of the two physical-stock reports; all option checks and the table opening happen
// here, so physical and physicalCard differ only in what they collect.
reports::PhysicalRequest physicalRequest(const Options& o) {
  reports::PhysicalRequest r;
  r.branch = o.branch();
  r.kode = shipmentCode(o);
  r.gudang = base::upper(o.text("gudang"));
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(reports::openFloorStockTables(r.branch, true));
  refuse(reports::itemPrefixRefusal(r.kode, "Stock"));
  refuse(reports::warehouseRefusal(r.gudang));
  return r;
}

Built physical(const Options& o) {
  // Only the collection and the output differ from physicalCard, and only the card has a workbook.
  const reports::PhysicalRequest r = physicalRequest(o);
  auto result = std::make_shared<reports::PhysicalResult>(reports::physicalStock(r));
  return {[=](PageSink& sink) { reports::physicalReport(r, *result, sink); }, {}};
}

Built physicalCard(const Options& o) {
  const reports::PhysicalRequest r = physicalRequest(o);
  auto cards = std::make_shared<std::vector<reports::PhysicalCard>>(reports::physicalCards(r));
  return {[=](PageSink& sink) { reports::physicalCardReport(r, *cards, sink); },
          [=] { return reports::physicalCardWorkbook(r, *cards); }};
}

const Option kPrefixGudang{"gudang", "GDG  gudang berawalan (kosong: semua)"};

// ---- purchases and claims ----

Built purchases(const Options& o) {
  reports::PurchaseRequest r;
  r.supplier = base::upper(o.text("supplier"));
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(reports::openPurchaseTables());
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  auto result = std::make_shared<reports::PurchaseResult>(reports::purchaseRecap(r));
  return {[=](PageSink& sink) { reports::purchaseReport(r, *result, sink); }, {}};
}

Built purchaseDetail(const Options& o) {
  reports::PurchaseDetailRequest r;
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  r.perPage = o.number("per-page", 50, 1, 99);
  // Prices and values are shown only with --values.
  r.valueLayout = o.flag("values");
  requireOpen(reports::openPurchaseTables());
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  auto lines = std::make_shared<std::vector<reports::PurchaseDetailLine>>(reports::purchaseDetail(r));
  return {[=](PageSink& sink) { reports::purchaseDetailReport(r, *lines, sink); }, {}};
}

Built claims(const Options& o) {
  reports::ClaimRequest r;
  r.branch = o.branch();
  r.from = o.date("from");
  r.to = o.date("to");
  checkPeriod(r.from, r.to);
  requireOpen(reports::openClaimTables(r.branch));
  auto notes = std::make_shared<std::vector<reports::ClaimNote>>(reports::claimNotes(r));
  // An empty period is refused, so no empty file is written.
  if (notes->empty()) throw Failure("tidak ada surat jalan dalam periode itu");
  return {[=](PageSink& sink) { reports::claimReport(*notes, sink); }, {}};
}

// ---- production result reports: realisation variance, the year's evaluation ----

// HP3 reads the production database with the [MySql] settings of the
// installation's connection file, as the screen does.
std::unique_ptr<sql::Connection> productionConnection(const Options& o) {
  // --ini names the connection file, defaulting to shell::kConnectionFileName.
  const fs::path ini = o.text("ini", shell::kConnectionFileName);
  const shell::ConnectionFile file = shell::readConnectionFile(ini);
  // A missing file and a malformed one give different messages; the Bad case carries the reader's
  // problem text.
  if (file.status == shell::ConnectionFile::Status::Missing) throw Failure("file koneksi tidak ada: " + ini.string());
  if (file.status == shell::ConnectionFile::Status::Bad) throw Failure(ini.string() + ": " + file.problem);
  auto& s = base::state();
  // The settings are copied into the shared run state before connectProduction is called, which
  // itself receives only the problem string.
  s._SQLSERVER = file.sql.server;
  s._SQLUSER = file.sql.user;
  s._SQLPASS = file.sql.password;
  s._SQLDB = file.sql.database;
  std::string problem;
  std::unique_ptr<sql::Connection> db = production::connectProduction(problem);
  // The password is cleared from the shared state right after the attempt, whether it succeeded or
  // not; server, user and database stay set.
  s._SQLPASS.clear();
  if (!db) throw Failure(std::string(sql::kConnectionFailed) + ": " + problem);
  return db;
}

production::VarianceRequest varianceRequest(const Options& o, const std::string& kind) {
  production::VarianceRequest r;
  r.kind = kind;
  r.code = base::upper(o.text("kode"));
  r.from = o.date("from");
  r.to = o.date("to");
  r.unrealisedOnly = o.flag("belum");
  r.inBoxes = o.flag("box");
  r.perPage = o.number("per-page", 50, 1, 999);
  r.values = o.valueLayout();
  // checkPeriod runs after all fields are filled, so a bad --per-page or --layout is reported
  // before a bad period.
  checkPeriod(r.from, r.to);
  return r;
}

Built realisationVariance(const Options& o) {
  const std::string kind = base::upper(o.text("kind", "LHP"));
  if (kind != "LHP" && kind != "LHPN") throw Failure("--kind LHP atau LHPN: " + kind);
  // The request is built, and its options checked, before the connection is made.
  const production::VarianceRequest r = varianceRequest(o, kind);
  const std::unique_ptr<sql::Connection> db = productionConnection(o);
  requireOpen(production::openVarianceTables(false));
  std::shared_ptr<std::vector<production::VarianceLine>> lines;
  try {
    lines = std::make_shared<std::vector<production::VarianceLine>>(production::noteVarianceLines(*db, r));
  } catch (const sql::Error& e) {
    throw Failure(std::string(sql::kConnectionFailed) + ": " + e.what());
  }
  // The lambdas capture only the request and the lines; the connection closes when this function
  // returns.
  return {[=](PageSink& sink) { production::varianceDetailReport(r, *lines, sink); },
          [=] { return production::varianceDetailWorkbook(r, *lines); }};
}

Built archiveVariance(const Options& o, bool recap) {
  // --non-job chooses LHPN, otherwise LHP.
  production::VarianceRequest r = varianceRequest(o, o.flag("non-job") ? "LHPN" : "LHP");
  // The recap uses the request rewritten by recapRequest, and the same rewritten request goes to
  // the page output.
  if (recap) r = production::recapRequest(r);
  requireOpen(production::openVarianceTables(true));
  auto lines = std::make_shared<std::vector<production::VarianceLine>>(production::archiveVarianceLines(r, recap));
  if (recap) return {[=](PageSink& sink) { production::varianceRecapReport(r, *lines, sink); }, {}};
  return {[=](PageSink& sink) { production::varianceDetailReport(r, *lines, sink); }, {}};
}

Built productionEvaluation(const Options& o, bool lastYear) {
  production::EvaluationRequest r;
  std::tie(r.fromCode, r.toCode) = o.codeRange();
  r.lastYear = lastYear;
  // For the year comparison the date is today's day and month moved to --year (1901..2999) through
  // sameDayIn; otherwise it is --date, defaulting to today.
  r.date = lastYear ? production::sameDayIn(o.number("year", base::today().year, 1901, 2999), base::today())
                    : o.date("date");
  const std::string unit = base::upper(o.text("unit", lastYear ? "Q" : "B"));
  // Allowed units are B or Q for the plain evaluation and Q, B or V for the year comparison, with
  // B and Q as the defaults; the single letter becomes r.output.
  if (unit.size() != 1 || std::string(lastYear ? "QBV" : "BQ").find(unit) == std::string::npos)
    throw Failure("--unit " + std::string(lastYear ? "Q, B atau V" : "B atau Q") + ": " + unit);
  r.output = unit[0];
  r.perPage = o.number("per-page", 50, 1, 999);
  requireOpen(production::openEvaluationTables());
  refuse(reports::itemRangeRefusal(r.fromCode, r.toCode));
  auto rows = std::make_shared<std::vector<production::EvaluationRow>>(production::evaluationRows(r));
  return {[=](PageSink& sink) { production::evaluationReport(r, *rows, sink); }, {}};
}

const Option kVarianceFrom{"from", "TGL  dari tanggal (hari ini)"};
const Option kVarianceTo{"to", "TGL  s/d tanggal (hari ini)"};
const Option kUnrealised{"belum", "     hanya yang belum realisasi", true};
const Option kInBoxes{"box", "     jumlah dalam box", true};
const Option kNonJob{"non-job", "     non job (LHPN; tanpa ini: job, LHP)", true};

// ---- end of the production result reports ----

struct Report {
  // name is the NAME argument of the command line, what its one-line help.
  const char* name;
  const char* what;
  std::vector<Option> options;
  // Parses the options, opens the tables and collects the data; runReport calls it inside its try,
  // after the data directories are set.
  std::function<Built(const Options&)> build;
};

// Built once on first use; the order here is the order help() prints, and because runReport keeps
// the last entry whose name matches, a duplicate name would make the later entry win.
const std::vector<Report>& catalogue() {
  static const std::vector<Report> reports = {
      {"ks", "kartu stock per barang dan gudang",
       {kBranch, kFromCode, kToCode, {"gudang", "GDG  gudang (kosong: semua gudang)"},
        {"start", "TGL  mulai tanggal (hari ini)"}, {"box", "     jumlah dalam karton", true},
        {"form", "FORM hanya baris form ini"}, kPerPage},
       [](const Options& o) { return stockCard(o, reports::CardKind::PerWarehouse); }},
      {"kg", "kartu stock global (semua gudang)",
       {kBranch, kFromCode, kToCode, {"start", "TGL  mulai tanggal (hari ini)"},
        {"box", "     jumlah dalam karton", true}, {"form", "FORM hanya baris form ini"}, kPerPage},
       [](const Options& o) { return stockCard(o, reports::CardKind::Global); }},
      {"sta", "stock akhir per barang",
       {kBranch, {"kode", "KODE kode barang berawalan"}, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"exact-gudang", "     hanya gudang itu persis (bukan kumulatif)", true}, {"sort", "N    sort kolom (1)"},
        {"kosong", "     termasuk barang tanpa stock", true}, kPerPage, kLayout},
       [](const Options& o) { return balance(o, false); }},
      {"stpg", "stock akhir per barang dan gudang",
       {kBranch, {"kode", "KODE kode barang berawalan"}, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"sort", "N    sort kolom (1)"}, {"kosong", "     termasuk stock nol", true}, kPerPage, kLayout},
       [](const Options& o) { return balance(o, true); }},
      {"stp", "stock per tanggal per barang dan gudang",
       {kBranch, kFromCode, kToCode, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"date", "TGL  per tanggal (hari ini)"}, {"transit-from", "TGL  awal barang dalam perjalanan (hari ini)"},
        kLayout},
       perDate},
      {"stpgb", "stock per tanggal gabungan (cabang P, kolom per gudang; tanpa .xlsx)",
       {{"kode", "KODE kode barang berawalan"}, {"date", "TGL  per tanggal (hari ini)"},
        {"gudang", "G1,G2 satu sampai sepuluh gudang"}, kPerPage},
       combinedPerDate},
      {"mt", "rekapitulasi mutasi stock (tanpa .xlsx)",
       {kBranch, kFromCode, kToCode, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"from", "TGL  dari tanggal (hari ini)"}, {"to", "TGL  s/d tanggal (hari ini)"}, kPerPage},
       recapitulation},
      {"jp", "jurnal transaksi",
       {kBranch, {"kind", "K    K R U M P H O V (mutasi) J + - (penjualan); M"},
        {"from", "TGL  dari tanggal (hari ini)"}, {"to", "TGL  s/d tanggal (hari ini)"},
        {"relasi", "KODE relasi berawalan"}, {"nomor", "NO   nomor bukti berawalan"},
        {"kode", "KODE kode barang berawalan (jurnal mutasi)"}, {"gudang", "GDG  gudang berawalan (jurnal mutasi)"},
        kPerPage},
       journal},
      {"evamem", "evaluasi pengiriman: tanggal tiap memo surat jalan",
       {kBranch, {"relasi", "KODE relasi berawalan"}, {"from", "TGL  tgl. SJ dari (hari ini)"},
        {"to", "TGL  s/d tanggal (hari ini)"}, kPerPage},
       evaluation},
      // the tracking lists of delivery notes
      {"sisamemo", "daftar surat jalan belum kembali/dikirim",
       {kBranch, {"relasi", "KODE relasi berawalan"}, kFrom, kTo, kPerPage}, pendingNotes},
      {"sisasj", "surat jalan + barang belum kirim (tanpa .xlsx)",
       {kBranch, {"kdcb", "KDCB kode cabang memo berawalan"}, {"relasi", "KODE relasi berawalan"}, kPerPage},
       [](const Options& o) { return unsent(o, true); }},
      {"sisabrg", "rekap barang belum kirim (tanpa .xlsx)",
       {kBranch, {"kdcb", "KDCB kode cabang memo berawalan"}, {"relasi", "KODE relasi berawalan"}, kPerPage},
       [](const Options& o) { return unsent(o, false); }},
      {"memokirim", "daftar surat jalan terkirim (tanpa .xlsx)",
       {kBranch, {"relasi", "KODE relasi berawalan"}, {"from", "TGL  tanggal kirim dari (seminggu lalu)"}, kTo,
        kPerPage},
       deliveredNotes},
      {"brgkirim", "daftar barang terkirim per memo kembali (tanpa .xlsx)",
       {kBranch, {"kdcb", "KDCB kode cabang memo berawalan"}, {"from", "TGL  tanggal memo dari (seminggu lalu)"}, kTo,
        kPerPage},
       returnedGoods},
      {"lttsj", "realisasi tanda terima surat jalan satu driver (tanpa .xlsx)",
       {kBranch, {"driver", "NIK  driver"}, {"from", "TGL  dari tanggal (seminggu lalu)"}, kTo, kPerPage}, receipts},
      // the production side
      {"hp1", "hasil produksi per barang dan tanggal (tanpa .xlsx)",
       {kBranch, {"kode", "KODE kode barang berawalan"}, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"exact-gudang", "     hanya gudang itu persis", true}, {"from", "TGL  dari tanggal (hari ini)"},
        {"to", "TGL  s/d tanggal (hari ini)"}, {"detail", "     perincian per baris (bukan rekap)", true}, kPerPage,
        kLayout},
       productionReceipts},
      // production reports per job, warehouse and date
      {"hp2", "hasil produksi per job (tanpa .xlsx)",
       {kBranch, {"job", "NO   nomor job berawalan"}, {"from", "TGL  dari tanggal (hari ini)"},
        {"to", "TGL  s/d tanggal (hari ini)"}, {"detail", "     perincian per baris (bukan rekap)", true}, kPerPage},
       jobReceipts},
      {"lrhp", "rekap hasil produksi per gudang, cabang P, karton (tanpa .xlsx)",
       {{"gudang", "G1,G2 sampai delapan gudang"}, {"from", "TGL  dari tanggal (hari ini)"},
        {"to", "TGL  s/d tanggal (hari ini)"}},
       [](const Options& o) { return warehouseRecap(o, production::RecapKind::Receipts); }},
      {"rnpbr", "rekap NPBR (barang jadi rusak) per gudang, cabang P, pcs",
       {{"gudang", "G1,G2 sampai dua puluh gudang"}, {"from", "TGL  dari tanggal (hari ini)"},
        {"to", "TGL  s/d tanggal (hari ini)"}},
       [](const Options& o) { return warehouseRecap(o, production::RecapKind::DamagedGoods); }},
      {"rekaphp", "hasil produksi per tanggal, cabang P (tanpa .xlsx)",
       {{"kode", "KODE kode barang berawalan"}, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"from", "TGL  dari tanggal (hari ini)"}, {"to", "TGL  s/d tanggal (hari ini)"}, kPerPage},
       [](const Options& o) { return dailyList(o, production::DailyList::Receipts); }},
      {"sjkirim", "surat jalan per tanggal, cabang P (tanpa .xlsx)",
       {{"kode", "KODE kode barang berawalan"}, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"from", "TGL  dari tanggal (hari ini)"}, {"to", "TGL  s/d tanggal (hari ini)"}, kPerPage},
       [](const Options& o) { return dailyList(o, production::DailyList::Deliveries); }},
      {"elhp", "evaluasi tanggal input LHP, cabang P (tanpa .xlsx)",
       {{"from", "TGL  dari tanggal (hari ini)"}, {"to", "TGL  s/d tanggal (hari ini)"}, kPerPage},
       lateEntries},
      // production result reports: realisation variance and the year's evaluation
      {"hp3", "varian realisasi hasil produksi dari database produksi ([MySql] di Penjualan.ini)",
       {{"kind", "LHP|LHPN  job atau non job (LHP)"}, {"kode", "KODE kode barang berawalan"}, kVarianceFrom,
        kVarianceTo, kUnrealised, kInBoxes, kPerPage, kLayout,
        {"ini", "FILE file koneksi dengan [MySql] (Penjualan.ini di direktori ini)"}},
       realisationVariance},
      {"hp4", "rekap realisasi hasil produksi dari arsip produksi (tanpa .xlsx)",
       {kNonJob, {"kode", "KODE kode barang berawalan (AA62)"}, kVarianceFrom, kVarianceTo, kPerPage},
       [](const Options& o) { return archiveVariance(o, true); }},
      {"hp5", "realisasi hasil produksi per nomor dari arsip produksi (tanpa .xlsx)",
       {kNonJob, kVarianceFrom, kVarianceTo, kUnrealised, kInBoxes, kPerPage, kLayout},
       [](const Options& o) { return archiveVariance(o, false); }},
      {"evlhp", "evaluasi hasil produksi per bulan (tanpa .xlsx)",
       {kFromCode, kToCode, {"date", "TGL  s/d tanggal, dari 1 Januari (hari ini)"},
        {"unit", "B|Q  karton atau pcs (B)"}, kPerPage},
       [](const Options& o) { return productionEvaluation(o, false); }},
      {"evlhp2", "evaluasi hasil produksi per bulan dibanding tahun lalu (tanpa .xlsx)",
       {kFromCode, kToCode, {"year", "TTTT tahun, s/d hari dan bulan hari ini (tahun ini)"},
        {"unit", "Q|B|V  pcs, karton atau nilai (Q)"}, kPerPage},
       [](const Options& o) { return productionEvaluation(o, true); }},
      // ---- branch shipments and their arrival ----
      {"mtnew", "rekap mutasi barang: kiriman cabang P dalam perjalanan / sudah sampai (hanya .xlsx)",
       {kFromCode, kToCode, {"gudang", "GDG  gudang berawalan (kosong: semua)"},
        {"from", "TGL  dari tanggal (awal bulan ini)"}, {"to", "TGL  s/d tanggal (hari ini)"}},
       arrival},
      {"jkrcb", "jurnal kirim cabang: kirim lawan realisasi per dokumen",
       {{"kode", "KODE kode barang berawalan"}, kFrom, kTo, {"relasi", "KODE relasi berawalan (kosong: semua)"},
        kPerPage},
       [](const Options& o) { return shipments(o, true); }},
      {"rkrcb", "rekap kirim cabang: kirim lawan realisasi per barang",
       {{"kode", "KODE kode barang berawalan"}, kFrom, kTo, {"relasi", "KODE relasi berawalan (kosong: semua)"},
        kPerPage},
       [](const Options& o) { return shipments(o, false); }},
      {"rtcb", "retur dari cabang: retur lawan realisasi pusat",
       {{"nomor", "NO   nomor retur berawalan"}, kFrom, kTo,
        {"semua", "     juga yang sudah direalisasi", true}, {"nilai", "     dengan nilai", true}, kPerPage},
       branchReturns},
      {"krmcb", "rekap pengiriman ke cabang per tujuan (hanya .xlsx)", {kFrom, kTo},
       [](const Options& o) { return branchRecap(o, reports::RecapKind::Shipments); }},
      {"rrcb", "rekap retur dari cabang per asal (hanya .xlsx)", {kFrom, kTo},
       [](const Options& o) { return branchRecap(o, reports::RecapKind::Returns); }},
      // shipment recapitulations of the central warehouse
      {"d4", "rekapitulasi pengiriman per barang (tanpa .xlsx)", {kShipmentCode, kFrom, kTo, kPerPage}, shipmentD4},
      {"d42", "rekap pengiriman lokal (tanpa .xlsx)", {kShipmentCode, kFrom, kTo, kPerPage}, shipmentD42},
      {"d44", "rekap pengiriman dari gudang pusat, menu D43 (tanpa .xlsx)",
       {kShipmentCode, kFrom, kTo, {"gudang", "GDG  gudang berawalan (A)"}, kPerPage}, shipmentD44},
      {"evkr", "evaluasi pengiriman ke cabang (tanpa .xlsx)",
       {kFromCode, kToCode, {"year", "TTTT tahun (tahun ini)"}, {"unit", "B|Q  karton atau pcs (B)"}, kPerPage},
       shipmentEvkr},
      // turnover and physical stock
      {"rms", "rekap mutasi, lama simpan dan turn over",
       {kBranch, kShipmentCode, kPrefixGudang, {"relasi", "KODE relasi berawalan (penjualan)"},
        {"from", "TGL  dari tanggal (1 Januari tahun s/d tanggal)"}, kTo,
        {"stock-only", "     hanya barang yang masih ada stocknya", true}, {"box", "     dalam karton", true},
        kPerPage},
       turnover},
      {"sfsk", "stock fisik per gudang (tanpa .xlsx)",
       {kBranch, kShipmentCode, kPrefixGudang, kFrom, kTo, kPerPage}, physical},
      {"ksfsk", "kartu stock fisik per gudang",
       {kBranch, kShipmentCode, kPrefixGudang, kFrom, kTo, kPerPage}, physicalCard},
      // purchases and claims
      {"lpbl", "rekap pembelian (tanpa .xlsx)",
       {{"supplier", "KODE kode suplier berawalan"}, kFromCode, kToCode, kFrom, kTo, kPerPage}, purchases},
      {"dpbl", "detail pembelian (tanpa .xlsx)",
       {kFromCode, kToCode, kFrom, kTo, kPerPage, {"values", "     dengan harga dan nilai", true}}, purchaseDetail},
      {"klaim3", "surat jalan klaim, satu halaman per surat jalan (tanpa .xlsx)", {kBranch, kFrom, kTo}, claims},
  };
  return reports;
}

void help() {
  // Prints the general usage, then each report with its options, to standard output.
  std::string s =
      "usage: bjadi-admin report NAME DIR [options] [--progress] --out FILE\n"
      "  FILE ending in .txt: the viewer's text copy; .pdf: the PDF file; .xlsx: the workbook.\n"
      "  --progress shows how far the report has come on standard error.\n"
      "  A warehouse, item code or code range the installation does not have is refused (exit 2).\n"
      "  Dates as YYYY-MM-DD or dd-mm-yyyy; BJADI_TODAY fixes today.\n";
  for (const auto& r : catalogue()) {
    s += std::string("\n  ") + r.name + "  " + r.what + "\n";
    for (const auto& o : r.options) s += std::string("      --") + o.name + " " + o.help + "\n";
  }
  std::fputs(s.c_str(), stdout);
}

// The period directory of LOGSETUP's DEFAULT row; the data root itself when there is none.
fs::path periodDirectory(const fs::path& root) {
  // A separate session with its own start directory reads LOGSETUP, so no table stays open in the
  // shared session.
  dbf::Session s;
  s.setStartDirectory(root);
  fs::path period = root;
  // A dbf::Error while reading is swallowed: the result is then the root or the period already
  // set.
  try {
    // A LOGSETUP that cannot be opened leaves only the root.
    if (s.use("LOGSETUP", false, "log") != dbf::Session::OpenStatus::Opened) return root;
    dbf::Area& log = s.select("log");
    // The first row with DEFAULT true decides, even when its LOGEDPATH is blank, in which case the
    // root is kept.
    for (log.goTop(); !log.eof(); log.skip())
      if (log.logical("DEFAULT")) {
        const std::string p = base::trim(log.str("LOGEDPATH"));
        // The stored path goes through dbf::hostPath and is joined below root.
        if (!p.empty()) period = root / dbf::hostPath(p);
        break;
      }
  } catch (const dbf::Error&) {
  }
  s.closeAll();
  return period;
}

// A private report directory for the series, removed at the end.
class ScratchReportDir {
 public:
  ScratchReportDir() {
    // mkdtemp replaces the XXXXXX in place and creates the directory with owner-only access;
    // tmpl.data() is writable since C++17.
    std::string tmpl = (fs::temp_directory_path() / "bjadi-report-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) throw Failure("direktori sementara tidak bisa dibuat");
    // BJADI_REPORT_DIR is set for the rest of the process, replacing any earlier value; the
    // destructor removes the directory but leaves the variable.
    dir_ = tmpl;
    ::setenv("BJADI_REPORT_DIR", dir_.c_str(), 1);
  }
  ~ScratchReportDir() {
    std::error_code ec;
    // Removal errors are ignored, so the destructor never throws.
    fs::remove_all(dir_, ec);
  }

 private:
  fs::path dir_;
};

// Writes through `write` into a file beside `out`, then renames it into place.
void writeBeside(const fs::path& out, const std::function<bool(const fs::path&, std::string&)>& write) {
  // The temporary file sits in the same directory as out so the final rename stays on one
  // filesystem; a bare file name uses the current directory.
  const fs::path dir = out.has_parent_path() ? out.parent_path() : fs::path(".");
  // The name is hidden and derived from out, for example .stock.pdf followed by the six characters
  // mkstemp picks.
  std::string tmpl = (dir / ("." + out.filename().string() + ".XXXXXX")).string();
  // mkstemp creates the file empty with owner-only access; the descriptor is closed at once
  // because write opens the path itself.
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw Failure("file " + out.string() + " tidak bisa dibuat: " + std::strerror(errno));
  ::close(fd);
  const fs::path tmp = tmpl;
  std::string reason;
  std::error_code ec;
  // On failure the temporary file is removed and the writer's reason, if any, is appended to the
  // message.
  if (!write(tmp, reason)) {
    fs::remove(tmp, ec);
    throw Failure("file " + out.string() + " tidak bisa ditulis" + (reason.empty() ? "" : ": " + reason));
  }
  // Permissions are widened to owner read-write and read for others before the rename, as mkstemp
  // left them owner-only; an error here is ignored.
  fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  ec);
  // rename replaces an existing out in one step, so readers see either the old file or the
  // complete new one.
  fs::rename(tmp, out, ec);
  if (ec) {
    fs::remove(tmp, ec);
    throw Failure("file " + out.string() + " tidak bisa ditulis");
  }
}

void writeOutput(const Built& built, const std::string& name, const fs::path& out) {
  // The extension is compared in upper case, so .Pdf and .PDF both work; runReport has already
  // limited it to .txt, .pdf or .xlsx.
  std::string ext = base::upper(out.extension().string());
  if (ext == ".XLSX") {
    if (!built.workbook) throw Failure("laporan " + name + " tidak punya workbook: pakai .txt atau .pdf");
    // The workbook is built before the temporary file exists, so a failing build leaves nothing on
    // disk.
    const sheet::Workbook book = built.workbook();
    writeBeside(out, [&](const fs::path& tmp, std::string& reason) { return book.save(tmp, reason); });
    return;
  }
  if (!built.pages) throw Failure("laporan " + name + " hanya punya workbook: pakai .xlsx");
  // Created before the sink, so BJADI_REPORT_DIR names it when the sink is constructed; declared
  // first, it is removed after the sink is destroyed, also when a Failure is thrown.
  ScratchReportDir scratch;
  reports::SeriesSink sink;
  // An empty base means the sink could not start a series.
  if (sink.base().empty()) throw Failure("seri laporan tidak bisa dibuat");
  built.pages(sink);
  // The last page is closed before the page count is read.
  sink.endPage();
  const std::string base = sink.base();
  const int pages = sink.pages();
  if (ext == ".TXT") {
    writeBeside(out, [&](const fs::path& tmp, std::string&) {
      std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
      // Each page of the series is read back and appended as text-copy bytes, page 1 first; the
      // stream state after close decides success.
      for (int p = 1; p <= pages; ++p) f << output::textCopyBytes({output::readPage(base, p)});
      f.close();
      return static_cast<bool>(f);
    });
  } else {
    writeBeside(out, [&](const fs::path& tmp, std::string&) {
      // writeSeriesPdf gets the series base, the page count and 10; only the Written result counts
      // as success.
      return output::writeSeriesPdf(base, pages, 10, tmp.string()) == output::PdfResult::Written;
    });
  }
  // The series files are deleted here only on success; after a throw they go with the scratch
  // directory.
  output::deleteSeries(base);
}

// --progress: the walk's progress texts on standard error, one a second at most.
class ProgressOnStderr : public output::ProgressSink {
 public:
  // Only the first text is shown; the two numbers and the second text are ignored.
  void show(int, int, std::string_view text, std::string_view) override {
    const auto now = std::chrono::steady_clock::now();
    // Messages arriving within a second of the last one printed are dropped, not queued; shown_
    // starts at the clock's epoch.
    if (now - shown_ < std::chrono::seconds(1)) return;
    shown_ = now;
    std::fprintf(stderr, "%s\n", base::trim(text).c_str());
  }

 private:
  std::chrono::steady_clock::time_point shown_{};
};

// Every error of this command, usage or Failure, exits 2 with the message on standard error.
int fail(const std::string& message) {
  std::fprintf(stderr, "bjadi-admin report: %s\n", message.c_str());
  return 2;
}

}  // namespace

int runReport(const std::vector<std::string>& args) {
  // No arguments prints help and exits 2; an explicit --help or -h exits 0.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    help();
    return args.empty() ? 2 : 0;
  }
  const Report* report = nullptr;
  // Report names match exactly, case included.
  for (const auto& r : catalogue())
    if (args[0] == r.name) report = &r;
  if (!report) return fail("laporan tidak dikenal: " + args[0] + " (bjadi-admin report --help)");
  // DIR must come right after NAME; an option in its place is refused.
  if (args.size() < 2 || args[1].rfind("--", 0) == 0) return fail("DIR data belum disebut");
  const fs::path dir = args[1];
  Options options;
  fs::path out;
  bool progress = false;
  for (size_t i = 2; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Every later argument must be an option; values are taken from the argument after it.
    if (a.rfind("--", 0) != 0) return fail("argumen tidak dikenal: " + a);
    const std::string name = a.substr(2);
    // progress and out are recognised for every report and are not listed among its options.
    if (name == "progress") {
      progress = true;
      continue;
    }
    if (name == "out") {
      if (++i == args.size()) return fail("--out tanpa nama file");
      out = args[i];
      continue;
    }
    const Option* known = nullptr;
    for (const auto& o : report->options)
      if (name == o.name) known = &o;
    // Options not in this report's list are refused, even when another report knows them.
    if (!known) return fail("pilihan tidak dikenal untuk " + std::string(report->name) + ": " + a);
    if (known->flag) {
      // A flag is stored with an empty value; Options::flag only tests its presence.
      options.values[name] = "";
    } else {
      // A value option at the end of the line has no value and is refused; the value taken may
      // itself start with --.
      if (++i == args.size()) return fail(a + " tanpa nilai");
      options.values[name] = args[i];
    }
  }
  if (out.empty()) return fail("--out FILE belum disebut");
  const std::string ext = base::upper(out.extension().string());
  // The extension is checked here, before any table is touched.
  if (ext != ".TXT" && ext != ".PDF" && ext != ".XLSX") return fail("--out harus berakhiran .txt, .pdf atau .xlsx");
  std::error_code ec;
  // A missing DIR, or an error while checking it, is refused.
  if (!fs::is_directory(dir, ec)) return fail("direktori data tidak ada: " + dir.string());
  ProgressOnStderr toStderr;
  // The progress sink is global to output and toStderr is local, so it is set back to null before
  // returning, on success and on Failure.
  output::setProgressSink(progress ? &toStderr : nullptr);
  try {
    // Headless console mode is switched on before any table is opened or any page produced.
    console::useHeadless();
    auto& db = store::db();
    db.setStartDirectory(dir);
    // Tables are looked up in DIR first, then in the period directory named by LOGSETUP.
    db.setSearchPath({dir, periodDirectory(dir)});
    // The build collects the data and writeOutput writes the file; both run inside the try, so
    // their Failure becomes exit 2.
    const Built built = report->build(options);
    writeOutput(built, report->name, out);
    db.closeAll();
  } catch (const Failure& e) {
    // The shared session is closed before the message is printed; exceptions of other types are
    // not caught here and reach main.
    store::db().closeAll();
    output::setProgressSink(nullptr);
    return fail(e.what());
  }
  output::setProgressSink(nullptr);
  return 0;
}

}  // namespace bjadi::tools
