/*
 * Exercises the sql layer against the shared MariaDB test server "sql". It covers reading rows by
 * column name with bound values, the message each connection or statement failure carries, a
 * connection lost while open, and date conversion.
 */
#include <gtest/gtest.h>

#include "platform/sql/sql.h"
#include "support/private_mariadb.h"

using namespace bjadi;
using bjadi::testing::sharedMariaDb;

namespace {

// Returns the settings by value, so each case below can change one field of its own copy.
sql::Settings settings() { return sharedMariaDb("sql").settings(); }

const char* kNoteLines =
    "SELECT d.urutan, d.kode, d.jml_box, d.jml_total, h.tanggal FROM php_d d JOIN php_h h "
    "ON h.form = d.form AND h.nomor = d.nomor WHERE d.form = ? AND d.nomor = ? ORDER BY d.urutan";

}  // namespace

TEST(SqlConnection, ReadsRowsByColumnNameWithBoundValues) {
  sql::Connection db(settings());
  // Rows are numbered from 1 and columns are found whatever their case. "KODE" finds d.kode, and
  // asking for row 4 of these three rows throws.
  sql::Result r = db.query(kNoteLines, {std::string("LHP"), std::string("LHP0000002")});
  ASSERT_EQ(r.rowCount(), 3u);
  EXPECT_EQ(r.text(1, "KODE"), "BJ0001");
  EXPECT_EQ(r.number(1, "jml_total"), 66);
  EXPECT_EQ(r.number(2, "jml_box"), 2);
  EXPECT_EQ(r.number(3, "urutan"), 3);
  EXPECT_FALSE(r.date(1, "tanggal").empty());
  EXPECT_THROW(r.text(4, "kode"), sql::Error);
  EXPECT_THROW(r.text(1, "no_such_column"), sql::Error);

  // A typed value is a value, never part of the statement.
  EXPECT_EQ(db.query(kNoteLines, {std::string("LHP"), std::string("x' OR '1'='1")}).rowCount(), 0u);
  // The bound "LHP" is joined to '%' inside the statement, so it matches as a prefix of the three
  // LHP numbers.
  EXPECT_EQ(db.query("SELECT nomor FROM php_h WHERE nomor LIKE CONCAT(?, '%')", {std::string("LHP")}).rowCount(), 3u);
  // A Date binds as a date value, and no header is dated on or before 2000-01-01.
  EXPECT_EQ(db.query("SELECT nomor FROM php_h WHERE tanggal <= ?", {Date{2000, 1, 1}}).rowCount(), 0u);
}

TEST(SqlConnection, EachFailureNamesWhatFailed) {
  struct Case {
    const char* what;
    sql::Settings settings;
    const char* statement;
    const char* message;
  };
  // Four copies of the working settings; each of the first three is broken in exactly one field.
  sql::Settings down = settings(), refused = settings(), noDatabase = settings(), good = settings();
  down.server = sharedMariaDb("sql").dir().string() + "/no-server.sock";
  refused.password = "wrong";
  noDatabase.database = "rp_tidak_ada";
  const Case cases[] = {
      {"server down", down, nullptr, "tidak dapat dihubungi"},
      {"user refused", refused, nullptr, "User MySql ditolak"},
      {"database missing", noDatabase, nullptr, "Database MySql tidak ada"},
      {"table missing", good, "SELECT * FROM php_x WHERE nomor = ?", "Tabel MySql tidak ada"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    // A failed connection gives a null pointer with the reason in problem. The table case
    // connects, and only its query throws.
    std::unique_ptr<sql::Connection> db = sql::CONECTOMYSQL(c.settings, &problem);
    if (!c.statement) {
      EXPECT_EQ(db, nullptr);
      EXPECT_NE(problem.find(c.message), std::string::npos) << problem;
      continue;
    }
    ASSERT_NE(db, nullptr) << problem;
    try {
      db->query(c.statement, {std::string("1")});
      ADD_FAILURE() << "no error";
    } catch (const sql::Error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(SqlConnection, AConnectionDroppedHalfWayIsAnError) {
  auto& server = sharedMariaDb("sql");
  sql::Connection db(server.settings());
  EXPECT_EQ(db.query("SELECT nomor FROM npb_h").rowCount(), 2u);
  server.stop();
  EXPECT_THROW(db.query("SELECT nomor FROM npb_h"), sql::Error);
  server.start();
  // A fresh connection is used after the restart; the test asks nothing of the old one once it has
  // failed.
  EXPECT_EQ(sql::Connection(server.settings()).query("SELECT nomor FROM npb_h").rowCount(), 2u);
}

TEST(SqlConnection, DatesForStatements) {
  EXPECT_EQ(sql::TANGGALTOSTRING(Date{2026, 3, 7}), "2026-03-07");
  EXPECT_EQ(sql::TANGGALTOSTRING(Date{}), "1900/01/01");
  EXPECT_EQ(sql::dateFromSql("2026-03-07"), (Date{2026, 3, 7}));
  // dateFromSql keeps only the date part of a timestamp and gives an empty Date for "0000-00-00".
  EXPECT_EQ(sql::dateFromSql("2026-03-07 10:11:12"), (Date{2026, 3, 7}));
  EXPECT_TRUE(sql::dateFromSql("0000-00-00").empty());
}
