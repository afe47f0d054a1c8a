#include "returns/sales_return.h"

#include "base/dates.h"
#include "returns/return_tables.h"
#include "store/access.h"
#include "store/record_fields.h"
#include "store/stock/work_area.h"
#include "store/stock/movement_save.h"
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
  a.approved = app.str("SETUJU") == padToField(app, "SETUJU", kApprovalMarker);
  a.alasan1 = base::upper(base::trim(app.str("ALASAN1")));
  a.alasan2 = base::rtrim(app.str("ALASAN2"));
  return a;
}

bool hasRecord(dbf::Area& area, std::string_view order, const std::string& key) {
  UseOrder use(area, order);
  return seekLive(area, key);
}

void appendGiro(const Booking& b, std::string_view form, const Date& day, const std::string& kdcb,
                const std::string& ket, double debet, double kredit) {
  dbf::Area& giro = store::db().select("GIRO");
  store::APP_REC();
  giro.replace("FORM", form);
  giro.replace("NOMOR", b.draft.number);
  giro.replace("KDCB", kdcb);
  giro.replace("RELASI", b.draft.relasi);
  giro.replace("TANGGAL", day);
  giro.replace("TG_TERIMA", day);
  giro.replace("KET", ket);
  giro.replace("DEBET", debet);
  giro.replace("KREDIT", kredit);
  giro.replace("AUDIT", base::today());
  giro.replace("CODE_ID", b.draft.codeId);
  giro.replace("REALISASI", true);
  giro.replace("OPERATOR", b.operatorNik);
  giro.unlock();
}

store::MovementDocument returnDocument(const Booking& b, const Date& day) {
  const ReturnDraft& d = b.draft;
  const Date today = base::today();
  store::MovementDocument doc;
  doc.form = std::string(kReturnForm);
  doc.invoice = d.number;
  doc.lastLineIsEntryRow = false;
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
    const std::string op = l.position.size() >= 2 ? l.position.substr(l.position.size() - 2) : base::pad(l.position, 2);
    ml.fields = {{"I_BOX", l.box},       {"I_PAK", l.pak},         {"C_PCS", l.pcs},    {"HARGA", l.harga},
                 {"DISCOUNT", l.disc1},  {"DISCOUNT2", l.disc2},   {"OP", op},          {"KTR", l.invoice},
                 {"NOTA", base::trim(base::TRANSFORM(l.hrgRata, "999999999999.99"))}};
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
  for (app.goTop(); !app.eof(); app.skip(1)) out.push_back(approvalOf(app));
  return out;
}

std::optional<Approval> findApproval(const std::string& number) {
  dbf::Area& app = store::db().select("App_rt1");
  if (!seekLive(app, padToField(app, "NOMOR", number))) return std::nullopt;
  return approvalOf(app);
}

std::optional<ReturnDraft> readDraft(const std::string& number) {
  dbf::Session& db = store::db();
  dbf::Area& h = db.select("DRAFTR1");
  UseOrder byNumber(h, "NOMOR");
  if (!seekLive(h, padToField(h, "NOMOR", number))) return std::nullopt;
  ReturnDraft d;
  store::readFields(h, {{"NOMOR", &d.number, store::Trim::Both}, {"RELASI", &d.relasi}, {"CODE_ID", &d.codeId},
                        {"TIPE", &d.tipe}, {"SALES", &d.sales}, {"GUDANG", &d.gudang, store::Trim::Both},
                        {"KDCB", &d.kdcb}, {"DISCOUNT1", &d.disc1}, {"DISCOUNT2", &d.disc2}, {"NILAI", &d.nilai},
                        {"ALASAN1", &d.alasan1, store::Trim::Right}, {"REALISASI", &d.realised}});
  dbf::Area& lines = db.select("DRAFTR2");
  UseOrder linesByNumber(lines, "NOMOR");
  eachWithKey(lines, padToField(lines, "NOMOR", number), [&](dbf::Area& l) {
    DraftLine x;
    store::readFields(l, {{"URUTAN", &x.position, store::Trim::Right}, {"KODE", &x.kode, store::Trim::Both},
                          {"INVOICE", &x.invoice, store::Trim::Right}, {"BOX", &x.box}, {"PAK", &x.pak},
                          {"PCS", &x.pcs}, {"QUANTITY", &x.qty}, {"HARGA", &x.harga}, {"DISCOUNT1", &x.disc1},
                          {"DISCOUNT2", &x.disc2}, {"HRG_RATA", &x.hrgRata}});
    d.lines.push_back(std::move(x));
  });
  for (DraftLine& l : d.lines) l.nama = entry::itemFacts(l.kode).name;
  return d;
}

Booked bookSalesReturn(const Booking& b, std::string* refusal) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  const ReturnDraft& d = b.draft;
  const Date day = b.realisedOn.empty() ? base::today() : b.realisedOn;
  dbf::Area& draft = db.select("DRAFTR1");
  uint32_t draftRecord = 0;
  {
    UseOrder byNumber(draft, "NOMOR");
    if (!seekLive(draft, padToField(draft, "NOMOR", d.number))) return Booked::DraftMissing;
    draftRecord = draft.recno();
  }
  // The draft's lock is the claim: held until the draft is marked realised.
  lockFresh(draft);
  dbf::Area& heads = db.select("Invoice");
  if (draft.logical("REALISASI") ||
      hasRecord(heads, "FORM+INVOICE", std::string(kReturnForm) + padToField(heads, "INVOICE", d.number))) {
    draft.unlock();
    return Booked::AlreadyEntered;
  }
  store::MovementSaveHooks hooks;
  hooks.refuse = [&](const std::string& why) {
    if (refusal) *refusal = why;
  };
  if (!store::saveMovement(returnDocument(b, day), hooks)) {
    draft.unlock();
    return Booked::Refused;
  }

  dbf::Area& giro = db.select("GIRO");
  auto giroKey = [&](std::string_view form) { return std::string(form) + padToField(giro, "NOMOR", d.number); };
  if (d.nilai != 0 && !hasRecord(giro, "FORM+NOMOR", giroKey("RETR+")))
    appendGiro(b, "RETR+", day, d.kdcb, b.secondNote, d.nilai, 0);
  if (d.nilai != 0 && b.taxReason.rfind("DPP", 0) == 0 && !hasRecord(giro, "FORM+NOMOR", giroKey("RETRC")))
    appendGiro(b, "RETRC", day, "KOSONG", "POTONG PPN", 0, taxCorrection(d.nilai));

  draft.go(draftRecord);
  lockFresh(draft);
  draft.replace("APPROVAL", true);
  draft.replace("REALISASI", true);
  draft.unlock();
  return Booked::Yes;
}

void removeApproval(const std::string& number) {
  dbf::Session& db = store::db();
  for (const char* alias : {"App_rt2", "App_rt1"}) {
    dbf::Area& app = db.select(alias);
    std::vector<uint32_t> records;
    const std::string key = padToField(app, "NOMOR", number);
    eachWithKey(app, key, [&](dbf::Area& a) { records.push_back(a.recno()); });
    for (uint32_t r : records) {
      app.go(r);
      lockFresh(app);
      app.markDeleted();
      app.unlock();
    }
  }
}

}  // namespace bjadi::returns
