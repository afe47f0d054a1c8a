/*
 * Finds delivery notes listed in more than one combined group. checkCombinedNotes opens GABUNGSJ
 * in its own session with the gabungSj2 index and walks every live record. For each record,
 * groupsHolding seeks its FORM+INVOICE key and collects the group numbers found there. The walk
 * returns to its record after each lookup, and each form and note is reported once.
 */
#include "store/stock/combined_check.h"

#include <set>

#include "store/stock/consistency_check.h"
#include "store/stock/work_area.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::store {

namespace {

std::string trimmed(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return std::string(s.substr(b, s.find_last_not_of(' ') - b + 1));
}

}  // namespace

std::vector<std::string> groupsHolding(dbf::Area& g, std::string_view form, std::string_view note) {
  UseOrder order(g, "FORM+INVOICE");
  const std::string key = padToField(g, "FORM", form) + padToField(g, "INVOICE", trimmed(note));
  std::vector<std::string> groups;
  // A blank note is never counted as held, so records with an empty INVOICE are never reported.
  if (trimmed(note).empty()) return groups;
  // The loop reads only the run of records whose key equals the sought one, and stops at the first
  // differing key or at end of file.
  for (bool ok = seekLive(g, key); ok && !g.eof() && g.currentKey() == key; g.skip(1))
    if (!g.deleted()) groups.push_back(trimmed(g.str("NOMOR")));
  return groups;
}

std::vector<std::string> checkCombinedNotes(const fs::path& root) {
  std::vector<std::string> problems;
  const auto file = findInDir(root, "GABUNGSJ.dbf");
  const auto index = findInDir(root, "gabungSj2.ntx");
  if (!file || !index) return problems;  // a missing index is the index check's report
  try {
    dbf::Session s;
    if (s.use(file->string(), false, "GCHK") != dbf::Session::OpenStatus::Opened) {
      problems.push_back(file->string() + std::string(kHeldElsewhere));
      return problems;
    }
    dbf::Area& g = s.current();
    g.attachIndex(index->string());
    std::set<std::string> told;
    for (g.goTop(); !g.eof(); g.skip(1)) {
      if (g.deleted()) continue;
      const uint32_t rec = g.recno();
      const std::string form = trimmed(g.str("FORM")), note = trimmed(g.str("INVOICE"));
      const std::vector<std::string> groups = groupsHolding(g, form, note);
      // told holds pairs already reported: a note in three groups has three records, and each
      // would otherwise add the same line.
      if (groups.size() > 1 && told.insert(form + " " + note).second) {
        std::string list;
        for (const auto& n : groups) list += (list.empty() ? "" : ", ") + n;
        problems.push_back("GABUNGSJ: SJ " + form + " " + note + " ada " + std::to_string(groups.size()) +
                           " kali di gabungan: " + list);
      }
      // groupsHolding moved the record pointer, so the walk goes back to its own record before
      // skipping on.
      g.go(rec);
    }
  } catch (const std::exception& e) {
    problems.push_back(file->string() + ": " + e.what());
  }
  return problems;
}

}  // namespace bjadi::store
