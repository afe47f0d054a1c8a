/*
 * Checks the returns register and the cancellation flags by reading the table files directly, each
 * in its own private session. It collects one text line per problem instead of stopping. The
 * register is read in the data root only; header and ledger files are compared per branch in the
 * root and in each directory directly under it.
 */
#include "store/stock/returns_check.h"

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "base/value.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/consistency_check.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::store {

namespace {

// Reads every live record of the table file, shared, in a private session.
void eachRecord(const fs::path& file, std::vector<std::string>& problems,
                const std::function<void(dbf::Area&)>& visit) {
  // A table that cannot be opened or read becomes a problem line, so one bad file does not stop
  // the other checks.
  try {
    dbf::Session s;
    if (s.use(file.string(), false, "RCHK") != dbf::Session::OpenStatus::Opened) {
      problems.push_back(file.string() + std::string(kHeldElsewhere));
      return;
    }
    dbf::Area& a = s.current();
    for (a.goTop(); !a.eof(); a.skip(1))
      if (!a.deleted()) visit(a);
  } catch (const std::exception& e) {
    problems.push_back(file.string() + ": " + e.what());
  }
}

void checkRegister(const fs::path& root, std::vector<std::string>& problems) {
  const auto file = findInDir(root, "EXPED7.dbf");
  if (!file) return;
  eachRecord(*file, problems, [&](dbf::Area& a) {
    // A register that lacks either field is not checked.
    if (a.fieldIndex("REALISASI") < 0 || a.fieldIndex("QUANTITY") < 0) return;
    const double done = a.num("REALISASI"), qty = a.num("QUANTITY");
    // A line passes when 0 <= REALISASI <= QUANTITY. For example, 3 of 5 passes, while 6 of 5 or
    // -1 is reported.
    if (done >= 0 && done <= qty) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "REALISASI %.0f, QUANTITY %.0f", done, qty);
    problems.push_back(file->string() + ": NOMOR " + base::rtrim(a.str("NOMOR")) + " SJ " + base::rtrim(a.str("INVOICE")) +
                       " KODE " + base::rtrim(a.str("KODE")) + ": " + buf);
  });
}

void checkCancellations(const fs::path& dir, char branch, std::vector<std::string>& problems) {
  const auto headers = findInDir(dir, familyFile(Family::Headers, branch) + ".dbf");
  const auto ledger = findInDir(dir, familyFile(Family::Ledger, branch) + ".dbf");
  if (!headers || !ledger) return;
  using Doc = std::pair<std::string, std::string>;  // form, number
  std::map<Doc, bool> cancelled;
  eachRecord(*headers, problems, [&](dbf::Area& h) {
    // Because of |=, a number counts as cancelled when any of its headers has BATAL set.
    cancelled[{h.str("FORM"), base::rtrim(h.str("INVOICE"))}] |= h.logical("BATAL");
  });
  std::set<Doc> reported;
  eachRecord(*ledger, problems, [&](dbf::Area& row) {
    const Doc doc{row.str("FORM"), base::rtrim(row.str("INVOICE"))};
    const auto it = cancelled.find(doc);
    // Rows of a document that has no header are skipped. Each mismatched document is reported
    // once, at its first mismatched row.
    if (it == cancelled.end() || it->second == row.logical("BATAL") || !reported.insert(doc).second) return;
    problems.push_back(ledger->string() + ": " + doc.first + " " + doc.second +
                       (it->second ? ": dokumen dibatalkan, baris mutasinya tidak" : ": baris mutasi dibatalkan, dokumennya tidak"));
  });
}

}  // namespace

std::vector<std::string> checkReturnRecords(const fs::path& root) {
  std::vector<std::string> problems;
  checkRegister(root, problems);
  std::vector<fs::path> dirs{root};
  std::error_code ec;
  // When the root cannot be read, the error code ends the loop and only the root itself stays in
  // the list.
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory()) dirs.push_back(entry.path());
  for (const fs::path& dir : dirs)
    for (char branch : tableBranches()) checkCancellations(dir, branch, problems);
  return problems;
}

}  // namespace bjadi::store
