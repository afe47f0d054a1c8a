// Count tags as stored in "Tag1" (one record per tag line, the lines of a
// tag being its records in record order) and the rules a tag line must
// meet before it is saved.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"
#include "store/stock/save_journal.h"

namespace bjadi::counting {

struct TagLine {
  std::string kode, gudang, lokasi;
  double box = 0, pak = 0, pcs = 0, jumlah = 0;
  bool saved() const;  // has a code or a quantity
};

struct StoredTag {
  bool found = false;
  Date tanggal;
  std::vector<TagLine> lines;
};

// The tag of that number (the search is exact over the number field).
StoredTag loadTag(std::string_view nomor);
// True when any live record carries the number.
bool tagExists(std::string_view nomor);
// Every live record of the tag, as text (to tell whether it changed).
std::string tagSnapshot(std::string_view nomor);

// The largest quantity a tag line may hold (the screen's nine digits).
inline constexpr double kMaxTagPieces = 999'999'999;
// Why a typed figure may not stand: "" when it may. Negative figures are
// refused unless `signedAllowed` (tags made to take goods off a count).
std::string figureProblem(double value, bool signedAllowed = false);

// The first line with a code whose item and warehouse have no balance
// record in "Stock" (KODE+GUDANG attached), or whose figures are refused.
struct LineRefusal {
  size_t position = 0;  // 1-based
  std::string message;
};
std::optional<LineRefusal> firstRefusedLine(std::string_view nomor, const std::vector<TagLine>& lines,
                                            bool signedAllowed = false);

// Writes the tag: the stored records of the number, in order, take lines
// 1, 2, ...; a paired line without code and quantity, and a record left
// over, are marked deleted; the remaining lines are appended. One save
// through the save journal, whose lock the caller holds (`journal`): cut
// short, the next start finishes it, index entries included.
void storeTag(store::SaveJournal& journal, std::string_view nomor, const Date& tanggal,
              const std::vector<TagLine>& lines, std::string_view nik);

// The proposed number after `nomor`: its value + 1 as ten digits, or
// "0000000001" when it is no number.
std::string nextTagNumber(std::string_view nomor);
// The last tag in number order (its number and date), nothing when none.
struct LastTag {
  std::string nomor;
  Date tanggal;
};
std::optional<LastTag> lastTag();

}  // namespace bjadi::counting
