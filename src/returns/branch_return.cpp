/*
 * findBranchReturn and findImaginaryReturn read a return's header and ledger rows from a source
 * set into a SourceReturn. The realise functions lock the source header and build a
 * MovementDocument of incoming rows into the chosen warehouse. Through hooks they add save steps
 * so saveMovement writes the rows, the source's realised mark and, for branch returns, the EXPED7
 * register counts in one save. previewReturn prints the lines before that. Every document lookup
 * goes through the FORM+INVOICE order with keys padded to the area's field widths.
 */
#include "returns/branch_return.h"

#include <map>

#include "base/dates.h"
#include "returns/list_output.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_save.h"
#include "store/stock/save_plan.h"
#include "entry/item_facts.h"
#include "base/value.h"

namespace bjadi::returns {

using store::detail::lockFresh;
using store::detail::padToField;
using store::detail::seekLive;
using store::detail::UseOrder;

const std::vector<BranchSource>& branchSources() {
  // Branch sets are searched in this order, and findBranchReturn takes the first that holds the
  // number. Some notes carry trailing blanks, which go into KTR1 as they stand.
  static const std::vector<BranchSource> sources = {
      {'J', "Dari Jakarta/Pluit"}, {'S', "Dari Surabaya"},     {'B', "Dari Bandung"},      {'D', "Dari Padang"},
      {'L', "Dari Plbg/Lampung"},  {'U', "Dari Pekanbaru"},    {'I', "Dari Banjarmasin"},  {'H', "Dari Makassar"},
      {'M', "Dari Medan   "},      {'K', "Dari Samarinda"},    {'A', "Dari RP Bali"},      {'O', "Dari RP Pontianak"},
      {'C', "Dari RP Solo     "},  {'N', "Dari RP Manado   "}, {'E', "Dari RP Retail   "}};
  return sources;
}

// These aliases must match the ones openBranchReturnTables opens; a set opened under another alias
// is skipped by findBranchReturn.
std::string branchHeaderAlias(char letter) { return std::string("Inv") + letter; }
std::string branchLedgerAlias(char letter) { return std::string("Krt") + letter; }

namespace {

// The padded relation written into RELASI of both the rows and the header of a branch return.
const char* const kBranchRelation = "CABANG   ";

std::string documentKey(dbf::Area& area, std::string_view form, const std::string& number) {
  // Each part is padded to its own field's width, so the key matches what the FORM+INVOICE index
  // holds.
  return padToField(area, "FORM", form) + padToField(area, "INVOICE", number);
}

bool seekDocument(dbf::Area& area, std::string_view form, const std::string& number) {
  UseOrder order(area, "FORM+INVOICE");
  return seekLive(area, documentKey(area, form, number));
}

// The rows of form + number of a ledger area in index order.
std::vector<ReturnLine> rowsOf(dbf::Area& ledger, std::string_view form, const std::string& number) {
  std::vector<ReturnLine> out;
  UseOrder order(ledger, "FORM+INVOICE");
  eachWithKey(ledger, documentKey(ledger, form, number), [&](dbf::Area& row) {
    ReturnLine l;
    l.kode = ui::trim(row.str("KODE"));
    l.gudang = ui::trim(row.str("GUDANG"));
    l.ktr = ui::rtrim(row.str("KTR"));
    l.box = row.num("I_BOX");
    l.pak = row.num("I_PAK");
    // The source's outgoing pieces (KELUAR) become the line's quantity, which the realisation
    // books as incoming.
    l.qty = row.num("KELUAR");
    l.harga = row.num("HARGA");
    out.push_back(std::move(l));
  });
  // Names are looked up once the walk is over, from the item facts of each code.
  for (ReturnLine& l : out) l.nama = ui::entry::itemFacts(l.kode).name;
  return out;
}

struct StoredEffect {
  std::string ktr, kode;
  double masuk = 0;
};

// The live rows the working set already holds for the document.
std::vector<StoredEffect> storedEffects(std::string_view form, const std::string& number) {
  std::vector<StoredEffect> out;
  dbf::Area& kartu = store::db().select("Kartu");
  UseOrder order(kartu, "FORM+INVOICE");
  eachWithKey(kartu, documentKey(kartu, form, number), [&](dbf::Area& row) {
    // Cancelled rows are left out, so a replay takes back only what the live rows counted.
    if (!row.logical("BATAL")) out.push_back({row.str("KTR"), row.str("KODE"), row.num("MASUK")});
  });
  return out;
}

store::MovementDocument incomingDocument(std::string_view form, const SourceReturn& src, const std::string& warehouse,
                                         const store::FieldList& rowFields) {
  store::MovementDocument doc;
  doc.form = std::string(form);
  doc.invoice = src.number;
  // No trailing entry row is dropped: every line built below is a real row.
  doc.lastLineIsEntryRow = false;
  doc.rowFields = rowFields;
  const Date today = common::today();
  for (const ReturnLine& l : src.lines) {
    store::MovementLine ml;
    ml.kode = l.kode;
    ml.gudang = warehouse;
    // The line's quantity is booked as pieces in (MASUK) at the destination warehouse.
    ml.masuk = l.qty;
    ml.fields = {{"I_BOX", l.box}, {"I_PAK", l.pak}, {"HARGA", l.harga}};
    // AUDIT is set only on rows the save creates, not on rows it rewrites.
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  return doc;
}

// What a realisation does to the goods-not-loaded register, by EXPED7 key
// (delivery note + item): the stored rows' counts taken back, the lines'
// counted. Keys that do not move are left out.
std::map<std::string, double> registerChanges(dbf::Area& exped, const std::vector<StoredEffect>& stored,
                                              const std::vector<ReturnLine>& lines) {
  std::map<std::string, double> change;
  auto count = [&](const std::string& invoice, const std::string& kode, double pieces) {
    change[padToField(exped, "INVOICE", invoice) + padToField(exped, "KODE", kode)] += pieces;
  };
  for (const StoredEffect& e : stored) count(e.ktr, e.kode, -e.masuk);
  for (const ReturnLine& l : lines) count(l.ktr, l.kode, l.qty);
  std::erase_if(change, [](const auto& c) { return c.second == 0; });
  return change;
}

// The step that marks the header at `recno` of the table of `role` realised.
store::SaveStep markStep(char role, uint32_t recno) {
  // Writes kRealisedMark into NOMOR, which findImaginaryReturn compares against to tell a realised
  // return.
  return store::writeStep(role, recno, {{"NOMOR", std::string(kRealisedMark)}});
}

// Unlocks the area when the realisation ends, also by a failure.
struct UnlockAtEnd {
  dbf::Area& area;
  // The destructor runs on every exit, an exception included, so the lock taken before it never
  // outlives the realisation.
  ~UnlockAtEnd() { area.unlock(); }
};

}  // namespace

std::optional<SourceReturn> findBranchReturn(const std::string& number) {
  dbf::Session& db = store::db();
  for (const BranchSource& b : branchSources()) {
    dbf::Area* heads = db.find(branchHeaderAlias(b.letter));
    // A branch whose alias is not open, or that lacks the number, is skipped, and the next branch
    // is tried.
    if (!heads || !seekDocument(*heads, kBranchReturnForm, number)) continue;
    SourceReturn src;
    src.letter = b.letter;
    src.number = number;
    src.note1 = b.note;
    src.note2 = heads->str("KTR2");
    src.codeId = heads->str("CODE_ID");
    src.relasi = kBranchRelation;
    src.lines = rowsOf(db.select(branchLedgerAlias(b.letter)), kBranchReturnForm, number);
    // Branch returns are priced from the item's harga4, replacing the HARGA read from the branch
    // ledger.
    for (ReturnLine& l : src.lines) l.harga = ui::entry::itemFacts(l.kode).harga4;
    return src;
  }
  return std::nullopt;
}

bool branchReturnRealised(const std::string& number) {
  // A branch return counts as realised once a document of the same form and number exists in the
  // working set's Invoice.
  return seekDocument(store::db().select("Invoice"), kBranchReturnForm, number);
}

void realiseBranchReturn(const SourceReturn& src, const std::string& warehouse, const std::string& operatorNik) {
  dbf::Session& db = store::db();
  store::detail::KeepCurrentArea keep(db);
  dbf::Area& branchHeader = db.select(branchHeaderAlias(src.letter));
  // Nothing is saved when the branch header can no longer be found.
  if (!seekDocument(branchHeader, kBranchReturnForm, src.number)) return;
  lockFresh(branchHeader);  // held until the realisation is complete
  UnlockAtEnd unlock{branchHeader};
  // The record number is taken while the header is locked, so the mark step writes exactly this
  // header.
  const uint32_t branchRecord = branchHeader.recno();

  const Date today = common::today();
  const std::string now = common::timeOfDay();
  store::MovementDocument doc =
      incomingDocument(kBranchReturnForm, src, warehouse,
                       {{"OP", std::string("KC")}, {"RELASI", std::string(kBranchRelation)}, {"TANGGAL", today},
                        {"CODE_ID", src.codeId}, {"OPERATOR", operatorNik}});
  // incomingDocument makes one line per source line in order, so index i pairs each document line
  // with its source line.
  for (size_t i = 0; i < doc.lines.size(); ++i) {
    doc.lines[i].fields.push_back({"I_PCS", src.lines[i].qty});
    // Every row names the delivery note its register count belongs to, so a
    // later replay takes back exactly what this one counts.
    doc.lines[i].fields.push_back({"KTR", src.lines[i].ktr});
  }
  doc.header = {{"NOMOR", std::string("Retur Cabang")}, {"RELASI", std::string(kBranchRelation)},
                {"TANGGAL", today},
                {"KTR1", src.note1},
                {"KTR2", src.note2},
                {"GUDANG", warehouse},
                {"OP", std::string("CR")},
                {"AUDIT", today},
                {"CODE_ID", src.codeId},
                {"OPERATOR", operatorNik},
                {"NOMOR_ID", common::DTOC(today) + "-" + now}};
  // These fields are written only when the save creates the header, which keeps the first
  // realisation's time in PAJAK on a replay.
  doc.newHeaderFields = {{"PAJAK", now}, {"CETAK", true}};

  // The register counts and the branch's mark are written by the same save
  // as the rows, planned from the rows as they stand under the save lock.
  dbf::Area& exped = db.select("EXPED7");
  store::MovementSaveHooks hooks;
  // The role letters 'E' and 'C' used in the planned steps must match the areas given here.
  hooks.others = {{'E', &exped}, {'C', &branchHeader}};
  hooks.alsoPlan = [&](store::SavePlan& plan) {
    store::addTable(plan, 'E', exped);
    for (const auto& [key, delta] : registerChanges(exped, storedEffects(kBranchReturnForm, src.number), src.lines))
      plan.steps.push_back(store::addToFieldStep('E', "INVOICE+KODE", key, "REALISASI", delta));
    store::addTable(plan, 'C', branchHeader);
    plan.steps.push_back(markStep('C', branchRecord));
  };
  store::saveMovement(doc, hooks);
}

ImaginaryCheck findImaginaryReturn(const std::string& number, SourceReturn& out, bool& realised) {
  dbf::Session& db = store::db();
  dbf::Area& heads = db.select("InvAsal");
  if (!seekDocument(heads, kBranchReturnForm, number)) return ImaginaryCheck::Unknown;
  // Only a header whose KTR1 begins with IMAJINER is an imaginary return.
  if (heads.str("KTR1").rfind("IMAJINER", 0) != 0) return ImaginaryCheck::NotImaginary;
  // `realised` is set before `out` is filled, so the caller learns it even when the return has no
  // rows.
  realised = ui::trim(heads.str("NOMOR")) == kRealisedMark;
  out = SourceReturn{};
  out.number = number;
  out.sales = heads.str("SALES");
  out.relasi = heads.str("RELASI");
  out.note1 = ui::rtrim(heads.str("KTR1"));
  out.note2 = ui::rtrim(heads.str("KTR2"));
  out.pesan = heads.date("PESAN");
  out.codeId = heads.str("CODE_ID");
  out.lines = rowsOf(db.select("KrtAsal"), kBranchReturnForm, number);
  // A header without ledger rows reports Empty rather than Found.
  return out.lines.empty() ? ImaginaryCheck::Empty : ImaginaryCheck::Found;
}

void realiseImaginaryReturn(const SourceReturn& src, const std::string& warehouse, const std::string& operatorNik) {
  dbf::Session& db = store::db();
  store::detail::KeepCurrentArea keep(db);
  dbf::Area& source = db.select("InvAsal");
  if (!seekDocument(source, kBranchReturnForm, src.number)) return;
  lockFresh(source);  // held until the realisation is complete
  UnlockAtEnd unlock{source};
  const uint32_t sourceRecord = source.recno();

  const Date today = common::today();
  store::MovementDocument doc = incomingDocument(
      kImaginaryReturnForm, src, warehouse,
      {{"RELASI", src.relasi}, {"TANGGAL", today}, {"OP", std::string("KC")},
       {"KTR", std::string("Dari Imajiner")}, {"SALES", src.sales}, {"CODE_ID", src.codeId},
       {"OPERATOR", operatorNik}});
  doc.header = {{"NOMOR", std::string("Retur Imajiner")}, {"RELASI", src.relasi}, {"TANGGAL", today},
                {"KIRIM", src.pesan},       {"KTR1", src.note1},    {"KTR2", src.note2},
                {"GUDANG", warehouse},      {"OP", std::string("KC")}, {"AUDIT", today},
                {"CODE_ID", src.codeId},    {"OPERATOR", operatorNik}, {"CETAK", true}};

  // The working set's own "KRCB-" header is marked by the same save: the
  // source record itself when the working set is the P set (it is locked
  // here already, so it is written through the source's area).
  store::MovementSaveHooks hooks;
  hooks.others = {{'C', &source}};
  hooks.alsoPlan = [&](store::SavePlan& plan) {
    dbf::Area& heads = db.select("Invoice");
    if (heads.path() == source.path()) {
      store::addTable(plan, 'C', source);
      plan.steps.push_back(markStep('C', sourceRecord));
    } else if (seekDocument(heads, kBranchReturnForm, src.number)) {
      // In another set the working set's own header of the same number is marked under role 'I'
      // when it exists; when it does not, no mark is written.
      plan.steps.push_back(markStep('I', heads.recno()));
    }
  };
  store::saveMovement(doc, hooks);
}

void previewReturn(reports::PageSink& sink, const SourceReturn& src, const std::string& warehouse, bool imaginary) {
  sink.beginPage(1);
  // Each line is written with the attribute "N".
  auto put = [&](const std::string& line) { sink.write({line, "N"}); };
  put(imaginary ? "Realisasi Retur dari gudang imajiner" : "Realisasi Retur dari Cabang");
  put("Nomor     : " + src.number);
  put("Tanggal   : " + common::DTOC(common::today()));
  put("ke Gudang : " + warehouse);
  put(std::string(imaginary ? 70 : 78, '='));
  put(imaginary ? "Kode       Nama                     Box       Qty Dari" : "Kode       Nama                     Box       Qty");
  put(std::string(imaginary ? 70 : 78, '-'));
  for (const ReturnLine& l : src.lines)
    put(fit(l.kode, 10) + " " + fit(l.nama, 20) + ui::TRANSFORM(l.box, " 999,999") + ui::TRANSFORM(l.qty, " 9,999,999") +
        (imaginary ? " " + l.gudang : std::string()));
  sink.endPage();
}

}  // namespace bjadi::returns
