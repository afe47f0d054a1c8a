/*
 * Lists the tables each counting entry opens and opens them. Branch tables take their file, alias
 * and index names from the store catalogue, and family picks indexes by catalogue position, so the
 * first position given becomes the controlling order. openCountTables first finishes saves left
 * half-made, then opens the tables in list order and attaches their indexes; the first failure
 * closes everything.
 */
#include "counting/count_tables.h"

#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/save_recovery.h"
#include "ui/message.h"

namespace bjadi::counting {
namespace {

using store::Family;

std::vector<std::string> indexesOf(Family f, char branch, std::initializer_list<int> which) {
  const std::vector<std::string> all = store::familyIndexes(f, branch);
  std::vector<std::string> out;
  // at throws for a position beyond the catalogue's list rather than reading past it.
  for (int i : which) out.push_back(all.at(size_t(i)));
  return out;
}

CountTable family(Family f, char branch, std::initializer_list<int> which, bool exclusive = false) {
  return {store::familyFile(f, branch), store::familyAlias(f), indexesOf(f, branch, which), exclusive};
}

}  // namespace

std::vector<CountTable> countTables(CountUse use, char branch) {
  // These names carry no branch suffix, so every branch opens the same files.
  const CountTable master{"MASTBRJ", "MASTBRJ", {"MASTBRJ1", "MASTBRJ2"}};
  const CountTable setup{"SETUP", "SETUP", {"SETUP"}};
  const CountTable drafts1{"DFT_SJ1", "draft1", {"DFT_SJ11"}};
  const CountTable drafts2{"DFT_SJ2", "draft2", {"DFT_SJ22"}};
  const CountTable imaginary1{"IMGNR_1", "imgnr_1", {"IMGNR_11"}};
  const CountTable imaginary2{"IMGNR_2", "imgnr_2", {"IMGNR_22"}};
  // Index positions in the catalogue: tags NOMOR, KODE+GUDANG, KODE+LOKASI;
  // balances KODE+GUDANG, GUDANG+KODE; ledger 1..6 (KODE+GUDANG+date first);
  // headers INVOICE, RELASI, FORM+INVOICE, date, NOMOR+INVOICE.
  switch (use) {
    case CountUse::TagEntry:
      return {master, setup, family(Family::CountTags, branch, {0, 1, 2}), family(Family::Stock, branch, {0, 1}),
              family(Family::CountSnapshot, branch, {0})};
    case CountUse::TagFromDocument:
      return {master, setup, family(Family::CountTags, branch, {0, 1, 2}), family(Family::Stock, branch, {0, 1}),
              family(Family::CountSnapshot, branch, {0}), family(Family::Ledger, branch, {1}),
              family(Family::Headers, branch, {2})};
    case CountUse::Listings:
      return {master, family(Family::CountTags, branch, {0, 1, 2})};
    case CountUse::Snapshot:
      // The snapshot table is opened exclusive, and both kinds of notes are opened because the
      // snapshot takes both off.
      return {setup, family(Family::Ledger, branch, {0}), drafts1, drafts2, imaginary1, imaginary2,
              family(Family::CountSnapshot, branch, {0}, true)};
    case CountUse::Variance:
      // Position 1 comes first here, so the tags are controlled by KODE+GUDANG for the variance
      // and the adjustment.
      return {master, setup, {"GOLONG", "GOLONG", {"golong2"}}, family(Family::CountTags, branch, {1, 0, 2}),
              family(Family::Stock, branch, {0}), family(Family::Ledger, branch, {0, 1, 2, 3}), drafts1, drafts2};
    case CountUse::Adjustment:
      return {master, setup, family(Family::CountTags, branch, {1, 0, 2}), family(Family::Stock, branch, {0, 1}),
              family(Family::Ledger, branch, {0, 1, 2, 3, 4, 5}), family(Family::Headers, branch, {0, 1, 2, 3, 4}),
              drafts1, drafts2};
    case CountUse::TagDeletion:
      // Only the tags are opened, exclusive, for the table to be emptied.
      return {family(Family::CountTags, branch, {0, 1, 2}, true)};
  }
  // A use outside the list gets no tables, and openCountTables then opens nothing and returns
  // true.
  return {};
}

bool openCountTables(CountUse use, char branch) {
  try {
    // A save or adjustment a workstation left half-made is finished first.
    store::recoverSavesBeforeOpening(store::db());
    for (const CountTable& t : countTables(use, branch)) {
      // A failed open closes the tables already opened, so no partial set stays open.
      if (!store::BUKAFILE(t.table, t.exclusive, 5, t.alias)) {
        store::db().closeAll();
        return false;
      }
      dbf::Area& area = store::db().current();
      // The first index attached controls the area's order.
      for (const std::string& ix : t.indexes) area.attachIndex(ix);
    }
  } catch (const dbf::Error& e) {
    store::db().closeAll();
    ui::PESAN(e.what());
    return false;
  }
  return true;
}

}  // namespace bjadi::counting
