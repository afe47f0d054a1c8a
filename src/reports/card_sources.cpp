/*
 * Turns rows of the ledger, draft and imaginary-note tables into CardEntry values for the card
 * walks. Quantities are divided by the unit divisor and prices multiplied by it, so in carton
 * output both refer to one carton. The draft and imaginary walks seek the line table by item key
 * and look up each line's note by its number. They skip finished notes and pass the rest to the
 * callback one by one.
 */
#include "reports/card_sources.h"

#include "reports/card_rules.h"
#include "store/access.h"
#include "base/value.h"
#include "store/stock/ledger_figures.h"

namespace bjadi::reports {
namespace {

// A field that an older table layout may lack reads as blank.
std::string optionalText(dbf::Area& area, std::string_view field) {
  return area.fieldIndex(field) < 0 ? std::string() : area.str(field);
}

}  // namespace

CardEntry ledgerEntry(dbf::Area& k, double divisor) {
  CardEntry e;
  e.tanggal = k.date("TANGGAL");
  e.invoice = k.str("INVOICE");
  e.relasi = k.str("RELASI");
  e.form = k.str("FORM");
  e.description = rowDescription(e.form, e.relasi, k.str("KTR"));
  e.masuk = base::DIV(k.num("MASUK"), divisor);
  // The outgoing quantity comes from store::piecesOutOf, not from the KELUAR field directly.
  e.keluar = base::DIV(store::piecesOutOf(k), divisor);
  // The price is multiplied by the divisor; for example, HARGA 2.5 with divisor 12 lists 30.
  e.harga = k.num("HARGA") * divisor;
  e.iPcs = k.num("I_PCS");
  return e;
}

bool forEachUnprintedDraft(const std::string& kode, const std::string& gudang, double divisor,
                           const EntryFn& each) {
  auto& db = store::db();
  dbf::Area& lines = *db.find("draft2");
  dbf::Area& notes = *db.find("draft1");
  // With an empty warehouse the key is the item code alone, so the drafts of every warehouse are
  // listed.
  const std::string key = kodeKey(kode) + (gudang.empty() ? std::string() : gudangKey(gudang));
  bool any = false;
  for (lines.seek(key); !lines.eof() && lines.currentKey().substr(0, key.size()) == key; lines.skip()) {
    // Set before the note check, so the result is true even when every line is skipped.
    any = true;
    const bool hasNote = notes.seek(lines.str("INVOICE"));
    // A line without a note is still listed, with an empty date and relation.
    if (hasNote && (notes.logical("CETAK") || notes.logical("BATAL"))) continue;
    CardEntry e;
    e.tanggal = hasNote ? notes.date("TANGGAL") : Date{};
    e.invoice = lines.str("INVOICE");
    e.relasi = hasNote ? notes.str("RELASI") : std::string();
    e.form = "JUAL+";
    e.description = rowDescription(e.form, e.relasi, hasNote ? optionalText(notes, "SALES") : std::string());
    e.keluar = base::DIV(lines.num("KELUAR"), divisor);
    e.harga = lines.num("HARGA") * divisor;
    each(e);
  }
  return any;
}

void forEachOpenImaginary(const std::string& kode, const std::string& gudang, double divisor,
                          const EntryFn& each) {
  auto& db = store::db();
  dbf::Area& lines = *db.find("imgnr_2");
  dbf::Area& notes = *db.find("imgnr_1");
  const std::string key = kodeKey(kode) + gudangKey(gudang);
  // Unlike the draft walk, this one needs the whole current key to equal item plus warehouse.
  for (lines.seek(key); !lines.eof() && lines.currentKey() == key; lines.skip()) {
    const bool hasNote = notes.seek(lines.str("NOMOR"));
    // Skipped only when the note is both printed and approved; a note printed but not yet approved
    // stays listed.
    if (hasNote && notes.logical("CETAK") && notes.logical("APPROVAL")) continue;
    CardEntry e;
    e.tanggal = hasNote ? notes.date("TANGGAL") : Date{};
    e.invoice = lines.str("NOMOR");
    e.description = fit(hasNote ? notes.str("NOTES") : std::string(), 20);
    e.form = "KRCBS";
    e.keluar = base::DIV(lines.num("QTY"), divisor);
    each(e);
  }
}

}  // namespace bjadi::reports
