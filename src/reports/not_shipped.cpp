/*
 * Decides whether the ledger's current row is stock booked out but not yet shipped, testing its
 * relation, date, form and invoice against memTMP, memdrv2 and invo; the first test that answers
 * decides.
 */
#include "reports/not_shipped.h"

#include "base/value.h"
#include "store/access.h"

namespace bjadi::reports {

bool bookedOutNotShipped(dbf::Area& kartu, char branch) {
  auto& db = store::db();
  const std::string form = kartu.str("FORM"), invoice = kartu.str("INVOICE");
  if (kartu.str("RELASI").rfind("RPDIST", 0) == 0) return false;
  if (kartu.date("TANGGAL").serial() <= Date{2015, 1, 1}.serial()) return false;
  dbf::Area& memtmp = *db.find("memTMP");
  if (memtmp.seek(invoice)) return false;
  dbf::Area& memdrv = *db.find("memdrv2");
  const bool handedToDriver = memdrv.seek(invoice);
  // KRCB+ rows count only for branch 'P', and only while no driver memorandum line holds the
  // invoice.
  if (form == "KRCB+") return branch == 'P' && !handedToDriver;
  if (form == "JUAL+") {
    dbf::Area& invo = *db.find("invo");
    const bool noReturnId = !invo.seek(form + invoice) || base::trim(invo.str("NOMOR_ID")).empty();
    return noReturnId && !handedToDriver;
  }
  return false;
}

}  // namespace bjadi::reports
