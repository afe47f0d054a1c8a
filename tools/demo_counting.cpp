/*
 * Prepares a stock count. It reads every item's box and pack sizes and its group from MASTBRJ,
 * writes one GOLONG row per distinct group, and takes up to twelve book balances of warehouse GD03
 * from the period's STOCK table. It then writes TAG_O count tags, some of them off the book. All
 * tables share one dbf::Session and are opened through Open, which closes each at scope exit, so
 * MASTBRJ, GOLONG and STOCK are closed before the tags are written.
 */
#include "demo_counting.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace fs = std::filesystem;
namespace {

// Opens a catalogue table exclusively with its indexes; closed on scope exit.
class Open {
 public:
  // Any result other than Opened throws, so a table held by another program stops the demo rather
  // than being written alongside it.
  Open(dbf::Session& s, const fs::path& dir, const std::string& name) : s_(s) {
    const store::TableDef* def = store::findTable(name);
    if (s.use(store::fileInDir(dir, def->name, ".dbf").string(), true, "demo_" + def->name) !=
        dbf::Session::OpenStatus::Opened)
      throw dbf::Error(store::fileInDir(dir, def->name, ".dbf"), "held by another program");
    area_ = &s.current();
    for (const auto& ix : def->indexes) area_->attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  }
  // The area is closed through its own alias, "demo_" plus the table name, which the constructor
  // set.
  ~Open() { s_.close(area_->alias()); }
  dbf::Area& operator*() { return *area_; }
  dbf::Area* operator->() { return area_; }
  void append() {
    if (!area_->append()) throw dbf::Error(area_->path(), "append refused");
  }

 private:
  dbf::Session& s_;
  dbf::Area* area_;
};

// Only trailing spaces are stripped, because character fields come back padded.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

}  // namespace

void fillCounting(const fs::path& root, const std::string& periodName, const std::string& operatorNik) {
  dbf::Session s;
  const fs::path period = root / periodName;
  const Date countDate = base::today();
  // dos and pak default to 1, so an item that items[] creates because it is missing from MASTBRJ
  // still splits without dividing by zero.
  struct Item {
    double dos = 1, pak = 1;
  };
  std::map<std::string, Item> items;
  std::set<std::string> groups;
  {
    Open master(s, root, "MASTBRJ");
    for (master->goTop(); !master->eof(); master->skip()) {
      items[trimmed(master->str("KODE"))] = {master->num("DOS"), master->num("PAK")};
      groups.insert(trimmed(master->str("GOLONGAN")));
    }
  }
  {
    Open golong(s, root, "GOLONG");
    int order = 0;
    // std::set iterates in sorted order, so URUTAN numbers the groups 1, 2, 3 in alphabetical
    // order.
    for (const std::string& g : groups) {
      golong.append();
      golong->replace("KODE", g);
      golong->replace("NAMA", "KELOMPOK " + g);
      golong->replace("URUTAN", std::to_string(++order));
      golong->unlock();
    }
  }
  // Book stock of the counted warehouse: its first twelve balances.
  std::vector<std::pair<std::string, double>> book;
  {
    Open stock(s, period, "STOCK");
    // The scan stops at twelve GD03 rows to match the twelve entries of differences. Fewer rows
    // simply give fewer tags.
    for (stock->goTop(); !stock->eof() && book.size() < 12; stock->skip())
      if (trimmed(stock->str("GUDANG")) == "GD03") book.push_back({trimmed(stock->str("KODE")), stock->num("JUMLAH")});
  }
  // Three tags of four lines; a few lines differ from the book.
  const double differences[] = {0, 0, 1, 0, -1, 0, 0, 0, 2, 0, 0, -3};  // in packs
  Open tags(s, period, "TAG_O");
  for (size_t i = 0; i < book.size(); ++i) {
    const Item& it = items[book[i].first];
    // Differences are in packs and are scaled by the item's pack size, with the result clamped at
    // zero. Example: book 240, pak 12, difference -1 gives 228. With dos 24 that is 9 boxes (216),
    // 1 pack (12) and 0 pieces.
    const double counted = std::max(0.0, book[i].second + differences[i] * it.pak);
    // A zero or negative factor gives zero boxes or packs, which leaves the rest of the quantity
    // in PCS.
    const double boxes = it.dos > 0 ? std::floor(counted / it.dos) : 0;
    const double packs = it.pak > 0 ? std::floor((counted - boxes * it.dos) / it.pak) : 0;
    tags.append();
    tags->replace("NOMOR", "000000000" + std::to_string(1 + i / 4));
    tags->replace("KODE", book[i].first);
    tags->replace("GUDANG", "GD03");
    tags->replace("LOKASI", "RAK-" + std::to_string(1 + i % 4));
    tags->replace("TANGGAL", countDate);
    tags->replace("TGINPUT", countDate);
    tags->replace("NIK", operatorNik);
    tags->replace("BOX", boxes);
    tags->replace("PAK", packs);
    tags->replace("PCS", counted - boxes * it.dos - packs * it.pak);
    tags->replace("JUMLAH", counted);
    tags->unlock();
  }
}

}  // namespace bjadi::tools::demo
