// The other branches' side of a head-office shipment or return: each branch
// family's document headers (FORM+INVOICE) and ledger (FORM+INVOICE+KODE),
// opened once per report run and sought by document number. A family whose
// table file is not in the data directory is noted as missing and never
// searched, so a report can say so instead of calling a shipment unarrived.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::reports {

// The relation code of the sales delivered to the Batam site.
inline constexpr std::string_view kBatamRelation = "NRPBATAM";

class BranchDocuments {
 public:
  enum Members { kHeaders = 1, kLedgers = 2 };

  // Opens the members of every family in `letters`, in that order, under
  // aliases of their own. False (the operator told, every table closed) when
  // a table that is there cannot be opened.
  bool open(std::string_view letters, int members);

  // The branch's headers (kHeaders) or ledger (kLedgers) positioned on the
  // first row of the document; nullptr when the family is missing, was not
  // opened, or holds no such document. The whole number is matched.
  dbf::Area* seek(char letter, Members member, std::string_view form, std::string_view number);

  // The branch's member, wherever it stands; nullptr when not open.
  dbf::Area* area(char letter, Members member);

  // The first branch of `letters` whose member holds the document; '\0'
  // when none does.
  char firstHolding(std::string_view letters, Members member, std::string_view form, std::string_view number);

  // True while the area stands on a row of the document last sought.
  static bool onDocument(dbf::Area& area, std::string_view form, std::string_view number);

  // The letters of the families with a missing table, in opening order.
  const std::string& missing() const { return missing_; }
  // True when some family of `letters` is missing.
  bool anyMissing(std::string_view letters) const;
  // "Tabel cabang tidak ada: STOCKIJ STOCKKJ ..." or empty.
  std::string missingText() const;

 private:
  std::string missing_, missingFiles_;
};

// The key of a document: the form and the number padded to the field width.
std::string documentKey(std::string_view form, std::string_view number);

}  // namespace bjadi::reports
