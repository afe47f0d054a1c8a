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

// Runs the built bjadi-admin program with args appended after one space and returns its exit code
// and output.
bjadi::testing::CommandResult admin(const std::string& args) {
  return bjadi::testing::runCommand(bjadi::testing::buildProgram("bjadi-admin") + " " + args);
}

// Overwrites bytes at offset at in place; opening with in as well as out keeps fstream from
// truncating the file first.
void patch(const fs::path& file, long at, const std::string& bytes) {
  std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(at);
  f.write(bytes.data(), std::streamsize(bytes.size()));
}

// Reads the 16-bit header length stored little-endian in bytes 8 and 9 of the table header.
uint16_t headerLength(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  unsigned char b[12];
  in.read(reinterpret_cast<char*>(b), sizeof b);
  return uint16_t(b[8] | b[9] << 8);
}

// Where a field of record `recno` of the item master lies in the file.
long fieldAt(const fs::path& file, uint32_t recno, const std::string& field) {
  const auto& fields = store::findTable("MASTBRJ")->fields;
  // Both counts start at 1 for the deletion-mark byte that opens each record; offset then adds the
  // widths of the fields before the named one, and a name not found leaves it just past the last
  // field.
  long offset = 1, length = 1;
  for (const auto& f : fields) length += f.width;
  for (const auto& f : fields) {
    if (f.name == field) break;
    offset += f.width;
  }
  // recno is 1-based: with the memo table's 21-byte records below, ISI of record 2 lies at the
  // header length + 21 + 11.
  return headerLength(file) + long(recno - 1) * length + offset;
}

TEST(DamagedTables, EachIsRefusedWithTheFileAndTheFault) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path&)> apply;
    const char* said;   // part of every message
    bool refusedOnOpen;  // the open itself refuses (else only reading the record does)
  };
  // In turn: the header length is written back one larger; the name area of the second field
  // descriptor (64 in the dBase layout of a 32-byte header and 32-byte descriptors) gets KODE
  // again; record 1's mark becomes 'X'; byte 0 claims a version with memo while no .dbt exists;
  // JUMLAH of record 2 becomes "1x3", which only reading that value can find.
  const std::vector<Damage> damages = {
      {"header length one too long",
       [](const fs::path& f) {
         const uint16_t h = headerLength(f) + 1;
         // Stored back little-endian, low byte first.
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
    // Each damage gets a fresh directory and table, so no damage carries over to the next.
    bjadi::testing::ScratchDir dir;
    const fs::path table = store::createCatalogueTable(dir.path(), *store::findTable("MASTBRJ"));
    {
      dbf::Session s;
      ASSERT_EQ(s.use(table.string(), false, "M"), dbf::Session::OpenStatus::Opened);
      // Three records with KODE K1 to K3 and JUMLAH 10, 20, 30; each is unlocked after it is
      // written.
      for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(s.current().append());
        s.current().replace("KODE", "K" + std::to_string(i));
        s.current().replace("JUMLAH", 10.0 * i);
        s.current().unlock();
      }
    }
    // The writing session's scope has ended, so the damage is applied to a closed file.
    d.apply(table);
    const std::string name = table.filename().string();

    dbf::Session s;
    try {
      // Opens and reads every JUMLAH; each damage must raise dbf::Error before ADD_FAILURE is
      // reached, either on open or on the read of record 2.
      s.use(table.string(), false, "M");
      for (s.current().goTop(); !s.current().eof(); s.current().skip()) s.current().num("JUMLAH");
      ADD_FAILURE() << "opened and read";
    } catch (const dbf::Error& e) {
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(d.said), std::string::npos) << e.what();
      // The message names the file and the fault, and does not repeat the path as "path: path".
      EXPECT_EQ(std::string(e.what()).find(table.string() + ": " + table.string()), std::string::npos) << e.what();
    }
    s.closeAll();

    // --files-only checks the files alone; exit code 1 marks a finding, and the output must name
    // the file and the fault.
    auto check = admin("check --files-only " + quoted(dir.path()));
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(name), std::string::npos) << check.output;
    EXPECT_NE(check.output.find(d.said), std::string::npos) << check.output;
    // Only damages refused on open are expected to stop dump and reindex too, each with the same
    // fault in its output.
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
  // Byte 0 is overwritten with a marker value and then 100 bytes are cut from the end; check must
  // still report the truncation.
  patch(table, 0, "\x67");
  fs::resize_file(table, fs::file_size(table) - 100);
  auto check = admin("check --files-only " + quoted(dir.path()));
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_NE(check.output.find("terpotong"), std::string::npos) << check.output;
}

// A table with memo texts of two blocks each (blocks 1-2, 3-4, 5-6).
fs::path memoTable(const fs::path& dir) {
  // Both fields are 10 wide, so each record is 21 bytes with ISI at offset 11; the texts are 600
  // copies of 'b', 'c' and 'd'.
  const fs::path table = dir / "CATATAN.DBF";
  dbf::createTable(table, {{"KODE", 'C', 10, 0}, {"ISI", 'M', 10, 0}});
  dbf::Session s;
  s.use(table.string(), false, "C");
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(s.current().append());
    s.current().replace("KODE", "K" + std::to_string(i));
    s.current().replace("ISI", std::string(600, char('a' + i)));
    s.current().unlock();
  }
  return table;
}

TEST(DamagedTables, BrokenMemoFilesAreFoundAndRefusedWithTheirName) {
  struct Damage {
    const char* what;
    std::function<void(const fs::path& table, const fs::path& dbt)> apply;
    const char* said;
  };
  // header length + (recno - 1) * 21 + 11: for record 2 that is the header length + 32.
  auto memoField = [](const fs::path& table, int recno) { return long(headerLength(table)) + (recno - 1) * 21 + 11; };
  // Cutting the .dbt to 4 blocks of 512 bytes keeps blocks 0 to 3, so record 1's text survives
  // while records 2 and 3 lose theirs; the two patched strings replace record 2's block number;
  // writing 3 into the first four bytes puts the next free block inside the texts.
  const std::vector<Damage> damages = {
      {"memo file cut short", [](const fs::path&, const fs::path& dbt) { fs::resize_file(dbt, 512 * 4); },
       "terpotong"},
      {"block number that is no number",
       [&](const fs::path& t, const fs::path&) { patch(t, memoField(t, 2), "      3x1 "); }, "tidak sah"},
      {"memo file missing", [](const fs::path&, const fs::path& dbt) { fs::remove(dbt); },
       "berkas memo tidak ditemukan"},
      {"block past the end", [&](const fs::path& t, const fs::path&) { patch(t, memoField(t, 2), "       999"); },
       "di luar berkas memo"},
      {"next free block inside the texts",
       [](const fs::path&, const fs::path& dbt) { patch(dbt, 0, std::string("\x03\0\0\0", 4)); }, "blok bebas"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    bjadi::testing::ScratchDir dir;
    const fs::path table = memoTable(dir.path());
    const fs::path dbt = dir.path() / "CATATAN.DBT";
    // The .dbt is named after the table and must exist before it is damaged.
    ASSERT_TRUE(fs::exists(dbt));
    d.apply(table, dbt);

    auto check = admin("check --files-only " + quoted(dir.path()));
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(d.said), std::string::npos) << check.output;
    // Each message names the table or its memo file through "CATATAN".
    EXPECT_NE(check.output.find("CATATAN"), std::string::npos) << check.output;
  }
}

// A memo file cut short refuses both a new text (which would leave the lost
// texts as holes read back as empty) and reading a text it cut.
TEST(DamagedTables, ATruncatedMemoFileRefusesNewTextsAndCutTexts) {
  bjadi::testing::ScratchDir dir;
  const fs::path table = memoTable(dir.path());
  // The same cut as in the memo test above: 4 blocks of 512 bytes.
  fs::resize_file(dir.path() / "CATATAN.DBT", 512 * 4);
  dbf::Session s;
  s.use(table.string(), false, "C");
  dbf::Area& a = s.current();
  a.go(1);
  // Record 1's text lies in blocks 1-2, both kept, so it reads back whole: 600 copies of 'b'.
  EXPECT_EQ(a.str("ISI"), std::string(600, 'b'));
  // Records 2 and 3 need blocks 3-4 and 5-6, which the cut removed at least in part, so reading
  // either must throw naming CATATAN.DBT.
  for (uint32_t r : {2u, 3u}) {
    a.go(r);
    try {
      a.str("ISI");
      ADD_FAILURE() << "record " << r << " read";
    } catch (const dbf::Error& e) {
      EXPECT_NE(std::string(e.what()).find("CATATAN.DBT"), std::string::npos) << e.what();
    }
  }
  // A new text on the cut file must be refused with "terpotong" rather than written.
  ASSERT_TRUE(a.append());
  try {
    a.replace("ISI", "baru");
    ADD_FAILURE() << "written";
  } catch (const dbf::Error& e) {
    EXPECT_NE(std::string(e.what()).find("CATATAN.DBT"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("terpotong"), std::string::npos) << e.what();
  }
  // Unlocks the record appended above before the session ends.
  a.unlock();
}

TEST(DamagedTables, CheckStaysInsideTheDataRootAndShowsWholeMessages) {
  // other holds a second installation; dir is the data root that check is given.
  bjadi::testing::ScratchDir other, dir;
  // A damaged table of another installation, linked into this one.
  const fs::path foreign = store::createCatalogueTable(other.path(), *store::findTable("MASTBRJ"));
  // The foreign table's byte 0 is overwritten and it is linked into dir as LUAR.DBF; check must
  // report the link itself and never show the other installation's path or the overwritten byte's
  // value, so it does not read through the link.
  patch(foreign, 0, "\x55");
  fs::create_symlink(foreign, dir.path() / "LUAR.DBF");
  // A number holding a NUL byte: the message goes on past it.
  const fs::path table = store::createCatalogueTable(dir.path(), *store::findTable("MASTBRJ"));
  {
    dbf::Session s;
    s.use(table.string(), false, "M");
    ASSERT_TRUE(s.current().append());
    s.current().replace("KODE", "K1");
    s.current().unlock();
  }
  // JUMLAH of record 1 becomes 1, a NUL, then x; the message must show the NUL as \0 and carry on
  // to "bukan angka".
  patch(table, fieldAt(table, 1, "JUMLAH"), std::string("1\0x", 3));

  auto check = admin("check --files-only " + quoted(dir.path()));
  EXPECT_EQ(check.exitCode, 1) << check.output;
  EXPECT_NE(check.output.find("LUAR.DBF: tautan simbolik"), std::string::npos) << check.output;
  EXPECT_EQ(check.output.find(other.path().string()), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("berisi \"1\\0x"), std::string::npos) << check.output;
  EXPECT_NE(check.output.find("bukan angka"), std::string::npos) << check.output;
  EXPECT_EQ(check.output.find("0x55"), std::string::npos) << check.output;
}

}  // namespace
