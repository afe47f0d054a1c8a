/*
 * Decides which ledger rows count as stock. Form codes are compared cut or blank-padded to five
 * characters, and a SETUP key of a non-blank form code followed by blanks marks that form as
 * excluded. ExcludedKinds gathers such keys from a scan of a SETUP area for batch work, while
 * isExcludedKind seeks one key in the session's open SETUP table.
 */
#include "store/stock/stock_kinds.h"

#include <algorithm>

#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/movement_rows.h"

namespace bjadi::store {

namespace {

constexpr std::size_t kFormWidth = 5;

// Cuts or pads to five characters: "JUAL" becomes "JUAL " and "PENJUALAN" becomes "PENJU".
std::string padForm(std::string_view form) {
  std::string out(form.substr(0, std::min(form.size(), kFormWidth)));
  out.resize(kFormWidth, ' ');
  return out;
}

using detail::blank;

}  // namespace

std::string excludedKindKey(std::string_view form) { return padForm(form) + std::string(5, ' '); }

ExcludedKinds ExcludedKinds::fromSetup(dbf::Area& setup) {
  ExcludedKinds kinds;
  for (setup.goTop(); !setup.eof(); setup.skip(1))
    if (!setup.deleted()) kinds.noteSetupKey(setup.str("SETUP"));
  return kinds;
}

void ExcludedKinds::noteSetupKey(std::string_view key) {
  // Keys shorter than ten characters are ignored; longer keys qualify when everything after the
  // form is blank.
  if (key.size() < 2 * kFormWidth) return;
  if (!blank(key.substr(0, kFormWidth)) && blank(key.substr(kFormWidth))) add(key.substr(0, kFormWidth));
}

void ExcludedKinds::add(std::string_view form) { forms_.insert(padForm(form)); }

bool ExcludedKinds::contains(std::string_view form) const { return forms_.count(padForm(form)) != 0; }

bool countsAsStock(dbf::Area& ledger, const ExcludedKinds& excluded) {
  // Cancelled and deleted rows are rejected before FORM is read; an empty TANGGAL rejects the row
  // last.
  if (ledger.deleted() || ledger.logical("BATAL")) return false;
  const std::string form = ledger.str("FORM");
  if (blank(form) || excluded.contains(form)) return false;
  return !ledger.date("TANGGAL").empty();
}

bool isExcludedKind(std::string_view form) {
  // A blank form is never excluded, and the SETUP table is not consulted for it.
  if (blank(form)) return false;
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  dbf::Area& setup = session.select("SETUP");
  UseOrder order(setup, "SETUP");
  // The key is padded to the SETUP field's width so the seek matches the stored key exactly.
  return seekLive(setup, padToField(setup, "SETUP", excludedKindKey(form)));
}

}  // namespace bjadi::store
