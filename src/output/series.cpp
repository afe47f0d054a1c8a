/*
 * Hands out report-series and scratch-table names in the report directory. Each name is guarded by
 * an exclusive flock on a ".lck" file, kept open in a process-wide map until the name is released.
 * freeName walks a letter's 100 names, claims the first that no running program holds, and deletes
 * the page files a dead holder left behind. BUATLAPORAN creates and opens page tables and readPage
 * reads them back. deleteSeries, deleteScratch and releaseName remove files and give the lock
 * back.
 */
#include "output/series.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "output/notice.h"
#include "output/progress.h"
#include "output/report_dir.h"
#include "store/access.h"
#include "store/catalogue.h"

namespace bjadi::output {
namespace fs = std::filesystem;
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The names this program holds, each with its lock: full stem path -> descriptor.
std::map<std::string, int>& held() {
  // Keys are full stem paths and values are the open descriptors whose flock holds each name.
  static std::map<std::string, int> names;
  return names;
}

fs::path lockFile(const fs::path& stem) { return fs::path(stem.string() + ".lck"); }

// Takes the name `stem` (…/X01, …/Z07) for this program: a lock on its
// ".lck" file that holds while the program runs, so a killed program's
// name is free again. False when a running program holds it.
bool claim(const fs::path& stem) {
  const fs::path marker = lockFile(stem);
  // O_CREAT lets the first claimant make the marker file.
  const int fd = ::open(marker.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // The two stat results compare the inode held open with the one the name points to now.
  struct stat opened {}, named {};
  // The file may have been released (unlinked) between our open and lock.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::fstat(fd, &opened) != 0 || ::stat(marker.c_str(), &named) != 0 ||
      opened.st_ino != named.st_ino || opened.st_dev != named.st_dev) {
    ::close(fd);
    return false;
  }
  // The descriptor stays open, because closing it would drop the lock.
  held()[stem.string()] = fd;
  return true;
}

// A name taken over from a program that no longer runs: its files go.
void removeLeftovers(const fs::path& stem) {
  // Names are lower-cased, so stem X01 also matches a file such as x011.DBF.
  const std::string prefix = lower(stem.filename().string());
  std::error_code ec;
  std::vector<fs::path> doomed;
  // Errors go to ec, so an unreadable directory deletes nothing.
  for (const auto& entry : fs::directory_iterator(stem.parent_path(), ec)) {
    const std::string name = lower(entry.path().filename().string());
    const auto dot = name.rfind('.');
    // With prefix "x01", "x0112.dbf" gives digits "12" and is removed. "x01.lck" fails the dot
    // test, and "x01a.dbf" fails the digit test.
    if (dot == std::string::npos || name.rfind(prefix, 0) != 0 || dot <= prefix.size()) continue;
    const std::string ext = name.substr(dot), digits = name.substr(prefix.size(), dot - prefix.size());
    if ((ext == ".dbf" || ext == ".ntx") && digits.find_first_not_of("0123456789") == std::string::npos)
      doomed.push_back(entry.path());
  }
  // Files are collected first and removed afterwards, so the directory is not changed while it is
  // being iterated.
  for (const auto& p : doomed) fs::remove(p, ec);
}

// The first name letter + two digits (01..99, then 00) that no running
// program holds, taken for this program; or "".
std::string freeName(char letter) {
  const fs::path dir = reportDirectory();
  for (int i = 1; i <= 100; ++i) {
    // i runs 1..100, so n runs 1..99 and then 0, giving the names 01..99 and then 00.
    int n = i % 100;
    // n = 7 gives the letter followed by '0' + 0 and '0' + 7, that is "07".
    const fs::path stem = dir / (std::string(1, letter) + char('0' + n / 10) + char('0' + n % 10));
    // Names this program already holds are skipped before claim, which would otherwise open a
    // second descriptor on the same marker.
    if (held().count(stem.string()) || !claim(stem)) continue;
    // Leftovers are removed only after the lock is taken.
    removeLeftovers(stem);
    return stem.string();
  }
  notice("Semua nama file laporan " + std::string(1, letter) + "00-" + letter + "99 di " + dir.string() +
         " terpakai oleh program yang sedang berjalan");
  return {};
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

std::string LCIPTAFILE() { return freeName('X'); }

std::string CREATETEMPLETE() {
  // Echo is switched on before the name is looked for, even when none turns out to be free.
  console::screen().setLineEcho(true);
  std::string name = freeName('Z');
  // Z07 becomes Z071. releaseName later cuts it back to its first three characters to find the
  // lock.
  return name.empty() ? name : name + "1";
}

std::string pageName(const std::string& base, int page) { return base + std::to_string(page); }

bool BUATLAPORAN(const std::string& name, int page, bool quiet, std::string_view alias) {
  const fs::path path(name);
  // A bare name such as "X011" has no parent path and is refused.
  if (name.empty() || !path.has_parent_path() || path.filename().empty())
    throw std::invalid_argument("report page table without a directory: \"" + name + "\"");
  std::string text = "Halaman : " + std::to_string(page);
  // The text is right-aligned to 15 columns: "Halaman : 3" has 11 characters and gets four leading
  // blanks.
  if (text.size() < 15) text.insert(0, 15 - text.size(), ' ');
  PROGRESS(24, 65, text, "gr+/r");
  (void)quiet;
  // The table file is created first, then opened by its file name within its directory.
  dbf::createTable(fs::path(name + ".dbf"), store::reportPageFields());
  return store::BUKAFILE(path.filename().string(), true, 5, alias, path.parent_path().string());
}

std::vector<PageLine> readPage(const std::string& base, int page) {
  const fs::path path(pageName(base, page));
  // Every read goes through the LAPVIEW alias, which is closed again before the lines are
  // returned.
  const std::string alias = "LAPVIEW";
  std::vector<PageLine> lines;
  // A failed open returns no lines and leaves nothing open.
  if (!store::BUKAFILE(path.filename().string(), true, 5, alias, path.parent_path().string())) return lines;
  dbf::Area& area = store::db().select(alias);
  for (area.goTop(); !area.eof(); area.skip()) {
    PageLine line;
    line.lap = rtrim(area.str("LAP"));
    line.detek = rtrim(area.str("DETEK"));
    line.dtfont = static_cast<int>(area.num("DTFONT"));
    lines.push_back(std::move(line));
  }
  store::db().close(alias);
  return lines;
}

void deleteSeries(const std::string& base) {
  const fs::path path(base);
  // Trailing blanks of a padded base are dropped before matching. An empty prefix returns at once,
  // so an empty base deletes nothing.
  const std::string prefix = lower(rtrim(path.filename().string()));
  if (prefix.empty()) return;
  fs::path dir = path.parent_path();
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    std::string name = lower(entry.path().filename().string());
    // For base X01 this removes X011.dbf and X0112.dbf, and also any other X01*.dbf such as
    // X01A.dbf, but not X01.lck.
    if (name.size() >= prefix.size() + 4 && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - 4, 4, ".dbf") == 0)
      doomed.push_back(entry.path());
  }
  for (const auto& p : doomed) fs::remove(p, ec);
  // The lock is given back only after the files are gone.
  releaseName(base);
}

void deleteScratch(const std::string& name) {
  std::error_code ec;
  fs::remove(name + ".dbf", ec);
  fs::remove(name + ".ntx", ec);
  releaseName(name);
}

void releaseName(const std::string& name) {
  const fs::path path(name);
  const std::string file = path.filename().string();
  // A file name shorter than three characters cannot map to a held stem.
  if (file.size() < 3) return;
  // The stem is the first three characters, so both …/X01 and …/Z071 map to their three-character
  // stem.
  const fs::path stem = path.parent_path() / file.substr(0, 3);
  auto it = held().find(stem.string());
  if (it == held().end()) return;
  std::error_code ec;
  fs::remove(lockFile(stem), ec);  // while still locked: a later claimant makes a new one
  ::close(it->second);
  held().erase(it);
}

}  // namespace bjadi::output
