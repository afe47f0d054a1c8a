// Damaged tables as operators meet them: each kind of damage is refused by
// the engine's open, by dump, check and reindex, with a message that names
// the file and says what is wrong; nothing is read shifted or as 0.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/run_command.h"
#include "store/scratch_dir.h"
#include "store/table_files.h"

using namespace bjadi;
using bjadi::testing::quoted;
namespace fs = std::filesystem;

namespace {

bjadi::testing::CommandResult admin(const std::string& args) {
  return bjadi::testing::runCommand(bjadi::testing::buildProgram("bjadi-admin") + " " + args);
}

void patch(const fs::path& file, long at, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

uint16_t headerLength(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[12];
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return uint16_t(b[8] | b[9] << 8);
}

// Where a field of record `recno` of the item master lies in the file.
long fieldAt(const fs::path& file, uint32_t recno, const std::string& field) {
  const auto& fields = store::findTable("MASTBRJ")->fields;
  long offset = 1, length = 1;
  for (const auto& f : fields) length += f.width;
  for (const auto& f : fields) {
    if (f.name == field) break;
    offset += f.width;
  }
  return headerLength(file) + long(recno - 1) * length + offset;
}

TEST(DamagedTables, EachIsRefusedWithTheFileAndTheFault) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* said;   // part of every message
    bool refusedOnOpen;  // the open itself refuses (else only reading the record does)
  };
  const std::vector<Damage> damages = {
      {"header length one too long",
       [](const fs::path& f) {
         const uint16_t h = headerLength(f) + 1;
         patch(f, 8, std::string{char(h & 0xFF), char(h >> 8)});
       },
       "panjang kepala", true},
      {"a field name twice", [](const fs::path& f) { patch(f, 64, std::string("KODE\0\0\0\0\0\0\0", 11)); },
       "KODE tercantum dua kali", true},
      {"deletion mark neither blank nor *", [](const fs::path& f) { patch(f, headerLength(f), "X"); },
       "tanda hapus 0x58", true},
      {"memo version without its .dbt", [](const fs::path& f) { patch(f, 0, "\x83"); }, "berkas memo tidak ditemukan",
       true},
      {"a number that is not a number", [](const fs::path& f) { patch(f, fieldAt(f, 2, "JUMLAH"), "1x3"); },
       "JUMLAH berisi", false},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    bjadi::testing::ScratchDir dir;
    const fs::path table = store::createCatalogueTable(dir.path(), *store::findTable("MASTBRJ"));
    {
      dbf::Session s;
      ASSERT_EQ(s.use(table.string(), false, "M"), dbf::Session::OpenStatus::Opened);
      for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(s.current().append());
        s.current().replace("KODE", "K" + std::to_string(i));
        s.current().replace("JUMLAH", 10.0 * i);
        s.current().unlock();
      }
    }
    d.apply(table);
    const std::string name = table.filename().string();

    dbf::Session s;
    try {
      s.use(table.string(), false, "M");
      for (s.current().goTop(); !s.current().eof(); s.current().skip()) s.current().num("JUMLAH");
      ADD_FAILURE() << "opened and read";
    } catch (const dbf::Error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(d.said), std::string::npos) << e.what();
      EXPECT_EQ(std::string(e.what()).find(table.string() + ": " + table.string()), std::string::npos) << e.what();
    }
    s.closeAll();

    auto check = admin("check --files-only " + quoted(dir.path()));
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(name), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(d.said), std::string::npos) << check.output;
    if (d.refusedOnOpen) {
      auto dump = admin("dump " + quoted(table));
      EXPECT_NE(dump.exitCode, 0) << dump.output;
      EXPECT_NE(dump.output.find(d.said), std::string::npos) << dump.output;
      auto reindex = admin("reindex " + quoted(dir.path()));
      EXPECT_NE(reindex.exitCode, 0) << reindex.output;
      EXPECT_NE(reindex.output.find(d.said), std::string::npos) << reindex.output;
    }
  }
}

// A marked table is read as the program reads it (the marker put back
// first), so a truncated marked table is found like any other.
TEST(DamagedTables, MarkedTablesAreCheckedToo) {
  bjadi::testing::ScratchDir dir;
  const fs::path table = store::createCatalogueTable(dir.path(), *store::findTable("MASTBRJ"));
  {
    dbf::Session s;
    s.use(table.string(), false, "M");
    for (int i = 0; i < 5; ++i) {
      ASSERT_TRUE(s.current().append());
      s.current().unlock();
    }
  }
  patch(table, 0, "\x67");
  fs::resize_file(table, fs::file_size(table) - 100);
  auto check = admin("check --files-only " + quoted(dir.path()));
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_NE(check.output.find("terpotong"), std::string::npos) << check.output;
}

}  // namespace
