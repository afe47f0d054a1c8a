/*
 * Reads and writes count tags in Tag1, one record per line, with all of a tag's records sharing
 * NOMOR. loadTag, tagExists and tagSnapshot find those records through recordsOf in number order.
 * figureProblem and firstRefusedLine check figures and warehouses before a save. storeTag pairs
 * the stored records with the lines by position and turns them into journal steps that overwrite,
 * delete or append. nextTagNumber and lastTag supply the number offered to a new tag.
 */
#include "counting/tag_store.h"

#include <cmath>

#include "base/dates.h"
#include "store/access.h"
#include "store/stock/journalled_save.h"
#include "store/stock/save_plan.h"
#include "store/stock/work_area.h"
#include "base/value.h"
#include "entry/document_number.h"

namespace bjadi::counting {
namespace {

using store::padToField;
using store::UseOrder;

// True for an empty string or for spaces only.
bool blank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

// Shows deleted records for the scope (a save pairs them with lines).
class ShowDeleted {
 public:
  // The destructor puts back the previous filter, including when the scope is left by an
  // exception.
  ShowDeleted() : previous_(store::db().deletedFilter()) { store::db().setDeletedFilter(false); }
  ~ShowDeleted() { store::db().setDeletedFilter(previous_); }
  ShowDeleted(const ShowDeleted&) = delete;
  ShowDeleted& operator=(const ShowDeleted&) = delete;

 private:
  bool previous_;
};

// Record numbers of the tag's records (deleted ones too when visible), in order.
std::vector<uint32_t> recordsOf(dbf::Area& tags, std::string_view nomor) {
  UseOrder order(tags, "NOMOR");
  const std::string key = padToField(tags, "NOMOR", nomor);
  std::vector<uint32_t> out;
  // Collecting the record numbers first lets callers go() to each one without breaking the walk.
  for (bool ok = tags.seek(key); ok && !tags.eof() && tags.currentKey() == key; tags.skip()) out.push_back(tags.recno());
  return out;
}

// The fields of a tag line as stored (NOMOR first: it tells an appended
// record apart).
store::FieldList lineFields(std::string_view nomor, const Date& tanggal, const TagLine& l, std::string_view nik) {
  return {{"NOMOR", std::string(nomor)},  {"KODE", l.kode},         {"LOKASI", l.lokasi},
          {"GUDANG", l.gudang},           {"TANGGAL", tanggal},     {"BOX", l.box},
          {"PAK", l.pak},                 {"PCS", l.pcs},           {"JUMLAH", l.jumlah},
          {"TGINPUT", base::today()},     {"NIK", std::string(nik)}};
}

// The tag table's role in the save journal.
constexpr char kTagRole = 'G';

// Only the existence of a Stock record for the item and warehouse counts, not its quantity.
bool hasBalance(std::string_view kode, std::string_view gudang) {
  dbf::Area& stock = store::db().select("Stock");
  UseOrder order(stock, "KODE+GUDANG");
  return stock.seek(padToField(stock, "KODE", kode) + padToField(stock, "GUDANG", gudang));
}

}  // namespace

// A line is kept when it has a code or a non-zero quantity; a blank line with zero pieces is
// dropped.
bool TagLine::saved() const { return !blank(kode) || jumlah != 0; }

StoredTag loadTag(std::string_view nomor) {
  StoredTag tag;
  dbf::Area& tags = store::db().select("Tag1");
  for (uint32_t r : recordsOf(tags, nomor)) {
    tags.go(r);
    // The tag's date is taken from its first record.
    if (!tag.found) tag.tanggal = tags.date("TANGGAL");
    tag.found = true;
    tag.lines.push_back({tags.str("KODE"), tags.str("GUDANG"), tags.str("LOKASI"), tags.num("BOX"), tags.num("PAK"),
                         tags.num("PCS"), tags.num("JUMLAH")});
  }
  return tag;
}

bool tagExists(std::string_view nomor) {
  return !blank(nomor) && !recordsOf(store::db().select("Tag1"), nomor).empty();
}

std::string tagSnapshot(std::string_view nomor) {
  dbf::Area& tags = store::db().select("Tag1");
  std::string text;
  for (uint32_t r : recordsOf(tags, nomor)) {
    tags.go(r);
    text += entry::recordText(tags);
  }
  return text;
}

// The checks run in order: sign, size, then whole number. With signed values refused, -3 reports
// "minus"; 2.5 reports that it must be whole.
std::string figureProblem(double value, bool signedAllowed) {
  if (value < 0 && !signedAllowed) return "Jumlah tidak boleh minus";
  if (std::fabs(value) > kMaxTagPieces) return "Jumlah terlalu besar, paling banyak " + base::TRANSFORM(kMaxTagPieces, "999,999,999");
  if (value != std::floor(value)) return "Jumlah harus bilangan bulat";
  return {};
}

std::optional<LineRefusal> firstRefusedLine(std::string_view nomor, const std::vector<TagLine>& lines,
                                            bool signedAllowed) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const TagLine& l = lines[i];
    // Lines without a code are not checked.
    if (blank(l.kode)) continue;
    if (!hasBalance(l.kode, l.gudang)) {
      char pos[24];
      std::snprintf(pos, sizeof pos, "%2zu", i + 1);
      return LineRefusal{i + 1, "Tag " + base::trim(nomor) + "; Kode : " + base::trim(l.kode) + " urutan ke " + pos +
                                    "; digudang " + l.gudang + " tidak ada"};
    }
    // Boxes, packs, pieces and total are checked in that order, and the first failure is reported.
    for (double v : {l.box, l.pak, l.pcs, l.jumlah})
      if (std::string why = figureProblem(v, signedAllowed); !why.empty())
        return LineRefusal{i + 1, "Tag " + base::trim(nomor) + "; Kode : " + base::trim(l.kode) + "; " + why};
  }
  return std::nullopt;
}

void storeTag(store::SaveJournal& journal, std::string_view nomor, const Date& tanggal,
              const std::vector<TagLine>& lines, std::string_view nik) {
  dbf::Area& tags = store::db().select("Tag1");
  std::vector<uint32_t> stored;
  std::vector<store::SaveStep> steps;
  {
    // With deleted records visible, the tag's earlier deleted records are reused by position
    // instead of being appended again.
    ShowDeleted show;
    stored = recordsOf(tags, nomor);
    for (size_t k = 0; k < stored.size(); ++k) {
      tags.go(stored[k]);
      // The k-th stored record takes the k-th line if that line is kept. Otherwise a live record
      // is deleted ('*') and an already deleted one is left alone. So 5 stored records and 3 lines
      // delete records 4 and 5.
      if (k < lines.size() && lines[k].saved())
        steps.push_back(store::writeStep(kTagRole, stored[k], lineFields(nomor, tanggal, lines[k], nik), '_'));
      else if (!tags.deleted())
        steps.push_back(store::writeStep(kTagRole, stored[k], {}, '*'));
    }
  }
  // Lines beyond the stored records are appended.
  for (size_t i = stored.size(); i < lines.size(); ++i)
    if (lines[i].saved()) steps.push_back(store::appendStep(kTagRole, 1, lineFields(nomor, tanggal, lines[i], nik)));
  store::saveRecordsJournalled(journal, kTagRole, tags, std::move(steps));
}

std::string nextTagNumber(std::string_view nomor) {
  const std::string t = base::trim(nomor);
  long long n = 0;
  // Text that is empty, longer than 10 characters or not all digits counts as 0, which gives
  // "0000000001".
  if (t.empty() || t.size() > 10 || t.find_first_not_of("0123456789") != std::string::npos) {
    n = 0;
  } else {
    n = std::stoll(t);
  }
  // Keeping the last ten characters zero-pads the number: 41 gives "1000000000042" and then
  // "0000000042".
  std::string s = "10000000000" + std::to_string(n + 1);
  return s.substr(s.size() - 10);
}

std::optional<LastTag> lastTag() {
  dbf::Area& tags = store::db().select("Tag1");
  UseOrder order(tags, "NOMOR");
  // The last record in NOMOR order holds the highest number as text. An empty table gives no tag.
  tags.goBottom();
  if (tags.eof()) return std::nullopt;
  return LastTag{tags.str("NOMOR"), tags.date("TANGGAL")};
}

}  // namespace bjadi::counting
