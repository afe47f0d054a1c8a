/*
 * Gathers variance lines from the production database's note lines or from the archive tables
 * REALHIS, REAL and STOBRJ, then passes both through realise. realise pairs each line with the
 * booked realisation through matchWarehouse and fills in names, prices and box sizes.
 * openVarianceTables must run first, because it opens the item master, SETUP and the "Kartu"
 * ledger that both paths read. varianceCode limits both paths to finished-goods code prefixes, and
 * the archive path to fewer of them.
 */
#include "production/realisation_variance.h"

#include <cstdlib>
#include <map>

#include "base/value.h"
#include "entry/entry_tables.h"
#include "entry/item_facts.h"
#include "production/archive_return_rules.h"
#include "production/receipt_rules.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

// One line before its realisation is known, and the note line that finds it.
struct Pending {
  // line is the report row being built. note carries only the position, and matchWarehouse fills
  // in what the ledger booked for it.
  VarianceLine line;
  NoteLine note;
};

// Pairs every line with the "PROD+" row of its note and position, fills
// names, prices and box sizes, and keeps what the request asks for.
std::vector<VarianceLine> realise(const VarianceRequest& r, std::vector<Pending> pending) {
  // Pending lines are grouped by note number, so each note's ledger rows are read once. std::map
  // visits the notes in number order, but the output keeps the original order of pending.
  std::map<std::string, std::vector<size_t>> byNote;
  for (size_t i = 0; i < pending.size(); ++i) byNote[pending[i].line.note].push_back(i);
  const NoteKind kind{r.kind};
  for (const auto& [number, members] : byNote) {
    std::vector<NoteLine> notes;
    for (size_t i : members) notes.push_back(pending[i].note);
    // notes is built in the same order as members, so after matching, notes[k] still belongs to
    // members[k].
    matchWarehouse(kind, number, notes);
    for (size_t k = 0; k < members.size(); ++k) {
      VarianceLine& l = pending[members[k]].line;
      const NoteLine& n = notes[k];
      l.isRealised = n.realised;
      // An unrealised line keeps realised at 0 and an empty realisation date and received code.
      if (!n.realised) continue;
      l.realised = n.earlier;
      l.realisedOn = n.realisedOn;
      l.received = base::trim(n.received);
    }
  }
  std::vector<VarianceLine> out;
  for (Pending& p : pending) {
    VarianceLine& l = p.line;
    // The unrealised-only filter runs after matching, because isRealised is known only then.
    if (r.unrealisedOnly && l.isRealised) continue;
    const entry::ItemFacts produced = entry::itemFacts(l.code);
    l.name = base::trim(produced.name);
    l.price = produced.harga4;
    // A box size already taken from STOBRJ on the archive path wins; otherwise the item master's
    // dos is used, and that can also be 0.
    if (l.perBox == 0) l.perBox = produced.dos;
    if (!l.received.empty()) l.receivedName = base::trim(entry::itemFacts(l.received).name);
    out.push_back(std::move(l));
  }
  return out;
}

// The note's line position as the ledger row keeps it.
NoteLine noteLine(int position) {
  NoteLine n;
  n.position = position;
  return n;
}

}  // namespace

bool varianceCode(const std::string& code, bool archive) {
  // The archive list omits "A62" and "JV". A bare "C" admits any code that starts with C.
  static const std::vector<std::string> notes = {"AA62", "A62", "C", "EX", "JV"}, kept = {"AA62", "C", "EX"};
  for (const std::string& p : archive ? kept : notes)
    if (code.starts_with(p)) return true;
  return false;
}

bool openVarianceTables(bool archive) {
  if (!entry::openCatalogued("MASTBRJ", "MASTBRJ", "KODE") || !entry::openCatalogued("SETUP", "Setup", "SETUP") ||
      !entry::openCatalogued("STOCKKP", "Kartu", "FORM+INVOICE"))
    return false;
  // The archive tables are opened only when archive is set, and the first open that fails stops
  // the rest and returns false.
  return !archive || (entry::openCatalogued("REALHIS", "REALHIS", "FORM+NO_FORM") &&
                      entry::openCatalogued("REAL", "REAL", "FORM+NO_FORM+NO_URUT") &&
                      entry::openCatalogued("STOBRJ", "STOBRJ", "KODE+NO_JOB"));
}

VarianceRequest recapRequest(VarianceRequest r) {
  // A blank or all-space code becomes "AA62"; any other prefix is kept unchanged.
  if (base::trim(r.code).empty()) r.code = "AA62";
  return r;
}

std::vector<VarianceLine> noteVarianceLines(sql::Connection& db, const VarianceRequest& r) {
  const sql::Result res = db.query(
      "SELECT h.tanggal, d.nomor, d.urutan, d.no_jop, d.kode, d.jml_total FROM php_d d "
      "JOIN php_h h ON h.form = d.form AND h.nomor = d.nomor "
      "WHERE d.form = ? AND h.tanggal BETWEEN ? AND ? ORDER BY h.tanggal, d.nomor, d.urutan",
      {r.kind, r.from, r.to});
  const std::string prefix = base::trim(r.code);
  std::vector<Pending> pending;
  for (size_t n = 1; n <= res.rowCount(); ++n) {
    // Codes are trimmed and cut to 10 characters before the checks. An empty prefix matches every
    // code, because starts_with("") is true.
    const std::string code = base::trim(res.text(n, "kode")).substr(0, 10);
    if (!varianceCode(code, false) || !code.starts_with(prefix)) continue;
    Pending p;
    p.line.noteDate = res.date(n, "tanggal");
    p.line.code = code;
    p.line.note = base::trim(res.text(n, "nomor"));
    p.line.job = base::trim(res.text(n, "no_jop"));
    p.line.produced = res.number(n, "jml_total");
    // The numeric urutan is truncated to int and becomes the position that matchBooked compares
    // with the ledger's URUTAN.
    p.note = noteLine(int(res.number(n, "urutan")));
    pending.push_back(std::move(p));
  }
  return realise(r, std::move(pending));
}

std::vector<VarianceLine> archiveVarianceLines(const VarianceRequest& r, bool byCode) {
  dbf::Session& s = store::db();
  store::KeepCurrentArea keep(s);
  dbf::Area& his = s.select("REALHIS");
  dbf::Area& real = s.select("REAL");
  dbf::Area& conv = s.select("STOBRJ");
  store::UseOrder hisOrder(his, "FORM+NO_FORM");
  store::UseOrder realOrder(real, "FORM+NO_FORM+NO_URUT");
  store::UseOrder convOrder(conv, "KODE+NO_JOB");
  // The form is padded to the FORM field's width, so the seek and the loop's equality test compare
  // whole field values.
  const std::string form = store::padToField(his, "FORM", r.kind);
  const std::string prefix = byCode ? base::trim(r.code) : std::string();
  std::vector<Pending> pending;
  // The scan covers every REALHIS row of the form. Rows outside the period or with other codes are
  // skipped rather than ending the scan, since the order is by form and number, not by date.
  for (bool ok = his.seek(form); ok && !his.eof() && his.str("FORM") == form; his.skip()) {
    const Date d = his.date("TGL_FORM");
    const std::string code = base::trim(his.str("KODE"));
    if (d < r.from || r.to < d || !varianceCode(code, true) || !code.starts_with(prefix)) continue;
    Pending p;
    p.line.noteDate = d;
    p.line.code = code;
    p.line.note = base::trim(his.str("NO_FORM"));
    p.line.job = base::trim(his.str("NO_JOB"));
    // Boxes, packs and pieces of the archive in pieces, by the archive's own factors.
    double k12 = 0, k23 = 0;
    // The lookup key is the padded code followed by that fixed NO_JOB text. Without a match, both
    // factors stay 0, perBox stays 0, and realise falls back to the item master's box size.
    if (store::seekLive(conv, store::padToField(conv, "KODE", code) + "9999999999")) {
      k12 = conv.num("KONV1_2");
      k23 = conv.num("KONV2_3");
      p.line.perBox = k12 * k23;
    }
    // The REAL row is found by the form, number and position exactly as REALHIS stores them;
    // without a match, produced stays 0.
    if (store::seekLive(real, his.str("FORM") + his.str("NO_FORM") + his.str("NO_URUT")))
      p.line.produced = piecesOf(real.num("JUMLAH1"), real.num("JUMLAH2"), real.num("JUMLAH3"), k12, k23);
    // NO_URUT is text, and std::atoi turns a non-numeric value into position 0.
    p.note = noteLine(std::atoi(his.str("NO_URUT").c_str()));
    pending.push_back(std::move(p));
  }
  return realise(r, std::move(pending));
}

}  // namespace bjadi::production
