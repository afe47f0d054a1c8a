/*
 * Reads approval records and return drafts into plain structs and books one approved draft as a
 * single movement save. bookSalesReturn builds the document with returnDocument; through the
 * save's alsoPlan hook it rechecks the draft under the save lock and adds the GIRO credit steps
 * and the draft's mark step to the same plan. removeApproval is a separate call that deletes
 * approval lines first and the approval header second. The readers select the areas listed in the
 * header and use the active orders they set.
 */
#include "returns/sales_return.h"

#include "base/dates.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/record_fields.h"
#include "store/stock/work_area.h"
#include "store/stock/movement_save.h"
#include "store/stock/save_plan.h"
#include "entry/item_facts.h"
#include "base/value.h"

namespace bjadi::returns {

using store::lockFresh;
using store::padToField;
using store::seekLive;
using store::UseOrder;

namespace {

Approval approvalOf(dbf::Area& app) {
  Approval a;
  a.number = base::trim(app.str("NOMOR"));
  a.tanggal = app.date("TANGGAL");
  // The marker is padded to the field's width and compared with the whole field, so trailing text
  // or a different case does not count as approval.
  a.approved = app.str("SETUJU") == padToField(app, "SETUJU", kApprovalMarker);
  // The first reason is upper-cased, so the "DPP" prefix test in bookSalesReturn matches it in any
  // case.
  a.alasan1 = base::upper(base::trim(app.str("ALASAN1")));
  // Only trailing blanks are dropped from the second reason, so its leading spaces are kept.
  a.alasan2 = base::rtrim(app.str("ALASAN2"));
  return a;
}

bool hasRecord(dbf::Area& area, std::string_view order, const std::string& key) {
  // The order is set for this one seek; the record pointer stays where seekLive leaves it.
  UseOrder use(area, order);
  return seekLive(area, key);
}

// The customer's credit of form "RETR+" or "RETRC", appended by the save.
store::SaveStep giroStep(const Booking& b, std::string_view form, const Date& day, const std::string& kdcb,
                         const std::string& ket, double debet, double kredit) {
  // 'G' names the GIRO area registered in the save hooks. TANGGAL and TG_TERIMA take the booking
  // day, AUDIT takes today, and the record is written already realised.
  return store::appendStep('G', 2,
                           {{"FORM", std::string(form)},  {"NOMOR", b.draft.number},   {"KDCB", kdcb},
                            {"RELASI", b.draft.relasi},   {"TANGGAL", day},            {"TG_TERIMA", day},
                            {"KET", ket},                 {"DEBET", debet},            {"KREDIT", kredit},
                            {"AUDIT", base::today()},   {"CODE_ID", b.draft.codeId}, {"REALISASI", true},
                            {"OPERATOR", b.operatorNik}});
}

store::MovementDocument returnDocument(const Booking& b, const Date& day) {
  const ReturnDraft& d = b.draft;
  const Date today = base::today();
  store::MovementDocument doc;
  // The document is a JUAL- form numbered by the draft, and each line's quantity goes in as masuk,
  // so the return brings stock into the draft's warehouse.
  doc.form = std::string(kReturnForm);
  doc.invoice = d.number;
  doc.lastLineIsEntryRow = false;
  // TANGGAL, TEMPO and PESAN take the booking day, while AUDIT and KIRIM take today. NOMOR holds
  // the operator's NIK; the draft number goes in as the invoice.
  doc.header = {{"AUDIT", today},       {"OPERATOR", b.operatorNik}, {"RELASI", d.relasi},   {"TIPE", d.tipe},
                {"SALES", d.sales},     {"TANGGAL", day},            {"TEMPO", day},         {"PESAN", day},
                {"KIRIM", today},       {"KTR1", d.alasan1},         {"KTR2", b.secondNote}, {"DISCOUNT", d.disc1},
                {"DISCOUNT2", d.disc2}, {"GUDANG", d.gudang},        {"KDCB", d.kdcb},       {"OP", std::string("J-")},
                {"CODE_ID", d.codeId},  {"NOMOR", b.operatorNik},    {"CETAK", true}};
  doc.rowFields = {{"RELASI", d.relasi}, {"TIPE", d.tipe},         {"SALES", d.sales},   {"TANGGAL", day},
                   {"KDCB", d.kdcb},     {"CODE_ID", d.codeId},    {"OPERATOR", b.operatorNik}};
  for (const DraftLine& l : d.lines) {
    store::MovementLine ml;
    ml.kode = l.kode;
    ml.gudang = d.gudang;
    ml.masuk = l.qty;
    // OP keeps the last two characters of the position ("0012" gives "12"); a shorter position is
    // padded to two.
    const std::string op = l.position.size() >= 2 ? l.position.substr(l.position.size() - 2) : base::pad(l.position, 2);
    ml.fields = {{"I_BOX", l.box},       {"I_PAK", l.pak},         {"C_PCS", l.pcs},    {"HARGA", l.harga},
                 {"DISCOUNT", l.disc1},  {"DISCOUNT2", l.disc2},   {"OP", op},          {"KTR", l.invoice},
                 {"NOTA", base::trim(base::TRANSFORM(l.hrgRata, "999999999999.99"))}};
    // AUDIT is set only on rows the save creates.
    ml.newRowFields = {{"AUDIT", today}};
    doc.lines.push_back(std::move(ml));
  }
  return doc;
}

}  // namespace

double taxCorrection(double value) { return base::roundHalfAway(value / 1.1 * 0.1, 2); }

std::vector<Approval> approvals() {
  std::vector<Approval> out;
  dbf::Area& app = store::db().select("App_rt1");
  // Walks App_rt1 from the top in its active order and takes every record, approved or not.
  for (app.goTop(); !app.eof(); app.skip(1)) out.push_back(approvalOf(app));
  return out;
}

std::optional<Approval> findApproval(const std::string& number) {
  dbf::Area& app = store::db().select("App_rt1");
  // The number is padded to NOMOR's width so that the seek matches the stored key exactly.
  if (!seekLive(app, padToField(app, "NOMOR", number))) return std::nullopt;
  return approvalOf(app);
}

std::optional<ReturnDraft> readDraft(const std::string& number) {
  dbf::Session& db = store::db();
  dbf::Area& h = db.select("DRAFTR1");
  // The NOMOR order is set before the seek. readFields then copies the header fields, trimming
  // only where a Trim is named.
  UseOrder byNumber(h, "NOMOR");
  if (!seekLive(h, padToField(h, "NOMOR", number))) return std::nullopt;
  ReturnDraft d;
  store::readFields(h, {{"NOMOR", &d.number, store::Trim::Both}, {"RELASI", &d.relasi}, {"CODE_ID", &d.codeId},
                        {"TIPE", &d.tipe}, {"SALES", &d.sales}, {"GUDANG", &d.gudang, store::Trim::Both},
                        {"KDCB", &d.kdcb}, {"DISCOUNT1", &d.disc1}, {"DISCOUNT2", &d.disc2}, {"NILAI", &d.nilai},
                        {"ALASAN1", &d.alasan1, store::Trim::Right}, {"REALISASI", &d.realised}});
  dbf::Area& lines = db.select("DRAFTR2");
  UseOrder linesByNumber(lines, "NOMOR");
  // Because the key is padded to the full field width, the prefix walk takes exactly this draft's
  // lines, in key order.
  eachWithKey(lines, padToField(lines, "NOMOR", number), [&](dbf::Area& l) {
    DraftLine x;
    store::readFields(l, {{"URUTAN", &x.position, store::Trim::Right}, {"KODE", &x.kode, store::Trim::Both},
                          {"INVOICE", &x.invoice, store::Trim::Right}, {"BOX", &x.box}, {"PAK", &x.pak},
                          {"PCS", &x.pcs}, {"QUANTITY", &x.qty}, {"HARGA", &x.harga}, {"DISCOUNT1", &x.disc1},
                          {"DISCOUNT2", &x.disc2}, {"HRG_RATA", &x.hrgRata}});
    d.lines.push_back(std::move(x));
  });
  // DRAFTR2 holds no names, so each line's name is looked up through itemFacts by its code after
  // the scan.
  for (DraftLine& l : d.lines) l.nama = entry::itemFacts(l.kode).name;
  return d;
}

Booked bookSalesReturn(const Booking& b, std::string* refusal) {
  dbf::Session& db = store::db();
  // Keeps the caller's current area across the selects below.
  store::KeepCurrentArea keep(db);
  const ReturnDraft& d = b.draft;
  // An empty realisedOn books today's date.
  const Date day = b.realisedOn.empty() ? base::today() : b.realisedOn;
  dbf::Area& draft = db.select("DRAFTR1");
  dbf::Area& heads = db.select("Invoice");
  dbf::Area& giro = db.select("GIRO");
  {
    UseOrder byNumber(draft, "NOMOR");
    // A first check before the save: a missing draft returns before any save starts.
    if (!seekLive(draft, padToField(draft, "NOMOR", d.number))) return Booked::DraftMissing;
  }

  // The draft's state is read again under the save lock, and the credit and
  // the draft's marks are steps of the same save as the rows: of two
  // workstations one books the return, the other finds it realised, and a
  // workstation killed half-way leaves all of it or none. No record lock is
  // held across the save.
  Booked booked = Booked::Yes;
  store::MovementSaveHooks hooks;
  hooks.refuse = [&](const std::string& why) {
    if (refusal) *refusal = why;
  };
  // Registers GIRO as 'G' and DRAFTR1 as 'D', so that plan steps can name them by letter.
  hooks.others = {{'G', &giro}, {'D', &draft}};
  // Runs inside the save. A non-empty return text refuses the save, and `booked` records why, for
  // the result.
  hooks.alsoPlan = [&](store::SavePlan& plan) -> std::string {
    UseOrder byNumber(draft, "NOMOR");
    // A draft that is gone or already realised, or an existing JUAL- header for this invoice, sets
    // booked, so the caller gets DraftMissing or AlreadyEntered instead of Refused.
    if (!seekLive(draft, padToField(draft, "NOMOR", d.number))) booked = Booked::DraftMissing;
    else if (draft.logical("REALISASI") ||
             hasRecord(heads, "FORM+INVOICE", std::string(kReturnForm) + padToField(heads, "INVOICE", d.number)))
      booked = Booked::AlreadyEntered;
    if (booked != Booked::Yes) return " nota retur " + d.number + " pernah masuk.....";
    // The mark step addresses the draft by record number, taken here while the seek has it
    // positioned.
    const uint32_t draftRecord = draft.recno();
    auto giroKey = [&](std::string_view form) { return std::string(form) + padToField(giro, "NOMOR", d.number); };
    store::addTable(plan, 'G', giro);
    // A credit is booked only for a non-zero value and only if GIRO has no RETR+ record for this
    // number yet, so a rerun adds no second credit.
    if (d.nilai != 0 && !hasRecord(giro, "FORM+NOMOR", giroKey("RETR+")))
      plan.steps.push_back(giroStep(b, "RETR+", day, d.kdcb, b.secondNote, d.nilai, 0));
    // A tax reason starting with "DPP" adds the tax correction as a RETRC credit under KDCB
    // "KOSONG": a value of 1,100,000 credits 100,000.
    if (d.nilai != 0 && b.taxReason.rfind("DPP", 0) == 0 && !hasRecord(giro, "FORM+NOMOR", giroKey("RETRC")))
      plan.steps.push_back(giroStep(b, "RETRC", day, "KOSONG", "POTONG PPN", 0, taxCorrection(d.nilai)));
    store::addTable(plan, 'D', draft);
    // APPROVAL and REALISASI are marked in the same save as the rows, so any later check finds a
    // booked draft realised.
    plan.steps.push_back(store::writeStep('D', draftRecord, {{"APPROVAL", true}, {"REALISASI", true}}));
    return {};
  };
  if (store::saveMovement(returnDocument(b, day), hooks)) return Booked::Yes;
  // If the save fails while booked is still Yes, the save itself refused the return; otherwise the
  // reason found by the hook is returned.
  return booked == Booked::Yes ? Booked::Refused : booked;
}

void removeApproval(const std::string& number) {
  dbf::Session& db = store::db();
  // The approval lines in App_rt2 are deleted first, then the App_rt1 header.
  for (const char* alias : {"App_rt2", "App_rt1"}) {
    dbf::Area& app = db.select(alias);
    std::vector<uint32_t> records;
    const std::string key = padToField(app, "NOMOR", number);
    // Record numbers are collected first, so marking records deleted does not disturb the prefix
    // walk.
    eachWithKey(app, key, [&](dbf::Area& a) { records.push_back(a.recno()); });
    for (uint32_t r : records) {
      app.go(r);
      // Each record is locked, marked deleted and unlocked on its own.
      lockFresh(app);
      app.markDeleted();
      app.unlock();
    }
  }
}

}  // namespace bjadi::returns
