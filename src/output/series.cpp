#include "output/series.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "output/notice.h"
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

bool pageOneExists(const fs::path& dir, const std::string& stem) {
  std::error_code ec;
  const std::string wanted = lower(stem + "1.dbf");
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (lower(entry.path().filename().string()) == wanted) return true;
  return false;
}

// The first free name letter + two digits (01..99, then 00), or "".
std::string freeName(char letter) {
  const fs::path dir = reportDirectory();
  for (int i = 1; i <= 100; ++i) {
    int n = i % 100;
    std::string stem = std::string(1, letter) + char('0' + n / 10) + char('0' + n % 10);
    if (!pageOneExists(dir, stem)) return (dir / stem).string();
  }
  notice("Semua nama file laporan " + std::string(1, letter) + "00-" + letter + "99 terpakai di " +
         dir.string() + ", hapus file lama");
  return {};
}

std::string rtrim(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return s;
}

}  // namespace

std::string LCIPTAFILE() { return freeName('X'); }

std::string CREATETEMPLETE() {
  console::screen().setLineEcho(true);
  std::string name = freeName('Z');
  return name.empty() ? name : name + "1";
}

std::string pageName(const std::string& base, int page) { return base + std::to_string(page); }

bool BUATLAPORAN(const std::string& name, int page, bool quiet, std::string_view alias) {
  const fs::path path(name);
  if (name.empty() || !path.has_parent_path() || path.filename().empty())
    throw std::invalid_argument("report page table without a directory: \"" + name + "\"");
  std::string text = "Halaman : " + std::to_string(page);
  if (text.size() < 15) text.insert(0, 15 - text.size(), ' ');
  console::screen().write(24, 65, text, console::colorAttr("gr+/r"));
  (void)quiet;
  dbf::createTable(fs::path(name + ".dbf"), store::reportPageFields());
  return store::BUKAFILE(path.filename().string(), true, 5, alias, path.parent_path().string());
}

std::vector<PageLine> readPage(const std::string& base, int page) {
  const fs::path path(pageName(base, page));
  const std::string alias = "LAPVIEW";
  std::vector<PageLine> lines;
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
  const std::string prefix = lower(rtrim(path.filename().string()));
  if (prefix.empty()) return;
  fs::path dir = path.parent_path();
  std::error_code ec;
  std::vector<fs::path> doomed;
  for (const auto& entry : fs::directory_iterator(dir.empty() ? fs::path(".") : dir, ec)) {
    std::string name = lower(entry.path().filename().string());
    if (name.size() >= prefix.size() + 4 && name.rfind(prefix, 0) == 0 &&
        name.compare(name.size() - 4, 4, ".dbf") == 0)
      doomed.push_back(entry.path());
  }
  for (const auto& p : doomed) fs::remove(p, ec);
}

}  // namespace bjadi::output
