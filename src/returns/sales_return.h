// Booking an approved sales return: the draft (DRAFTR1/DRAFTR2) becomes a
// "JUAL-" document of the working set with its ledger rows and balances, the
// customer is credited in GIRO ("RETR+", and "RETRC" for a tax-base return),
// the draft is marked approved and realised, and the approval records are
// removed last.
//
// Areas: "App_rt1", "App_rt2" (approval, ordered by the draft number),
// "DRAFTR1" and "DRAFTR2" (index on NOMOR), "Stock", "Kartu", "Invoice"
// (FORM+INVOICE), "MASTBRJ", "SETUP", "GIRO" (FORM+NOMOR).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::returns {

inline constexpr std::string_view kReturnForm = "JUAL-";

struct DraftLine {
  std::string position, kode, nama, invoice;
  double box = 0, pak = 0, pcs = 0, qty = 0, harga = 0, disc1 = 0, disc2 = 0, hrgRata = 0;
};

struct ReturnDraft {
  std::string number, relasi, codeId, tipe, sales, gudang, kdcb, alasan1;
  double disc1 = 0, disc2 = 0, nilai = 0;
  bool realised = false;
  std::vector<DraftLine> lines;
};

struct Approval {
  std::string number;
  Date tanggal;
  bool approved = false;  // SETUJU holds the approval marker
  std::string alasan1, alasan2;
};

// Every approval record in key order.
std::vector<Approval> approvals();
// The approval record of the number, if submitted.
std::optional<Approval> findApproval(const std::string& number);
// The draft header and its lines in key order; nothing when it is missing.
std::optional<ReturnDraft> readDraft(const std::string& number);

struct Booking {
  ReturnDraft draft;     // gudang: the warehouse the goods come into
  Date realisedOn;       // an empty date books today
  std::string taxReason;   // the approval's first reason line, trimmed and upper-cased
  std::string secondNote;  // the approval's second reason line
  std::string operatorNik;
};

enum class Booked { Yes, AlreadyEntered, DraftMissing, Refused };

// Books the return once, as one journalled save: rows, balances, the
// customer's credit and the draft's marks, all or nothing. The draft is
// checked again under the save lock, so of two workstations realising the
// same draft one books it and the other finds it realised; a draft already
// realised, or a number that already has a "JUAL-" header, writes nothing
// (AlreadyEntered); a return the save refuses (no line with pieces, a bad
// warehouse, a date the last count closed) writes nothing either (Refused,
// the reason in `refusal` when given).
Booked bookSalesReturn(const Booking& booking, std::string* refusal = nullptr);

// Marks the approval lines and then the approval record of the number deleted.
void removeApproval(const std::string& number);

// The tax correction of a tax-base return: the 10 % tax inside a
// tax-inclusive value (1,100,000 -> 100,000).
double taxCorrection(double value);

}  // namespace bjadi::returns
