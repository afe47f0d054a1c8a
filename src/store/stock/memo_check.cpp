/*
 * Checks the memorandum registers of each stage for bookkeeping faults and returns them as
 * readable problem lines. For each stage, eachLive reads the header table first, noting approved
 * memoranda without a number and numbers entered twice. It then reads the line table and reports a
 * delivery note that appears in two or more live memoranda. Tables are opened in a private
 * session; a failure becomes a problem line and does not stop the check.
 */
#include "store/stock/memo_check.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>

#include "base/value.h"
#include "platform/dbf/dbf.h"
#include "store/stock/consistency_check.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::store {

namespace {

// Every live record of the table in the data root, read shared; a table
// another workstation holds exclusively is named as not checked.
void eachLive(const fs::path& root, std::string_view table, std::vector<std::string>& problems,
              const std::function<void(dbf::Area&)>& visit) {
  const auto file = findInDir(root, std::string(table) + ".dbf");
  if (!file) return;
  try {
    dbf::Session s;
    // A table that cannot be opened here is reported, not waited for, and the check moves on.
    if (s.use(file->string(), false, "MCHK") != dbf::Session::OpenStatus::Opened) {
      problems.push_back(file->string() + std::string(kHeldElsewhere));
      return;
    }
    dbf::Area& a = s.current();
    for (a.goTop(); !a.eof(); a.skip(1))
      if (!a.deleted()) visit(a);
  } catch (const std::exception& e) {
    // A read error ends this table only; the remaining stages are still checked.
    problems.push_back(file->string() + ": " + e.what());
  }
}

void checkStage(const fs::path& root, const MemoStage& stage, std::vector<std::string>& problems) {
  const std::string name(stage.header);
  std::set<std::string> live;
  eachLive(root, stage.header, problems, [&](dbf::Area& h) {
    // A memorandum is identified by branch and number together, so equal numbers in different
    // branches do not clash.
    const std::string key = base::trim(h.str("KDCB")) + " " + base::trim(h.str("NOMOR"));
    // A header without a number never joins the live set, so its lines are ignored below.
    if (base::trim(h.str("NOMOR")).empty()) {
      if (h.fieldIndex("APPROVAL") >= 0 && h.logical("APPROVAL"))
        problems.push_back(name + ": memo cabang " + base::trim(h.str("KDCB")) + " sudah approval tanpa nomor");
      return;
    }
    if (!live.insert(key).second) problems.push_back(name + ": nomor " + key + " terdaftar dua kali");
  });
  std::map<std::string, std::set<std::string>> holders;  // note -> memoranda
  eachLive(root, stage.lines, problems, [&](dbf::Area& l) {
    const std::string note = base::trim(l.str("INVOICE"));
    const std::string key = base::trim(l.str("KDCB")) + " " + base::trim(l.str("NOMOR"));
    // Lines count only when their memorandum is live; a set keeps each memorandum once per note
    // however many lines repeat it.
    if (!note.empty() && live.count(key)) holders[note].insert(key);
  });
  for (const auto& [note, memos] : holders) {
    if (memos.size() < 2) continue;
    std::string list;
    // Sets keep the list sorted, e.g. "SJ A1 ada di 2 memo: 01 5, 01 7".
    for (const auto& m : memos) list += (list.empty() ? "" : ", ") + m;
    problems.push_back(std::string(stage.lines) + ": SJ " + note + " ada di " + std::to_string(memos.size()) +
                       " memo: " + list);
  }
}

}  // namespace

const std::vector<MemoStage>& memoStages() {
  // Built once on first use; kinds run from 1 to 5, one per stage.
  static const std::vector<MemoStage> stages = {
      {1, "MEMADM1", "MEMADM2", "MADM"},   {2, "MEMDRV1", "MEMDRV2", "MDRV"}, {3, "MEMGDG1", "MEMGDG2", "MGDG"},
      {4, "MEMPJK1", "MEMPJK2", "MPJK"},   {5, "KIRIMSJ1", "KIRIMSJ2", "EXSJ"},
  };
  return stages;
}

const MemoStage& memoStage(int kind) {
  for (const auto& s : memoStages())
    if (s.kind == kind) return s;
  // A kind not in the table is a programming error, not a data error.
  throw std::logic_error("no memorandum of kind " + std::to_string(kind));
}

std::vector<std::string> checkMemoRecords(const fs::path& root) {
  std::vector<std::string> problems;
  for (const auto& stage : memoStages()) checkStage(root, stage, problems);
  return problems;
}

}  // namespace bjadi::store
