// Realising returns from the branches and returns of imaginary stock.
//
// A branch's return ("KRCB-" in its own set) is booked into the P set under
// the same form and number, its pieces counted into the goods-not-loaded
// register (EXPED7) of the delivery note each row names, and the branch's
// document is marked realised. An imaginary return ("KRCB-" in the P set,
// KTR1 "IMAJINER...") is booked into the working set as "KRCBZ".
//
// Either may be realised again into the set that holds it: the ledger rows
// are replayed (old effects taken back, new ones applied), and the register
// counts follow the replay. The source document's mark is seen from every
// set, so a return realised into one set is refused in every other.
// Rows, balances, register counts and the realised marks are one journalled
// save, checked again under its lock: a workstation that stops half way
// leaves all of them or none, and two workstations realising the same
// number take turns (the second replays the first). No record lock is held
// across the save.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "reports/paged_report.h"

namespace bjadi::returns {

inline constexpr std::string_view kBranchReturnForm = "KRCB-";
inline constexpr std::string_view kImaginaryShipmentForm = "KRCB+";
inline constexpr std::string_view kImaginaryReturnForm = "KRCBZ";
inline constexpr std::string_view kRealisedMark = "SUDAH REALISASI";

// The branch sets in the order they are searched, with the first note line
// a realised return gets ("Dari Jakarta/Pluit", ...).
struct BranchSource {
  char letter;
  const char* note;
};
const std::vector<BranchSource>& branchSources();
// Aliases the branch sets are opened under: "Inv" + letter, "Krt" + letter.
std::string branchHeaderAlias(char letter);
std::string branchLedgerAlias(char letter);

struct ReturnLine {
  std::string kode, nama, ktr, gudang;
  double box = 0, pak = 0, qty = 0, harga = 0;
};

struct SourceReturn {
  char letter = ' ';  // branch set that holds it (branch returns)
  std::string number, note1, note2, relasi, sales, codeId;
  Date pesan;
  std::vector<ReturnLine> lines;
};

// The branch return of that number from the first branch set holding it
// (rows read in index order, price = the item's HARGA4). Areas: the branch
// sets, "MASTBRJ".
std::optional<SourceReturn> findBranchReturn(const std::string& number);
// True when the P set (areas "Invoice") already holds the realised copy.
bool branchReturnRealised(const std::string& number);

// Why the branch return may not be realised now ("" when it may): gone,
// cancelled, or marked realised while the P set holds no copy to replay.
std::string branchReturnRefusal(const SourceReturn& source);

// Books the branch return into the P set (areas "Stock", "Kartu",
// "Invoice", "MASTBRJ", "SETUP", "EXPED7" on INVOICE+KODE). "" when saved,
// else why nothing was written.
std::string realiseBranchReturn(const SourceReturn& source, const std::string& warehouse,
                                const std::string& operatorNik);

// The imaginary shipment's return in the P set (areas "InvAsal", "KrtAsal")
// as the working set ("Invoice") sees it. Realised: this set holds its
// "KRCBZ" and may replay it; RealisedElsewhere: the source is marked but
// this set holds none; Cancelled: the source or this set's "KRCBZ" is.
enum class ImaginaryCheck { Found, Unknown, NotImaginary, Empty, Realised, RealisedElsewhere, Cancelled };
// Found (with `realised` when this set may replay it) or why not.
ImaginaryCheck findImaginaryReturn(const std::string& number, SourceReturn& out, bool& realised);
ImaginaryCheck imaginaryReturnState(const std::string& number);
// The message of a state that refuses the number ("" for Found, Realised).
std::string imaginaryRefusal(ImaginaryCheck state, const std::string& number);

// Books it into the working set as "KRCBZ" and marks the source, and the
// working set's "KRCB-" header of the number, realised. "" when saved, else
// why nothing was written.
std::string realiseImaginaryReturn(const SourceReturn& source, const std::string& warehouse,
                                   const std::string& operatorNik);

// The one-page preview of the lines about to be realised.
void previewReturn(reports::PageSink& sink, const SourceReturn& source, const std::string& warehouse, bool imaginary);

}  // namespace bjadi::returns
