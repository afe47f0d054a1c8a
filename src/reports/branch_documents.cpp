/*
 * Opens and searches other branches' document tables. open groups the headers and ledger of each
 * branch letter into a family, opens only families whose files are all present, and records the
 * missing letters and file names for anyMissing and missingText. The alias built by aliasOf ties
 * open to area and seek, which find the table by that name and seek it with documentKey.
 */
#include "reports/branch_documents.h"

#include "reports/paged_report.h"
#include "reports/report_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

std::string aliasOf(char letter, BranchDocuments::Members member) {
  return (member == BranchDocuments::kHeaders ? "BrInv" : "BrKartu") + std::string(1, letter);
}

}  // namespace

// Form padded to 5 and number to 20: the FORM+INVOICE prefix of both chosen indexes.
std::string documentKey(std::string_view form, std::string_view number) { return fit(form, 5) + fit(number, 20); }

bool BranchDocuments::open(std::string_view letters, int members) {
  using store::Family;
  // Cleared so that each open reports only its own missing families.
  missing_.clear();
  missingFiles_.clear();
  std::vector<TableToOpen> tables;
  for (char b : letters) {
    bool whole = true;
    std::vector<TableToOpen> family;
    auto take = [&](Family f, Members m, size_t order) {
      const std::string file = store::familyFile(f, b);
      if (!store::db().find(file, ".dbf")) {
        whole = false;
        missingFiles_ += (missingFiles_.empty() ? "" : " ") + file;
        return;
      }
      // familyIndexes(...).at(order) picks the index: 2 for the headers, 3 for the ledger.
      family.push_back({file, aliasOf(b, m), {store::familyIndexes(f, b).at(order)}});
    };
    if (members & kHeaders) take(Family::Headers, kHeaders, 2);  // FORM+INVOICE
    if (members & kLedgers) take(Family::Ledger, kLedgers, 3);   // FORM+INVOICE+KODE
    // Half a family is no family: its answers would mislead.
    if (!whole) missing_ += b;
    else tables.insert(tables.end(), family.begin(), family.end());
  }
  // Only complete families reach openReportTables.
  return openReportTables(tables);
}

dbf::Area* BranchDocuments::area(char letter, Members member) { return store::db().find(aliasOf(letter, member)); }

dbf::Area* BranchDocuments::seek(char letter, Members member, std::string_view form, std::string_view number) {
  dbf::Area* found = area(letter, member);
  // nullptr both when the alias is not open and when the key is not found.
  if (!found || !found->seek(documentKey(form, number))) return nullptr;
  return found;
}

char BranchDocuments::firstHolding(std::string_view letters, Members member, std::string_view form,
                                   std::string_view number) {
  for (char b : letters)
    if (seek(b, member, form, number)) return b;
  return '\0';
}

bool BranchDocuments::onDocument(dbf::Area& area, std::string_view form, std::string_view number) {
  // Compares with the same padding as documentKey, so the row must hold exactly the padded form
  // and number.
  return !area.eof() && area.str("FORM") == fit(form, 5) && area.str("INVOICE") == fit(number, 20);
}

bool BranchDocuments::anyMissing(std::string_view letters) const {
  for (char b : letters)
    if (missing_.find(b) != std::string::npos) return true;
  return false;
}

std::string BranchDocuments::missingText() const {
  return missingFiles_.empty() ? std::string() : "Tabel cabang tidak ada: " + missingFiles_;
}

}  // namespace bjadi::reports
